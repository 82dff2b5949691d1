// The board fixtures into a PCB project as the program takes them: each file
// imported through the facade, registered as a source with the side, type
// and mapping its name and content predict; the project saved and opened
// again; and the drill source's holes drilled through the real generator
// and the job text at their board positions.

#include "model/Coordinates.h"
#include "model/Drill2DPath.h"
#include "model/Graphics.h"
#include "model/Tool.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/support/FacadeView.h"
#include "tests/support/TestData.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One row of predictions for an imported board file. The row gives both the file to import and the
// values its source record must then hold. Source side and execution side are separate columns
// because they can differ: board-outline.gko is SharedMechanical as a source, yet is executed from
// Bottom.
struct Expected
{
    const char* file;
    PCBSourceSide side;
    PCBExecutionSide execution;
    PCBLayerType type;
    const char* mapping;
    const char* kind;
    PCBParseStatus status;
};

QString fixture(const char* name)
{
    return QString::fromStdString(brenwick::test::dataPath(std::string("pcb/") + name));
}

// Fixture around the ProjectManager singleton, whose state outlives a test. SetUp fills in a PCB
// project with one coordinate that exists both in the project and in the scene; the test imports
// into it, and TearDown puts the singleton back. The members at the end are initialised in the
// order they are written, which the facade depends on.
class PcbSourceRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProjectManager& projects = ProjectManager::getInstance();
        projects.resetProjectInfo();
        ProjectInfo& project = projects.getProjectInfo();
        project.emSchemeType = SchemeType::PCB;
        project.emCurMachiningAngle = 0;
        top = new Coordinates();
        top->setId(0);
        top->setName("TOP");
        project.lstCoordinate.insert(0, top);
        Scene* scene = app.getScene();
        // The scene's name for the new axis system comes back here and becomes the uuid of the
        // project's coordinate below. That shared uuid is what ties the two together, so both must
        // be made for an import to have a place to go.
        const std::string axis = scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                      glm::vec3(0.0f, 0.0f, 1.0f), "TOP");
        scene->activateCoordinate(axis);
        top->setUuid(axis);
    }
    // The test replaces a service hook on the singleton, so the set copied when the fixture was
    // built is put back here. The members are destroyed only after TearDown, so the application
    // still exists while the project is reset.
    void TearDown() override
    {
        ProjectManager::getInstance().services() = services;
        ProjectManager::getInstance().resetProjectInfo();
    }

    ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    SchemeInfoPCB& pcb() { return project().SchemeInfoPCB; }
    Coordinates* current() { return ProjectManager::getInstance().getCurCoordinates(); }

    // Imports the file as the PCB import does and registers what it made.
    bool importAndRegister(const QString& path)
    {
        // The layers present before the import are noted so that the new ones can be told by
        // pointer afterwards. With two layers already there and two more made, only the last two
        // are handed to registerSource, and earlier files' layers are not claimed by this source.
        const QList<Graphics*> before = current()->getGraphics();
        facade.importModelFile(path);
        QList<Graphics*> made;
        for (Graphics* layer : current()->getGraphics())
            if (!before.contains(layer))
                made.append(layer);
        return PCBSourceService::registerSource(project(), app.getScene(), path, made);
    }

    // Gives a pointer into the project's own list, or null when no source has that name; the first
    // match wins. The pointer does not outlast a reset or reopening of the project, so look the
    // source up again after either.
    const PCBSourceRecord* sourceNamed(const QString& name)
    {
        for (const PCBSourceRecord& source : pcb().sources)
            if (source.originalFileName == name)
                return &source;
        return nullptr;
    }

    // Declared first and therefore destroyed last, after the application.
    EngineHeightsGuard heights;
    Application app{800, 600};
    // Reads app.workspaceView, so it has to stay below app.
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get());
    Coordinates* top = nullptr;
    ProjectServices services = ProjectManager::getInstance().services();
};

} // namespace

