// Imported layer files becoming sources of the open project's PCB part:
// identity, names, hash, mapping state, references, imported layers and
// parser state; the board mode and machining rules; and the scene layers a
// reference designates.

#include "tests/support/HeadlessWorkspace.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace {

// Format, unit and end statement but nothing drawn, which is enough to register as Empty. The rows
// further down leave these out one at a time.
const char* const kEmptyGerber = "%FSLAX46Y46*%\n%MOMM*%\nM02*\n";

// Calls the service directly, without an import: files are written to a temporary folder, layers
// are built by hand over meshes in a headless scene, and records are either registered or composed
// by source(). The project is a singleton shared by the tests, so it is reset around each of them.
class PcbSourceRegistration : public ::testing::Test
{
protected:
    void SetUp() override { ProjectManager::getInstance().resetProjectInfo(); }
    // The project is emptied before the layers its sources were registered from are freed.
    void TearDown() override
    {
        ProjectManager::getInstance().resetProjectInfo();
        qDeleteAll(owned);
    }

    ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    SchemeInfoPCB& pcb() { return project().SchemeInfoPCB; }

    // Writes the content and returns the full path. The local QFile closes on return, so the text
    // is on disk before the service reads it. A failed open is reported with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        return path;
    }

    // A board layer of the given id over meshes of these names, in the
    // headless scene.
    Graphics* layer(int id, const std::vector<std::string>& meshNames, int kind = 2)
    {
        auto* graphics = new Graphics();
        // The helper puts the layer in no coordinate system, so the fixture keeps the pointer and
        // deletes it in TearDown.
        owned.append(graphics);
        graphics->setId(id);
        graphics->setType(static_cast<GraphicsType>(kind));
        std::vector<std::string> uuids;
        for (const std::string& name : meshNames) {
            auto* mesh = new Mesh(name, nullptr, MeshType::Vector2D);
            // The role of an imported layer is read from the mesh name; the layer itself is given
            // no name here.
            mesh->name = name;
            // The service is handed the scene and looks at meshes there, so each one has to be
            // added to it. With an empty name list the layer simply has no meshes.
            work.mainScene->addToCoordinate(mesh);
            uuids.push_back(mesh->uuid);
        }
        graphics->setMeshesUuidList(uuids);
        return graphics;
    }

    // Composes a record without registering it. The execution side comes from the service's own
    // rule: Top and Bottom carry over, while SharedMechanical gives Unassigned, which
    // refreshBoardMode then has to fill in.
    PCBSourceRecord source(PCBSourceSide side, PCBLayerType type,
                           PCBParseStatus status = PCBParseStatus::Ready)
    {
        PCBSourceRecord record;
        record.sourceSide = side;
        record.executionSide = PCBSourceService::executionSide(side);
        record.layerType = type;
        record.status = status;
        record.strMappingState = "AutoClassified";
        return record;
    }

    HeadlessWorkspace work;
    QTemporaryDir folder;
    // QList does not free what its pointers lead to; TearDown does.
    QList<Graphics*> owned;
};

} // namespace

