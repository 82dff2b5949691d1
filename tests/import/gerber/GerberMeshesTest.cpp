// Board layers as meshes: copper "basic" and "pad" groups, chained board
// edges, one group per drill size with locale-free labels, and the loader's
// road to the board reader.

#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "render/core/Geometry.h"
#include "render/core/Material.h"
#include "render/core/SharedLineLooks.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "tests/import/gerber/BoardFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using boardtest::BoardFileTest;
using boardtest::errorOf;
using boardtest::gerberLayer;

// Owns the groups a reader returned.
struct Groups
{
    // The unique_ptrs make Groups movable but not copyable. Assigning a new result to a variable
    // frees the groups it held, so pointers taken from them die with it.
    std::vector<std::unique_ptr<Mesh>> owned;
    explicit Groups(const std::vector<Mesh*>& meshes)
    {
        for (Mesh* m : meshes)
            owned.emplace_back(m);
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& m : owned)
            out.push_back(m->name);
        return out;
    }
    std::size_t size() const { return owned.size(); }
    // at() throws when a group is missing, so the test fails instead of reading past the end. The
    // mesh stays changeable through a const Groups, which the colour test uses.
    Mesh& operator[](std::size_t k) const { return *owned.at(k); }
};

class GerberMeshes : public BoardFileTest
{
protected:
    // EXPECT_TRUE, since ASSERT cannot be used in a function that returns a value; the conversion
    // still runs after a failed read. The reader is shared by all calls in a test, yet each result
    // holds only the groups of the file just read.
    Groups meshesOf(const std::string& name, const std::string& text)
    {
        EXPECT_TRUE(read(name, text));
        return Groups(reader.toMeshes());
    }
};

// The larger tool comes first and drills once, the smaller drills twice, so neither file order nor
// hole count can pass for order by size. The decimal points place the coordinates, whatever TZ
// says.
const char* const kTwoTools =
    "M48\nMETRIC,TZ\nT1C1.000\nT2C0.800\n%\nT1\nX10.0Y0\nT2\nX0Y0\nX5.0Y0\nM30\n";

TEST_F(GerberMeshes, DrillGroupsBySizeSmallestFirst)
{
    const Groups groups = meshesOf("two.drl", kTwoTools);
    EXPECT_EQ(groups.names(), (std::vector<std::string>{"0.800 mm", "1.000 mm"}));
    ASSERT_EQ(groups[0].children.size(), 2u);
    ASSERT_EQ(groups[1].children.size(), 1u);
    EXPECT_EQ(groups[0].children[0]->name, "0.800000 mm");
    EXPECT_EQ(groups[1].children[0]->name, "1.000000 mm");
    for (std::size_t k = 0; k < groups.size(); ++k) {
        EXPECT_EQ(groups[k].kind, MeshType::ModelLayer);
        for (Mesh* child : groups[k].children)
            EXPECT_EQ(child->kind, MeshType::Vector2D);
    }
    // The holes keep their file order inside a group.
    const glm::AABB first = groups[0].children[0]->getWorldBounds();
    // T2 drills at x 0 before x 5, so the first child has to be the one at 0.
    EXPECT_NEAR(first.getCenter().x, 0.0f, 1e-3f);
}

