// Proposed board side and layer type of a layer file, from its suffix, the
// head of its text and the words of its name, with the conflicts between
// them; and the suffixes the PCB import takes.

#include "pcb/services/source/PCBSourceService.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Classification = PCBSourceService::Classification;

class PcbClassify : public ::testing::Test
{
protected:
    // A file of that name holding `content`; no file when `content` is null.
    QString file(const QString& name, const char* content)
    {
        const QString path = folder.filePath(name);
        if (content) {
            QFile out(path);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(content);
        }
        return path;
    }

    QTemporaryDir folder;
};

std::string describe(const Classification& c)
{
    return std::to_string(static_cast<int>(c.side)) + "/" +
           std::to_string(static_cast<int>(c.layerType)) + (c.conflicting ? " conflicting" : "");
}

constexpr auto Top = PCBSourceSide::Top;
constexpr auto Bottom = PCBSourceSide::Bottom;
constexpr auto Shared = PCBSourceSide::SharedMechanical;
constexpr auto NoSide = PCBSourceSide::Unknown;

} // namespace

TEST_F(PcbClassify, SuffixContentAndNameInTheirOrderOfAuthority)
{
    const char* drillHeader = " \n%\n % \n\nM48\nMETRIC\nT1C0.8\n%\nX1Y1\nM30\n";
    const struct
    {
        const char* name;
        const char* content; // null: no file
        Classification expected;
    } cases[] = {
        // A drill drawing is never read, whatever it holds.
        {"board.gd1", "%TF.FileFunction,Copper,L1,Top*%", {}},
        {"board.GTL", "%TF.FileFunction,Copper,L1,Top*%\n", {Top, PCBLayerType::Copper, false}},
        {"board.gtl", "%TF.FileFunction,Soldermask,Top*%", {Top, PCBLayerType::Unknown, true}},
        {"board.gtl", "%TF.FileFunction,Copper,L2,Bot*%", {NoSide, PCBLayerType::Copper, true}},
        {"drill.drl", "%TF.FileFunction,Plated,1,2,PTH,Drill*%", {Shared, PCBLayerType::Drill}},
        {"drill.drl", "%TF.FileFunction,Plated,1,2,PTH,Route*%", {Shared, PCBLayerType::Drill}},
        {"layer.gbr", "%TF.FileFunction,Plated,1,2,PTH,Drill*%", {Shared, PCBLayerType::Drill}},
        {"layer.gbr", "%TF.FileFunction,Plated,1,2,PTH,Route*%", {}},
        // No "*": the value runs to the end of the line.
        {"layer.gbr",
         "%TF.FileFunction, Legend , Bot\nG04 rest",
         {Bottom, PCBLayerType::Silkscreen}},
        // With a "*" further on, the value runs to it, past the line end.
        {"layer.gbr", "%TF.FileFunction,Legend,Bot\nG04*", {NoSide, PCBLayerType::Silkscreen}},
        {"layer.gbr", "%TF.FileFunction,Copper,L1,Top,Bot*%", {NoSide, PCBLayerType::Copper}},
        {"layer.gbr", "%TF.FileFunction,Profile,NP*%", {Shared, PCBLayerType::Outline}},
        {"layer.gbr", "%TF.FileFunction,Drawing,Top*%", {Top, PCBLayerType::Ignore}},
        // The attribute present but empty still silences the markers.
        {"layer.gbr", "%TF.FileFunction,Other*%\netch/top", {}},
        {"nc.txt", drillHeader, {Shared, PCBLayerType::Drill}},
        {"nc.txt", "%\nM48 ; made by hand\nMETRIC\nM30\n", {}},
        {"nc.drl", "%\nM48 ; made by hand\nMETRIC\nM30\n", {Shared, PCBLayerType::Drill}},
        {"nc.gbr", drillHeader, {}},
        {"layer.gbr", "G04 etch/top and silkscreen_top*", {}},
        {"layer.gbr", "G04 PASTEMASK_BOTTOM*", {Bottom, PCBLayerType::Solderpaste}},
        {"layer.gbr", "G04 etch/top etch/bottom*", {NoSide, PCBLayerType::Copper}},
        {"layer.gbr", "G04 soldermask_top*", {Top, PCBLayerType::Soldermask}},
        {"layer.gbr", "G04 silkscreen_bottom*", {Bottom, PCBLayerType::Silkscreen}},
        // Content only vetoes the suffix: it never fills in its gaps.
        {"board.gko", "G04 etch/top*", {Shared, PCBLayerType::Unknown, true}},
        // ... but the name fills the type the conflict left open.
        {"outline.gko", "G04 etch/top*", {Shared, PCBLayerType::Outline, true}},
        {"Board-F_Cu.gbr", "G04 no attributes*", {Top, PCBLayerType::Copper}},
        {"board-bottom.gtl", nullptr, {NoSide, PCBLayerType::Copper, true}},
        {"top_bottom.gbr", nullptr, {NoSide, PCBLayerType::Unknown, true}},
        {"Solder_Paste.gbr", nullptr, {NoSide, PCBLayerType::Solderpaste}},
        {"copper_silk.gbr", nullptr, {NoSide, PCBLayerType::Unknown, true}},
        {"Edge_Cuts.gbr", nullptr, {Shared, PCBLayerType::Outline}},
        {"board-top.drl", nullptr, {Shared, PCBLayerType::Drill}},
        {"assembly_top.gbr", nullptr, {Top, PCBLayerType::Ignore}},
        {"TopSolderMask.gts", nullptr, {Top, PCBLayerType::Soldermask}},
        {"PCBTop.GBR", nullptr, {Top, PCBLayerType::Unknown}},
        {"board-top.gbl", nullptr, {NoSide, PCBLayerType::Copper, true}},
        {"top-mask.gtl", nullptr, {Top, PCBLayerType::Unknown, true}},
        {"drill_outline.gbr", nullptr, {NoSide, PCBLayerType::Unknown, true}},
        {"BOARD.GBO", nullptr, {Bottom, PCBLayerType::Silkscreen}},
        {"no-suffix", nullptr, {}},
    };
    for (const auto& c : cases) {
        const Classification got = PCBSourceService::classifyFile(file(c.name, c.content));
        EXPECT_EQ(got, c.expected)
            << c.name << " " << (c.content ? c.content : "(no file)") << ": " << describe(got);
    }
}

TEST_F(PcbClassify, OnlyTheFirst64KiBAreRead)
{
    QByteArray late(1 << 20, ' ');
    late.replace(70000, 32, "%TF.FileFunction,Copper,L1,Top*%");
    QFile out(folder.filePath("late.gbr"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(late);
    out.close();
    EXPECT_EQ(PCBSourceService::classifyFile(out.fileName()), Classification());

    QByteArray early = late;
    early.replace(65536 - 40, 32, "%TF.FileFunction,Copper,L1,Top*%");
    QFile in(folder.filePath("early.gbr"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(early);
    in.close();
    EXPECT_EQ(PCBSourceService::classifyFile(in.fileName()),
              (Classification{Top, PCBLayerType::Copper, false}));
}

TEST_F(PcbClassify, LayerSuffixes)
{
    const struct
    {
        const char* path;
        bool layer;
    } cases[] = {{"x.GKO", true}, {"x.zip", false}, {"x", false},         {"/a.b/x", false},
                 {"x.txt", true}, {"x.gdd", true},  {"x.gbr.bak", false}, {"x.Drl", true}};
    for (const auto& c : cases)
        EXPECT_EQ(PCBSourceService::hasPCBLayerSuffix(c.path), c.layer) << c.path;
}