// The file's text has neither format, unit nor end and would count as an error by itself. Ready
// therefore comes from the layer list. The list mixes a null, two layers with a known role, one
// with an unknown role and one with two meshes.
TEST_F(PcbSourceRegistration, ALayerListAlwaysRegistersAsReady)
{
    Graphics* basic = layer(4, {"basic"});
    Graphics* pad = layer(5, {"pad"});
    Graphics* track = layer(6, {"Layer 1 -- Track"});
    Graphics* two = layer(7, {"basic", "pad"});
    const QString path = file("Board-F_Cu.gbr", "G04 any*");
    // The null entry is skipped and does not make the registration fail.
    ASSERT_TRUE(PCBSourceService::registerSource(project(), work.scene(), path,
                                                 {basic, nullptr, pad, track, two}));
    ASSERT_EQ(pcb().sources.size(), 1);
    const PCBSourceRecord& s = pcb().sources[0];

    EXPECT_FALSE(QUuid::fromString(s.sourceId).isNull());
    // 36 characters is a uuid without braces; with them it would be 38.
    EXPECT_EQ(s.sourceId.size(), 36);
    EXPECT_EQ(s.originalFileName, "Board-F_Cu.gbr");
    EXPECT_EQ(s.displayName, "Board-F_Cu.gbr");
    // Compared in canonical form because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(s.originalFilePath, QDir::cleanPath(QFileInfo(path).canonicalFilePath()));
    EXPECT_EQ(s.strSourceKind, "Gerber");
    EXPECT_EQ(s.sourceSide, PCBSourceSide::Top);
    EXPECT_EQ(s.executionSide, PCBExecutionSide::Top);
    EXPECT_EQ(s.layerType, PCBLayerType::Copper);
    EXPECT_EQ(s.classificationSource, PCBClassificationSource::FileName);
    EXPECT_EQ(s.strMappingState, "AutoClassified");
    EXPECT_EQ(s.mappingReason, "Recognized from the file extension or file name.");
    EXPECT_FALSE(s.preserveImportMappingPosition);
    EXPECT_EQ(s.status, PCBParseStatus::Ready);
    EXPECT_EQ(s.capabilityVersion, "legacy-import-v1");
    EXPECT_TRUE(s.reason.isEmpty());
    EXPECT_TRUE(s.machiningEnabled);
    EXPECT_EQ(pcb().boardMode, PCBBoardMode::SingleTop);

    // The first layer's id, then every uuid once, in order.
    EXPECT_EQ(s.objectReference.graphicsId, 4);
    // Five uuids are expected, one each from basic, pad and track and two from two. The reference
    // covers the whole source, including layers that do not become imported layers.
    QStringList uuids;
    for (const Graphics* g : {basic, pad, track, two})
        for (const std::string& uuid : g->getMeshesUuidList())
            uuids.append(QString::fromStdString(uuid));
    EXPECT_EQ(s.objectReference.meshUuids, uuids);
    EXPECT_EQ(s.objectReference.referenceState, PCBReferenceState::Valid);

    // Only single-mesh layers with a known role.
    ASSERT_EQ(s.importedLayers.size(), 2);
    // Of the four real layers, track drops out because Track is no known role, and two because it
    // has two meshes, even though they are named basic and pad.
    EXPECT_EQ(s.importedLayers[0].role, "basic");
    EXPECT_EQ(s.importedLayers[0].objectReference.graphicsId, 4);
    EXPECT_EQ(s.importedLayers[0].objectReference.referenceState, PCBReferenceState::Valid);
    EXPECT_EQ(s.importedLayers[1].role, "pad");
    EXPECT_EQ(s.importedLayers[1].objectReference.meshUuids.size(), 1);

    // A layer list is enough whatever the suffix says.
    EXPECT_TRUE(PCBSourceService::registerSource(project(), work.scene(), file("archive.zip", "PK"),
                                                 {layer(8, {"x"})}));
    EXPECT_EQ(pcb().sources[1].status, PCBParseStatus::Ready);
    // The suffix tells neither side nor type, so the mapping waits for the user while the geometry
    // itself is Ready.
    EXPECT_EQ(pcb().sources[1].strMappingState, "NeedsReview");
    EXPECT_EQ(pcb().sources[1].classificationSource, PCBClassificationSource::Unknown);
}