TEST_F(GerberMeshes, DrillLabels)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> groups;
    };
    // Expected group names in order. A G85 slot gets a group apart from the round holes of the
    // same tool. The sizes 0.8000 and 0.8005 give the same label: the drill file merges them into
    // one group, while the Gerber layer, marked as drilling by its FileFunction attribute, keeps
    // one for each aperture.
    const Case cases[] = {
        {"inch.drl", "M48\nINCH,TZ\nT1C0.0315\n%\nT1\nX1000Y1000\nM30\n", {"0.800 mm"}},
        {"slot.drl",
         "M48\nMETRIC\nT1C0.8\n%\nT1\nX0Y0\nX1Y1G85X5Y1\nM30\n",
         {"0.800 mm", "-- slot -- 0.800 mm"}},
        {"close.drl",
         "M48\nMETRIC\nT1C0.8000\nT2C0.8005\n%\nT1\nX0Y0\nT2\nX5Y0\nM30\n",
         {"0.800 mm"}},
        {"close.gbr",
         "%TF.FileFunction,NonPlated,1,2,NPTH,Drill*%\n" +
             gerberLayer(
                 "%ADD10C,0.8000*%\n%ADD11C,0.8005*%\nD10*\nX0Y0D03*\nD11*\nX50000Y0D03*\n"),
         {"0.800 mm", "0.800 mm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(meshesOf(c.name, c.text).names(), c.groups);
    }
    EXPECT_EQ(gerber::drillGroupLabel(0.0315 * 25.4), "0.800 mm");
    // Group labels cut off after three decimals and do not round: 12.3456789 would round to
    // 12.346. This is also why 0.8005 reads as 0.800.
    EXPECT_EQ(gerber::drillGroupLabel(12.3456789), "12.345 mm");
    EXPECT_EQ(gerber::drillHoleLabel(0.0315 * 25.4), "0.800100 mm");
}

// The labels are the same whatever the user's locale says about decimals.
TEST_F(GerberMeshes, LabelsIgnoreTheLocale)
{
    // Copied into a string because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // German number formatting writes a decimal comma, which would give "0,800 mm" if the labels
    // followed the locale.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const Groups groups = meshesOf("two.drl", kTwoTools);
    // The locale belongs to the whole process, so it is put back before anything is checked.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(groups.names(), (std::vector<std::string>{"0.800 mm", "1.000 mm"}));
    EXPECT_EQ(groups[0].children[0]->name, "0.800000 mm");
}

TEST_F(GerberMeshes, CopperGivesBasicAndPad)
{
    // Four decimals make X100000 10 mm, so the track runs from the centre of one pad to that of
    // the other.
    const std::string copper = gerberLayer("%ADD10C,0.5*%\n%ADD11R,2X2*%\n"
                                           "D10*\nX0Y0D02*\nX100000Y0D01*\n"
                                           "D11*\nX0Y0D03*\nX100000Y0D03*\n");
    Groups groups = meshesOf("top.gtl", copper);
    EXPECT_EQ(groups.names(), (std::vector<std::string>{"basic", "pad"}));
    // The track joins both pads into one outline; the pads stay two.
    EXPECT_EQ(groups[0].children.size(), 1u);
    EXPECT_EQ(groups[1].children.size(), 2u);
    const glm::AABB box = groups[0].getWorldBounds();
    // The 2 mm pads reach 1 mm past the track's ends at 0 and 10, giving -1 to 11.
    EXPECT_NEAR(box.min.x, -1.0f, 1e-3f);
    EXPECT_NEAR(box.max.x, 11.0f, 1e-3f);

    // Without a flash there is no "pad" group, not even an empty one.
    groups = meshesOf("tracks.gbl", gerberLayer("%ADD10C,0.5*%\nD10*\nX0Y0D02*\nX100000Y0D01*\n"));
    EXPECT_EQ(groups.names(), std::vector<std::string>{"basic"});

    // Four draws that meet end to end must come out as one outline, not four.
    groups = meshesOf("edge.gko", gerberLayer("%ADD10C,0.1*%\nD10*\nX0Y0D02*\nX100000Y0D01*\n"
                                              "X100000Y50000D01*\nX0Y50000D01*\nX0Y0D01*\n"));
    EXPECT_EQ(groups.names(), std::vector<std::string>{"basic"});
    ASSERT_EQ(groups[0].children.size(), 1u);

    groups = meshesOf("nothing.gbr", gerberLayer("G04 nothing drawn*\n"));
    EXPECT_EQ(groups.size(), 0u);
}

// A layer of thousands of outlines is made into meshes while the outline
// list gives back its room: every outline still comes out once, in the
// order of the united copper.
TEST_F(GerberMeshes, ALayerOfThousandsOfPadsKeepsEveryOutlineInOrder)
{
    // 9000 squares of 1 mm at a pitch of 2 mm. They never touch, so uniting the copper joins none
    // of them and each keeps its own outline.
    constexpr int kColumns = 100;
    constexpr int kRows = 90;
    std::string body = "%ADD10R,1X1*%\nD10*\n";
    for (int k = 0; k < kColumns * kRows; ++k)
        body += "X" + std::to_string((k % kColumns) * 20000) + "Y" +
                std::to_string((k / kColumns) * 20000) + "D03*\n";
    ASSERT_TRUE(read("grid.gtl", gerberLayer(body)));
    std::vector<ShapeData> copper;
    // Has to run before toMeshes(), which takes the layer's commands away; afterwards there would
    // be nothing left to compare with.
    reader.render(reader.layers.back(), copper);
    const Groups groups(reader.toMeshes());
    ASSERT_EQ(groups.names(), (std::vector<std::string>{"basic", "pad"}));
    ASSERT_EQ(groups[0].children.size(), copper.size());
    for (std::size_t k = 0; k < copper.size(); ++k) {
        const std::vector<glm::vec3>& points = copper[k].points;
        const std::vector<glm::vec3>& segments = groups[0].children[k]->geometry->position.data;
        // Meshes store separate segments, so each inner point appears twice: an outline of 5
        // points has 4 segments and 8 positions. Points are compared exactly, since they should be
        // carried over without any arithmetic.
        ASSERT_EQ(segments.size(), 2 * (points.size() - 1)) << k;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            ASSERT_EQ(segments[2 * i], points[i]) << k;
            ASSERT_EQ(segments[2 * i + 1], points[i + 1]) << k;
        }
    }
    // Both groups hold every square once.
    auto centresOf = [](const Mesh& group) {
        // Centres are rounded to whole tenths of a millimetre so that they compare as integers,
        // then sorted because only the set matters here; a doubled or lost square still shows.
        std::vector<std::pair<long, long>> centres;
        for (Mesh* outline : group.children) {
            const glm::vec3 c = outline->getWorldBounds().getCenter();
            centres.emplace_back(std::lround(c.x * 10.0f), std::lround(c.y * 10.0f));
        }
        std::sort(centres.begin(), centres.end());
        return centres;
    };
    std::vector<std::pair<long, long>> expected;
    // For k = 101 this is column 1, row 1, centred at (2, 2) mm and listed as (20, 20).
    for (int k = 0; k < kColumns * kRows; ++k)
        expected.emplace_back((k % kColumns) * 20, (k / kColumns) * 20);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(centresOf(groups[0]), expected);
    EXPECT_EQ(centresOf(groups[1]), expected);
}