TEST_F(PcbSourceRoad, BoardFilesBecomeSourcesAndTheDrillSourceIsDrilled)
{
    using Side = PCBSourceSide;
    using Exec = PCBExecutionSide;
    using Type = PCBLayerType;
    const PCBParseStatus ready = PCBParseStatus::Ready;
    // The rows also give the import order. Both drill files are shared mechanical sources executed
    // from Top, while the outline is executed from Bottom. The empty Gerber is the one row that is
    // not ready, and it must still be registered as a source.
    const Expected expected[] = {
        {"board-top.gtl", Side::Top, Exec::Top, Type::Copper, "AutoClassified", "Gerber", ready},
        {"board.drl", Side::SharedMechanical, Exec::Top, Type::Drill, "AutoClassified", "Excellon",
         ready},
        {"board-bottom.gbl", Side::Bottom, Exec::Bottom, Type::Copper, "AutoClassified", "Gerber",
         ready},
        {"board-outline.gko", Side::SharedMechanical, Exec::Bottom, Type::Outline, "AutoClassified",
         "Gerber", ready},
        {"board-top.gts", Side::Top, Exec::Top, Type::Soldermask, "AutoClassified", "Gerber",
         ready},
        {"board-top.gto", Side::Top, Exec::Top, Type::Silkscreen, "AutoClassified", "Gerber",
         ready},
        {"board-top.gtp", Side::Top, Exec::Top, Type::Solderpaste, "AutoClassified", "Gerber",
         ready},
        {"empty.gbr", Side::Unknown, Exec::Unassigned, Type::Unknown, "NeedsReview", "Gerber",
         PCBParseStatus::Empty},
        {"nc.txt", Side::SharedMechanical, Exec::Top, Type::Drill, "AutoClassified", "Excellon",
         ready},
    };
    for (const Expected& e : expected)
        ASSERT_TRUE(importAndRegister(fixture(e.file))) << e.file;
    ASSERT_EQ(pcb().sources.size(), static_cast<int>(std::size(expected)));
    EXPECT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);

    for (const Expected& e : expected) {
        const PCBSourceRecord* s = sourceNamed(e.file);
        ASSERT_NE(s, nullptr) << e.file;
        EXPECT_EQ(s->sourceSide, e.side) << e.file;
        EXPECT_EQ(s->executionSide, e.execution) << e.file;
        EXPECT_EQ(s->layerType, e.type) << e.file;
        EXPECT_EQ(s->strMappingState, e.mapping) << e.file;
        EXPECT_EQ(s->strSourceKind, e.kind) << e.file;
        EXPECT_EQ(s->status, e.status) << e.file;
        // A ready source must have a reference that leads to layers; the empty file must have
        // neither. Checking both halves catches a reference that is set but resolves to nothing.
        EXPECT_EQ(s->objectReference.hasReference(), e.status == ready) << e.file;
        EXPECT_EQ(PCBSourceService::graphicsForReference(
                      ProjectManager::getInstance().getProjectInfo(), s->objectReference)
                      .isEmpty(),
                  e.status != ready)
            << e.file;
    }
    // Copper gives its track and pad layers.
    for (const char* copper : {"board-top.gtl", "board-bottom.gbl"}) {
        const PCBSourceRecord* s = sourceNamed(copper);
        ASSERT_EQ(s->importedLayers.size(), 2) << copper;
        EXPECT_EQ(s->importedLayers[0].role, "basic") << copper;
        EXPECT_EQ(s->importedLayers[1].role, "pad") << copper;
    }
    EXPECT_TRUE(sourceNamed("board-top.gtl")->machiningEnabled);
    EXPECT_FALSE(sourceNamed("board-top.gtp")->machiningEnabled);

    // Saved and opened again: the same part, its references to be matched.
    ProjectManager& projects = ProjectManager::getInstance();
    // The scene goes through the facade's hooks; the picture needs no view.
    projects.services().saveProjectImg = [](const QString& path, QString&) {
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::white);
        return picture.save(path, "PNG");
    };
    QTemporaryDir folder;
    const QString file = folder.filePath("board.prj");
    QString error;
    // A copy, because pcb() refers into the project that is about to be reset.
    const SchemeInfoPCB saved = pcb();
    ASSERT_TRUE(projects.saveProjectFile(file, error)) << error.toStdString();
    projects.resetProjectInfo();
    ASSERT_TRUE(projects.openProject(file, error)) << error.toStdString();
    SchemeInfoPCB expectedPart = saved;
    for (PCBSourceRecord& source : expectedPart.sources) {
        // Only references that exist come back as Unresolved. The empty file has none, so its
        // state is left as saved; the imported layers are all changed without a check.
        if (source.objectReference.hasReference())
            source.objectReference.referenceState = PCBReferenceState::Unresolved;
        for (PCBImportedLayerInfo& layer : source.importedLayers)
            layer.objectReference.referenceState = PCBReferenceState::Unresolved;
    }
    EXPECT_EQ(pcb(), expectedPart);

    // The drill source's hole outlines, drilled with a plain operation.
    const PCBSourceRecord* drill = sourceNamed("board.drl");
    ASSERT_NE(drill, nullptr);
    // The reopened reference is still Unresolved at this point, yet it must already lead to the
    // drill layers.
    const QList<Graphics*> layers = PCBSourceService::graphicsForReference(
        ProjectManager::getInstance().getProjectInfo(), drill->objectReference);
    ASSERT_FALSE(layers.isEmpty());
    // A drill layer holds one group per hole size, each hole an outline of
    // its own below it.
    std::vector<std::string> holes;
    for (const Graphics* layer : layers)
        for (const std::string& uuid : layer->getMeshesUuidList()) {
            Mesh* group = app.getScene()->getMeshById(uuid);
            ASSERT_NE(group, nullptr);
            for (const Mesh* hole : group->children)
                holes.push_back(hole->uuid);
        }
    EXPECT_EQ(holes.size(), 3u);
    Drill2DPath path;
    auto* tool = new Tool();
    tool->setToolName(QStringLiteral("Board cutter"));
    tool->setToolType(1);
    tool->setDiameter(0.8);
    // The depth of 1.6 is more than three steps of 0.5, so a hole may be reached by several
    // plunges. The check below accepts any number of them at the same pad.
    tool->setStepDown(0.5);
    path.appendTool(tool);
    path.setSelectedMeshesUuid(holes);
    path.getDepth()->setStartDepth(0.0);
    path.getDepth()->setEndDepth(1.6);
    // Zero means success. The moves must be generated before they are turned into the text read
    // from the path.
    ASSERT_EQ(facade.generate2DDrillPath(&path), 0);
    facade.SetGcodeStringToPath(&path);
    const std::string program = path.getGcodeString();
    ASSERT_FALSE(program.empty());

    // Every plunge lands on a pad, and every pad is drilled.
    const double pads[][2] = {{20.0, 15.0}, {40.0, 15.0}, {30.0, 35.0}};
    std::vector<bool> drilled(std::size(pads), false);
    for (const brenwick::test::ProgramMove& move : brenwick::test::programMoves(program)) {
        // Rapid moves and moves at or above the surface are skipped, leaving the cutting moves
        // below zero. One at X20.004 Y15 counts for the first pad; one at X20.02 Y15 is off by
        // more than 0.01 and fails.
        if (move.code == 0 || move.z >= 0.0)
            continue;
        bool onPad = false;
        for (std::size_t i = 0; i < std::size(pads); ++i)
            if (std::fabs(move.x - pads[i][0]) <= 0.01 && std::fabs(move.y - pads[i][1]) <= 0.01)
                onPad = drilled[i] = true;
        EXPECT_TRUE(onPad) << move.line;
    }
    // The loop above would also pass for a program that left a hole out, so each pad is checked
    // for at least one plunge.
    for (std::size_t i = 0; i < std::size(pads); ++i)
        EXPECT_TRUE(drilled[i]) << "X" << pads[i][0] << " Y" << pads[i][1] << "\n" << program;
}