// With no layers the file's own text decides. A suffix that is no layer file is refused outright;
// otherwise a record is kept, Empty when the file is complete but draws nothing, Error when it is
// incomplete or holds geometry that never arrived.
TEST_F(PcbSourceRegistration, FilesWithoutGeometryRegisterWithTheirReason)
{
    // The content is a complete Gerber file, so it is the suffix that leads to the refusal.
    EXPECT_FALSE(PCBSourceService::registerSource(project(), work.scene(),
                                                  file("board.zip", kEmptyGerber), {}));
    EXPECT_TRUE(pcb().sources.isEmpty());

    // The Gerber rows drop the unit, the format or the end, then add a flash or a draw. G71 is
    // accepted as a unit in place of MOMM. The drill rows do the same with header, end and
    // coordinates: X1 Y2 inside a comment does not count as a hole, whereas X1000Y2000 in the body
    // does and gives Error.
    const struct
    {
        const char* name;
        const char* content; // null: no such file
        PCBParseStatus status;
    } cases[] = {
        {"units.gbr", kEmptyGerber, PCBParseStatus::Empty},
        {"g71.gbr", "%FSLAX46Y46*%\nG71*\nM02*\n", PCBParseStatus::Empty},
        {"nounits.gbr", "%FSLAX46Y46*%\nM02*\n", PCBParseStatus::Error},
        {"noformat.gbr", "%MOMM*%\nM02*\n", PCBParseStatus::Error},
        {"noend.gbr", "%FSLAX46Y46*%\n%MOMM*%\n", PCBParseStatus::Error},
        {"flash.gbr", "%FSLAX46Y46*%\n%MOMM*%\nX0Y0D03*\nM02*\n", PCBParseStatus::Error},
        {"draw.gbr", "%FSLAX46Y46*%\n%momm*%\nX0Y0d01*\nM02*\n", PCBParseStatus::Error},
        {"blank.gbr", " \n\t\n", PCBParseStatus::Error},
        {"missing.gbr", nullptr, PCBParseStatus::Error},
        {"tools.drl", "M48\nMETRIC\nT1C0.8\n%\nG90\nM30\n", PCBParseStatus::Empty},
        {"comment.drl", "M48\n; X1 Y2 in a comment\nT1C0.8\n%\nM30\n", PCBParseStatus::Empty},
        {"hole.drl", "M48\nT1C0.8\n%\nT1\nX1000Y2000\nM30\n", PCBParseStatus::Error},
        {"slot.drl", "M48\nT1C0.8\n%\nG85X1Y2\nM30\n", PCBParseStatus::Error},
        {"tool-move.drl", "M48\nT1C0.8\n%\nT1X5\nM30\n", PCBParseStatus::Error},
        {"noend.drl", "M48\nT1C0.8\n%\n", PCBParseStatus::Error},
        {"noheader.xln", "T1C0.8\nM30\n", PCBParseStatus::Error},
        // "M48" makes any file a drill file.
        {"drill.gbr", "%MOMM*%\n%FS*%\nM48\nM02*\nM30\n", PCBParseStatus::Empty},
    };
    for (const auto& c : cases) {
        // A null content writes nothing and only names a path, so the service meets a file that
        // does not exist.
        const QString path = c.content ? file(c.name, c.content) : folder.filePath(c.name);
        ASSERT_TRUE(PCBSourceService::registerSource(project(), work.scene(), path, {})) << c.name;
        // Records pile up over the loop, so the newest one is the one to look at.
        const PCBSourceRecord& s = pcb().sources.last();
        EXPECT_EQ(s.status, c.status) << c.name;
        // Without layers there is nothing to refer to, so Empty and Error alike are Missing and
        // not machined.
        EXPECT_EQ(s.objectReference.referenceState, PCBReferenceState::Missing) << c.name;
        EXPECT_FALSE(s.machiningEnabled) << c.name;
        // An empty file is a legitimate result: the reason stands on the record and the reference
        // carries none. For an error the same reason is written in both places.
        if (c.status == PCBParseStatus::Empty) {
            EXPECT_EQ(s.capabilityVersion, "empty-source-detection-v1") << c.name;
            EXPECT_EQ(s.reason, "The PCB source is valid but contains no drawable geometry.");
            EXPECT_TRUE(s.objectReference.reason.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(s.capabilityVersion, "legacy-import-v1") << c.name;
            EXPECT_EQ(s.reason, "No PCB geometry was created for this file.") << c.name;
            EXPECT_EQ(s.objectReference.reason, s.reason) << c.name;
        }
    }
}

// Registers one file twice, first with its own path, name and computed hash, then with these
// passed in by the caller.
TEST_F(PcbSourceRegistration, GivenNamesAndHashesWinOverTheFile)
{
    // SHA-256 of "abc", as published with the algorithm.
    const QString path = file("hash.gbr", "abc");
    const QString abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(PCBSourceService::contentSha256(path), abc);
    // No such file was written; a file that cannot be read gives an empty hash and no failure.
    EXPECT_TRUE(PCBSourceService::contentSha256(folder.filePath("none.gbr")).isEmpty());

    ASSERT_TRUE(PCBSourceService::registerSource(project(), work.scene(), path, {}));
    EXPECT_EQ(pcb().sources.last().importContentSha256, abc);
    // The first path is still the file that is read, while the record shows the archive path and
    // the name given after the layers.
    ASSERT_TRUE(PCBSourceService::registerSource(project(), work.scene(), path, {},
                                                 "zip:file:///x.zip!/a.gbr", "a.gbr",
                                                 QStringLiteral("")));
    const PCBSourceRecord& given = pcb().sources.last();
    EXPECT_TRUE(given.importContentSha256.isEmpty());
    EXPECT_EQ(given.originalFilePath, "zip:file:///x.zip!/a.gbr");
    EXPECT_EQ(given.originalFileName, "a.gbr");
    EXPECT_EQ(given.displayName, "a.gbr");
    // Registering the same file again adds a second record with its own id; nothing is merged.
    EXPECT_NE(given.sourceId, pcb().sources.first().sourceId);

    // A path that does not resolve keeps its absolute, cleaned form.
    EXPECT_EQ(PCBSourceService::normalizedSourcePath(folder.path() + "/a/../b//c.gbr"),
              QDir::cleanPath(folder.path() + "/b/c.gbr"));
}

// First checks what file names lead to through registration, then the review rule alone for pairs
// of side and type.
TEST_F(PcbSourceRegistration, MappingStatesFollowTheClassification)
{
    // In board-bottom.gtl the extension says Top and the name says bottom, so neither is believed.
    // The name layer.gbr says nothing at all. The other three are clear from the extension or the
    // name.
    const struct
    {
        const char* name;
        const char* state;
        const char* reason;
        // True in exactly the rows that need review.
        bool preserve;
        const char* kind;
    } cases[] = {
        {"board-bottom.gtl", "NeedsReview",
         "File extension and file name contain conflicting layer information.", true, "Gerber"},
        {"assembly.gbr", "AutoClassified", "Recognized from the file extension or file name.",
         false, "Gerber"},
        {"layer.gbr", "NeedsReview",
         "Board side or layer type could not be determined from the file name.", true, "Gerber"},
        {"board.drl", "AutoClassified", "Recognized from the file extension or file name.", false,
         "Excellon"},
        {"board.gko", "AutoClassified", "Recognized from the file extension or file name.", false,
         "Gerber"},
    };
    for (const auto& c : cases) {
        // The content is the same for every row, so the differences can only come from the names.
        ASSERT_TRUE(PCBSourceService::registerSource(project(), work.scene(), file(c.name, "G04*"),
                                                     {layer(1, {"m"})}));
        const PCBSourceRecord& s = pcb().sources.last();
        EXPECT_EQ(s.strMappingState, c.state) << c.name;
        EXPECT_EQ(s.mappingReason, c.reason) << c.name;
        EXPECT_EQ(s.preserveImportMappingPosition, c.preserve) << c.name;
        EXPECT_EQ(s.strSourceKind, c.kind) << c.name;
    }

    // Copper must have a real side, so shared or unknown copper needs review. An ignored layer
    // needs none even with its side unknown, and an unknown type needs it even with its side
    // known.
    const struct
    {
        PCBSourceSide side;
        PCBLayerType type;
        bool review;
    } rules[] = {
        {PCBSourceSide::SharedMechanical, PCBLayerType::Copper, true},
        {PCBSourceSide::Unknown, PCBLayerType::Ignore, false},
        {PCBSourceSide::Top, PCBLayerType::Drill, false},
        {PCBSourceSide::Top, PCBLayerType::Unknown, true},
        {PCBSourceSide::Unknown, PCBLayerType::Copper, true},
        {PCBSourceSide::SharedMechanical, PCBLayerType::Outline, false},
        {PCBSourceSide::Bottom, PCBLayerType::Silkscreen, false},
    };
    for (const auto& r : rules)
        EXPECT_EQ(PCBSourceService::mappingNeedsReview(r.side, r.type), r.review)
            << static_cast<int>(r.side) << "/" << static_cast<int>(r.type);
    // A shared layer has no side of its own to be machined from; it stays Unassigned until the
    // board mode is known.
    EXPECT_EQ(PCBSourceService::executionSide(PCBSourceSide::SharedMechanical),
              PCBExecutionSide::Unassigned);
    EXPECT_EQ(PCBSourceService::executionSide(PCBSourceSide::Bottom), PCBExecutionSide::Bottom);
}

// The mode is found from the sides that have usable layers, and the drill then takes its execution
// side from the mode. Copper, mask and silkscreen count. Outlines and drills do not, nor do layers
// that are ignored or in error, while a layer of unknown status does.
TEST_F(PcbSourceRegistration, BoardModeAndTheSideOfDrills)
{
    using Side = PCBSourceSide;
    using Type = PCBLayerType;
    const struct
    {
        const char* name;
        std::vector<PCBSourceRecord> sources; // the drill last
        PCBBoardMode mode;
        PCBSourceSide drillSide;
        PCBExecutionSide drillExecution;
    } cases[] = {
        // A drill file stays Shared, drilled from the first side machined:
        // the Top of a two-sided board, with its dowel pins.
        {"two top, one bottom",
         {source(Side::Top, Type::Copper), source(Side::Top, Type::Copper),
          source(Side::Bottom, Type::Copper), source(Side::SharedMechanical, Type::Drill)},
         PCBBoardMode::DoubleSided,
         Side::SharedMechanical,
         PCBExecutionSide::Top},
        {"top only",
         {source(Side::Top, Type::Copper), source(Side::SharedMechanical, Type::Drill)},
         PCBBoardMode::SingleTop,
         Side::SharedMechanical,
         PCBExecutionSide::Top},
        {"bottom mask only",
         {source(Side::Bottom, Type::Soldermask), source(Side::SharedMechanical, Type::Drill)},
         PCBBoardMode::SingleBottom,
         Side::SharedMechanical,
         PCBExecutionSide::Bottom},
        // Stored Bottom by the rule that rewrote a drill file's side: read
        // as the Shared file it was.
        {"stored bottom drill",
         {source(Side::Top, Type::Copper), source(Side::Bottom, Type::Copper),
          source(Side::Bottom, Type::Drill)},
         PCBBoardMode::DoubleSided,
         Side::SharedMechanical,
         PCBExecutionSide::Top},
        {"stored top drill of a bottom board",
         {source(Side::Bottom, Type::Copper), source(Side::Top, Type::Drill)},
         PCBBoardMode::SingleBottom,
         Side::SharedMechanical,
         PCBExecutionSide::Bottom},
        {"no copper",
         {source(Side::SharedMechanical, Type::Outline),
          source(Side::SharedMechanical, Type::Drill)},
         PCBBoardMode::Unknown,
         Side::SharedMechanical,
         PCBExecutionSide::Unassigned},
        {"bottom copper in error",
         {source(Side::Top, Type::Copper),
          source(Side::Bottom, Type::Copper, PCBParseStatus::Error),
          source(Side::SharedMechanical, Type::Drill)},
         PCBBoardMode::SingleTop,
         Side::SharedMechanical,
         PCBExecutionSide::Top},
        {"ignored bottom, unknown status top",
         {source(Side::Top, Type::Silkscreen, PCBParseStatus::Unknown),
          source(Side::Bottom, Type::Ignore), source(Side::SharedMechanical, Type::Drill)},
         PCBBoardMode::SingleTop,
         Side::SharedMechanical,
         PCBExecutionSide::Top},
    };
    for (const auto& c : cases) {
        // A part of its own for each row, so no mode or side carries over from the row before.
        SchemeInfoPCB part;
        part.sources = QList<PCBSourceRecord>(c.sources.begin(), c.sources.end());
        // Works in place: it sets the mode and also rewrites the sides stored in the records.
        PCBSourceService::refreshBoardMode(part);
        EXPECT_EQ(part.boardMode, c.mode) << c.name;
        // A drill stored as Top or Bottom is turned back to SharedMechanical, so a wrong stored
        // side can never decide where it is drilled. The Top drill on a Bottom board comes out as
        // Shared, executed from Bottom.
        EXPECT_EQ(part.sources.last().sourceSide, c.drillSide) << c.name;
        EXPECT_EQ(part.sources.last().executionSide, c.drillExecution) << c.name;
    }

    // Outlines: a sided one is cut on its side, a shared one where drills
    // are, keeping its side; a drill in error is left alone.
    SchemeInfoPCB part;
    // Copper on both sides makes this a two-sided board; the last record is in error to show that
    // it is passed over.
    part.sources = {source(Side::Top, Type::Copper), source(Side::Bottom, Type::Copper),
                    source(Side::Top, Type::Outline), source(Side::SharedMechanical, Type::Outline),
                    source(Side::SharedMechanical, Type::Drill, PCBParseStatus::Error)};
    // source() has already set this to Top. Clearing it makes sure that the Top found below was
    // written by refreshBoardMode.
    part.sources[2].executionSide = PCBExecutionSide::Unassigned;
    PCBSourceService::refreshBoardMode(part);
    EXPECT_EQ(part.sources[2].executionSide, PCBExecutionSide::Top);
    // On this two-sided board the shared outline goes to Bottom, whereas the drills of the
    // two-sided rows above go to Top.
    EXPECT_EQ(part.sources[3].executionSide, PCBExecutionSide::Bottom);
    EXPECT_EQ(part.sources[3].sourceSide, Side::SharedMechanical);
    EXPECT_EQ(part.sources[4].sourceSide, Side::SharedMechanical);
    // Still the value source() gave it; a drill in good order would have been given Top here.
    EXPECT_EQ(part.sources[4].executionSide, PCBExecutionSide::Unassigned);
}

// Starts from one eligible record and changes one field at a time, so each refusal has a single
// cause.
TEST_F(PcbSourceRegistration, MachiningEligibility)
{
    PCBSourceRecord confirmed = source(PCBSourceSide::Top, PCBLayerType::Copper);
    confirmed.strMappingState = "UserConfirmed";
    EXPECT_TRUE(PCBSourceService::isMachiningEligible(confirmed));

    // Works on a copy, so confirmed stays eligible for the next change.
    const auto changed = [&confirmed](auto change) {
        PCBSourceRecord r = confirmed;
        change(r);
        return r;
    };
    // The conditions are independent. For example, an Unknown source side is refused even though
    // the execution side is still Top, and a single unsupported construct is enough although the
    // status is Ready.
    const PCBSourceRecord refused[] = {
        changed([](PCBSourceRecord& r) { r.layerType = PCBLayerType::Solderpaste; }),
        changed([](PCBSourceRecord& r) { r.layerType = PCBLayerType::Ignore; }),
        changed([](PCBSourceRecord& r) { r.layerType = PCBLayerType::Unknown; }),
        changed([](PCBSourceRecord& r) { r.strMappingState = "NeedsReview"; }),
        changed([](PCBSourceRecord& r) { r.strMappingState = "Conflict"; }),
        changed([](PCBSourceRecord& r) { r.executionSide = PCBExecutionSide::Unassigned; }),
        changed([](PCBSourceRecord& r) { r.sourceSide = PCBSourceSide::Unknown; }),
        changed([](PCBSourceRecord& r) { r.status = PCBParseStatus::Empty; }),
        changed([](PCBSourceRecord& r) { r.usesRelativeCoordinates = true; }),
        changed([](PCBSourceRecord& r) { r.unsupportedConstructs = QStringList{"G91"}; }),
    };
    for (const PCBSourceRecord& r : refused)
        EXPECT_FALSE(PCBSourceService::isMachiningEligible(r));
    // Shows that changing the layer type does not by itself cause the refusals above: a drill with
    // an execution side may be machined.
    EXPECT_TRUE(PCBSourceService::isMachiningEligible(
        changed([](PCBSourceRecord& r) { r.layerType = PCBLayerType::Drill; })));
}

// The role is the text after the last separator, or the whole name if there is none, trimmed and
// in lower case, and it must equal basic or pad exactly. So "a -- pad -- basic" gives basic,
// "a--pad--" has nothing left after its last separator, and "pads" is no match.
TEST_F(PcbSourceRegistration, ImportedLayerRoles)
{
    const struct
    {
        const char* name;
        const char* role;
    } cases[] = {{"Layer 1 -- Pad", "pad"},
                 {"Layer 1 -- Track", ""},
                 {"basic", "basic"},
                 {" PAD ", "pad"},
                 {"a -- pad -- basic", "basic"},
                 {"a--pad--", ""},
                 {"pads", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(PCBSourceService::importedLayerRole(c.name), c.role) << c.name;
}

TEST_F(PcbSourceRegistration, AReadOnlyPartRefusesAndStaysUnchanged)
{
    // A schema version above the one supported makes the part read-only when it is loaded.
    const QJsonObject newer{{"schemaVersion", 3}, {"sources", QJsonArray{QJsonObject{}}}};
    pcb().fromJson(newer);
    // A full copy, so the comparison below covers the whole part and not just the number of
    // sources.
    const SchemeInfoPCB before = pcb();
    EXPECT_FALSE(PCBSourceService::registerSource(project(), work.scene(),
                                                  file("board.gtl", "G04*"), {layer(1, {"m"})}));
    // The way without layers is tried too, since it would otherwise add an Empty record.
    EXPECT_FALSE(PCBSourceService::registerSource(project(), work.scene(),
                                                  file("empty.gbr", kEmptyGerber), {}));
    EXPECT_EQ(pcb(), before);
    // The part writes back the very JSON it was read from, so a project from a later schema can be
    // saved without losing what this one does not understand.
    EXPECT_EQ(pcb().toJson(), newer);
}

// A layer is found if its id matches or if one of its meshes is named. The result follows the
// order of the coordinate systems and their layers, not that of the reference, and holds each
// layer once.
TEST_F(PcbSourceRegistration, SceneLayersOfAReference)
{
    // A local project, hiding the fixture's accessor of the same name, so the coordinate systems
    // can be set up freely.
    ProjectInfo project;
    auto* top = new Coordinates();
    auto* bottom = new Coordinates();
    // Bottom is inserted before Top, yet Top's layers are expected first: the key decides, not the
    // order of insertion.
    project.lstCoordinate.insert(1, bottom);
    project.lstCoordinate.insert(0, top);
    Graphics* topSeven = layer(7, {"a"});
    Graphics* topOther = layer(3, {"b"});
    // Shares id 7 with two board layers but is of another kind, so neither its id nor its mesh may
    // bring it into a result.
    Graphics* picture = layer(7, {"c"}, 0);
    // Has no meshes, so it can be found by its id only.
    Graphics* bottomSeven = layer(7, {});
    Graphics* model = layer(9, {"d"}, 3);
    top->setGraphics({topOther, picture, nullptr, topSeven});
    // topSeven is listed in both systems and must still appear once, at its place in Top.
    bottom->setGraphics({bottomSeven, topSeven, model});

    // An id of -1 names no layer, which leaves the uuids alone to decide.
    const auto reference = [](int id, QStringList uuids) {
        PCBObjectReference r;
        r.graphicsId = id;
        r.meshUuids = std::move(uuids);
        return r;
    };
    // Needs a layer with at least one mesh, so it must not be used on bottomSeven.
    const auto uuidOf = [](const Graphics* g) {
        return QString::fromStdString(g->getMeshesUuidList().front());
    };
    // With id 7 and the uuid of topOther, the walk through Top meets topOther first, then passes
    // over picture and the null and takes topSeven; Bottom adds bottomSeven. A reference to layers
    // that are gone gives an empty list and no error.
    const struct
    {
        const char* name;
        PCBObjectReference reference;
        QList<Graphics*> layers;
    } cases[] = {
        {"id 7", reference(7, {}), {topSeven, bottomSeven}},
        {"a uuid alone", reference(-1, {uuidOf(topOther)}), {topOther}},
        {"id and uuid of one layer", reference(3, {uuidOf(topOther)}), {topOther}},
        {"by id or uuid", reference(7, {uuidOf(topOther)}), {topOther, topSeven, bottomSeven}},
        {"other kinds never", reference(9, {uuidOf(picture), uuidOf(model)}), {}},
        {"nothing named", reference(-1, {}), {}},
        {"deleted layers", reference(12, {"gone"}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PCBSourceService::graphicsForReference(project, c.reference), c.layers) << c.name;

    // The record owns its coordinate systems, the test its layers.
    top->setGraphics({});
    bottom->setGraphics({});
}