// The outlines and holes of a layer start with one shared white look; a
// colour given to one of them reaches no other.
class GerberOutlineLooks : public GerberMeshes
{
};

TEST_F(GerberOutlineLooks, EveryOutlineStartsWithOneSharedLook)
{
    // One copper layer and one drill file, because outlines and holes both have to start with the
    // shared look. Each gives at least two groups, which the recolouring below needs.
    const struct
    {
        const char* file;
        std::string text;
    } layers[] = {
        {"top.gtl", gerberLayer("%ADD10C,0.5*%\n%ADD11R,2X2*%\nD10*\nX0Y0D02*\nX100000Y0D01*\n"
                                "D11*\nX0Y200000D03*\nX100000Y200000D03*\n")},
        {"two.drl", kTwoTools},
    };
    for (const auto& layer : layers) {
        const Groups groups = meshesOf(layer.file, layer.text);
        ASSERT_GE(groups.size(), 2u) << layer.file;
        // Taken from the first outline and compared by address with every other child, across
        // groups as well.
        const Material* look = groups[0].children.at(0)->material;
        ASSERT_NE(look, nullptr) << layer.file;
        EXPECT_TRUE(SharedLineLooks::isShared(look)) << layer.file;
        EXPECT_EQ(look->currentColor, glm::vec3(1.0f)) << layer.file;
        for (std::size_t k = 0; k < groups.size(); ++k) {
            // Only the outlines carry a look; the group mesh itself has none.
            EXPECT_EQ(groups[k].material, nullptr) << layer.file;
            for (const Mesh* child : groups[k].children)
                EXPECT_EQ(child->material, look) << layer.file;
        }
        Mesh& first = *groups[1].children.at(0);
        const glm::vec3 copper(0.85f, 0.45f, 0.15f);
        // Setting a colour has to give this mesh a material of its own. Writing into the shared
        // one would recolour every other outline, which the next checks would catch.
        first.setColor(copper, true);
        EXPECT_EQ(first.material->currentColor, copper) << layer.file;
        EXPECT_EQ(groups[0].children[0]->material, look) << layer.file;
        EXPECT_EQ(look->currentColor, glm::vec3(1.0f)) << layer.file;
    }
}

TEST_F(GerberOutlineLooks, ALayerIsMeshedOnce)
{
    const Groups groups = meshesOf("pads.gtl", gerberLayer("%ADD11R,2X2*%\nD11*\nX0Y0D03*\n"));
    EXPECT_EQ(groups.names(), (std::vector<std::string>{"basic", "pad"}));
    // The commands went with the first meshes.
    EXPECT_TRUE(reader.layers.back().commands.empty());
    // A second call finds no commands, so it returns no groups instead of building the same meshes
    // twice.
    EXPECT_TRUE(Groups(reader.toMeshes()).names().empty());
}

TEST_F(GerberMeshes, TwoReadersConvertIndependently)
{
    // Two separate readers, not the fixture's one, so that any state shared between them would
    // show.
    MyGerberParser copper;
    MyGerberParser drill;
    ASSERT_TRUE(copper.load(write("a.gtl", gerberLayer("%ADD10R,1X1*%\nD10*\nX0Y0D03*\n"))));
    ASSERT_TRUE(drill.load(write("b.drl", kTwoTools)));
    // A builder left half-way on one reader does not leak into the other.
    copper.builder.bindG(&copper.layers[0]);
    copper.builder.addPt({5, 5, 0, 0}, 0, 3, 1, false);
    const Groups holes(drill.toMeshes());
    EXPECT_EQ(holes.names(), (std::vector<std::string>{"0.800 mm", "1.000 mm"}));
    // Converting the drill file must neither clear nor add to the shape begun in the other
    // reader's builder.
    EXPECT_EQ(copper.builder.shapes.size(), 1u);
    const Groups pads(copper.toMeshes());
    // The unfinished shape must not add to or rename the groups of its own reader either.
    EXPECT_EQ(pads.names(), (std::vector<std::string>{"basic", "pad"}));
}

TEST_F(GerberMeshes, LoaderRoadAndErrors)
{
    LoadingManager loader;
    // The upper-case extension must still lead to the board reader.
    const std::string drill = write("holes.DRL", kTwoTools);
    ::testing::internal::CaptureStdout();
    const std::vector<Mesh*> loaded =
        loader.load(Utility::utf8ToWstring(drill), LoadFormat::ByExtension);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded.size(), 2u) << loader.lastError();
    // The loader keeps the same pointers it returns, so both lists name the same meshes.
    EXPECT_EQ(loader.loadedMeshes, loaded);

    // T2 stands in the header without a diameter. Through load() this gives an empty result and an
    // error text, and the meshes of the earlier load stay listed.
    const std::string bad = write("bad.drl", "M48\nT2\n%\n");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(loader.load(Utility::utf8ToWstring(bad), LoadFormat::ByExtension).empty());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(loader.lastError(), "invalid drill");
    EXPECT_EQ(loader.loadedMeshes, loaded);
    // A direct caller gets the reader's exception.
    EXPECT_EQ(errorOf([&] { loader.loadGerber(Utility::utf8ToWstring(bad)); }), "invalid drill");
    // A file the reader rejects is no error for it.
    const std::string notes = write("notes.txt", "shopping list\n");
    // Empty and without an exception, unlike the broken drill file above.
    EXPECT_TRUE(loader.loadGerber(Utility::utf8ToWstring(notes)).empty());
    loader.release();
}

// A drill file without a unit line loads as millimetres and says so through
// the loader, whichever road opened it; one naming its unit, a Gerber layer
// and a failed read say nothing, and a later load forgets the word.
TEST_F(GerberMeshes, DrillUnitEveryRoad)
{
    const std::string said =
        "the drill file names no unit (METRIC or INCH): its holes were read in millimetres.";
    struct Case
    {
        const char* name;
        const char* text;
        LoadFormat format;
        bool loads;
        bool told;
    };
    // The first two cases name no unit and must be told of it, once by extension and once with the
    // format given. M72 counts as naming the unit. One loader runs through all cases in this
    // order, so the note from plain.xln has to be gone by m72.drl.
    const Case cases[] = {
        {"plain.drl", "M48\nT1C0.8\n%\nT1\nX1.0Y1.0\nM30\n", LoadFormat::ByExtension, true, true},
        {"plain.xln", "M48\nT1C0.8\n%\nT1\nX1.0Y1.0\nM30\n", LoadFormat::Gerber, true, true},
        {"m72.drl", "M48\nM72\nT1C0.03\n%\nT1\nX0.1Y0.1\nM30\n", LoadFormat::ByExtension, true,
         false},
        {"metric.drl", kTwoTools, LoadFormat::ByExtension, true, false},
        {"copper.gtl", "", LoadFormat::ByExtension, true, false},
        {"bad.drl", "M48\nT2\n%\n", LoadFormat::ByExtension, false, false},
    };
    LoadingManager loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copper case leaves its text out because gerberLayer builds a std::string, while Case
        // holds plain pointers; its layer is made here.
        const std::string text =
            *c.text ? std::string(c.text) : gerberLayer("%ADD10C,1*%\nD10*\nX0Y0D03*\n");
        ::testing::internal::CaptureStdout();
        const Groups loaded(loader.load(Utility::utf8ToWstring(write(c.name, text)), c.format));
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(loaded.size() > 0, c.loads) << loader.lastError();
        EXPECT_EQ(loader.lastNotes(),
                  c.told ? std::vector<std::string>{said} : std::vector<std::string>{});
        // Groups frees the meshes at the end of this pass, so the loader has to forget its
        // pointers to them first.
        loader.release();
    }
    // The reader itself holds the word for callers that use it directly.
    EXPECT_TRUE(read("direct.drl", "M48\nT1C0.8\n%\nT1\nX1.0Y1.0\nM30\n"));
    EXPECT_EQ(reader.notes, std::vector<std::string>{said});
    // A second read on the same reader must clear the note of the first, not add to it.
    EXPECT_TRUE(read("direct.drl", kTwoTools));
    EXPECT_TRUE(reader.notes.empty());
}

} // namespace
