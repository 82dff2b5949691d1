// A four-axis job's lines into the scene and the project: stage meshes and
// operations, reuse by stage id, the cutters the job ran with, visibility,
// and what is left alone without a coordinate system.
#include "workspace/devpanel/Toolpath4dImport.h"
#include "model/Coordinates.h"
#include "model/RotationVReliefPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/render/WorkspaceFixture.h"
#include "workspace/devpanel/Toolpath4dStages.h"
#include "workspace/devpanel/Toolpath4dWindowState.h"

#include <QSignalSpy>

namespace {

// The stage travels in toolNumber and counts from 1, so line(1, 0) belongs to stage index 0 and
// line(3, 5) to index 2. The numbers 0 and 4 lie just outside that range and serve as lines of no
// stage. A different x keeps two lines of one stage from coinciding.
Path4d::ToolpathLine line(int stage, float x)
{
    Path4d::ToolpathLine l;
    l.start = glm::vec3(x, 0, 0);
    l.end = glm::vec3(x + 1, 2, 3);
    l.color = glm::vec3(0, 0, 1);
    l.toolNumber = stage;
    return l;
}

// The window state and the project info are reached through global accessors and outlive a single
// test, so both are reset before and after one. Without that, mesh ids or operations of an earlier
// test would show up in the next.
class Toolpath4dImport : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        toolpath4dWindowState() = Toolpath4dWindowState();
        ProjectManager::getInstance().resetProjectInfo();
        // Cleared last, so that a changed flag seen by a test was raised by the import and not by
        // the setup.
        ProjectManager::getInstance().setIsProjectChanged(false);
    }
    void TearDown() override
    {
        toolpath4dWindowState() = Toolpath4dWindowState();
        ProjectManager::getInstance().resetProjectInfo();
        WorkspaceFixture::TearDown();
    }
    // Files the system under the current machining angle, so that it is the one the import works
    // on. The project info holds the pointer from here on; tests borrow it and do not delete it.
    Coordinates* addSystem(const std::string& uuid, int id)
    {
        ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
        auto* system = new Coordinates();
        system->setUuid(uuid);
        system->setId(id);
        info.lstCoordinate.insert(info.emCurMachiningAngle, system);
        return system;
    }
    // Goes through the id stored now, so after another import it yields the new mesh. An empty id
    // means the stage has no mesh and gives null without asking the scene.
    Mesh* stageMesh(int stage)
    {
        const std::string& id = toolpath4dWindowState().stageMeshIds[stage];
        return id.empty() ? nullptr : scene().getMeshById(id);
    }
    // Null when the stage has no operation, and also when the operation is of another type, so one
    // null check in a test covers both.
    static RotationVReliefPath* operation(Coordinates* system, int stage)
    {
        return dynamic_cast<RotationVReliefPath*>(findToolpath4dPath(system, stage));
    }
};

} // namespace

// An id joins a fixed prefix, the system's uuid and the stage's name. A system without a uuid
// falls back to its number, here 7. Stage indexes run from 0 to 2, so 3 yields an empty id.
TEST_F(Toolpath4dImport, StageIdsUseTheUuidOrTheId)
{
    Coordinates withUuid, withoutUuid;
    withUuid.setUuid("U");
    withoutUuid.setId(7);
    EXPECT_EQ(toolpath4dPathId(&withUuid, 1), "toolpath4d:U:Middle");
    EXPECT_EQ(toolpath4dPathId(&withoutUuid, 0), "toolpath4d:7:Rough");
    EXPECT_EQ(toolpath4dPathId(&withoutUuid, 3), "");
    EXPECT_EQ(findToolpath4dPath(nullptr, 0), nullptr);
}

// Five lines come in: two for rough, one for finish, and two whose numbers, 0 and 4, name no
// stage. Middle gets none and must stay without a mesh.
TEST_F(Toolpath4dImport, EachStageWithLinesGetsAMeshAndAnOperation)
{
    Coordinates* system = addSystem("U", 1);
    toolpath4dWindowState().jobMeshUuids = {"m1", "m2"};
    // A spy records only what is emitted after its construction, so it has to exist before the
    // import runs.
    QSignalSpy listed(&ProjectManager::getInstance(), &ProjectManager::sigPathListChanged);
    importToolpath4dLines(*app, {line(1, 0), line(3, 5), line(1, 1), line(0, 9), line(4, 9)});

    ASSERT_NE(stageMesh(0), nullptr);
    EXPECT_EQ(stageMesh(0)->name, "Toolpath4D Rough");
    EXPECT_EQ(stageMesh(1), nullptr);
    ASSERT_NE(stageMesh(2), nullptr);
    // Two operations for three usable lines: they are made per stage, not per line.
    ASSERT_EQ(system->getPath().size(), 2);
    RotationVReliefPath* rough = operation(system, 0);
    ASSERT_NE(rough, nullptr);
    EXPECT_EQ(rough->getType(), PathType::Rotation4D);
    EXPECT_EQ(rough->getPathName(), "Toolpath4D Rough");
    EXPECT_EQ(rough->getPathState(), PathState::Success);
    EXPECT_EQ(rough->getSelectedMeshesUuid(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(rough->getSelectObjCount(), 2);
    // The operation refers to its mesh by id, as a list under key 0, and that id must match the
    // one in the window state.
    EXPECT_EQ(rough->getMapGcodeMeshesUuid(),
              (Paths::GcodeMeshesUuidMap{{0, {toolpath4dWindowState().stageMeshIds[0]}}}));
    EXPECT_EQ(rough->getListFinishing(), QList<bool>{false});
    EXPECT_EQ(operation(system, 2)->getListFinishing(), QList<bool>{true});
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    // The list is announced once for the whole import, although two operations were added.
    EXPECT_EQ(listed.count(), 1);
}

// Nothing is added here, yet the import still raises the changed flag and announces the path list
// once. Both happen whether or not a line found its stage.
TEST_F(Toolpath4dImport, LinesOfNoStageStillMarkTheProjectChanged)
{
    Coordinates* system = addSystem("U", 1);
    QSignalSpy listed(&ProjectManager::getInstance(), &ProjectManager::sigPathListChanged);
    importToolpath4dLines(*app, {line(0, 0), line(4, 1)});
    for (int stage = 0; stage < 3; ++stage)
        EXPECT_TRUE(toolpath4dWindowState().stageMeshIds[stage].empty());
    EXPECT_TRUE(system->getPath().isEmpty());
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    EXPECT_EQ(listed.count(), 1);
}

// No system is added, so there is nothing to hang an operation on. The meshes must not depend on
// that, and the import must not create a system of its own.
TEST_F(Toolpath4dImport, WithoutACoordinateSystemOnlyMeshesAreMade)
{
    importToolpath4dLines(*app, {line(1, 0), line(2, 1), line(3, 2)});
    for (int stage = 0; stage < 3; ++stage) {
        ASSERT_NE(stageMesh(stage), nullptr) << stage;
        EXPECT_EQ(stageMesh(stage)->kind, 4);
    }
    EXPECT_EQ(ProjectManager::getInstance().getCurCoordinates(), nullptr);
}

// Operations are found again by stage id. What the import owns, such as the name, cutter and mesh,
// is written anew, while a setting edited since creation, here the allowance, survives.
TEST_F(Toolpath4dImport, ASecondImportReusesTheOperationsAndKeepsTheirCreationSettings)
{
    Coordinates* system = addSystem("U", 1);
    importToolpath4dLines(*app, {line(1, 0), line(2, 1), line(3, 2)});
    RotationVReliefPath* middle = operation(system, 1);
    ASSERT_NE(middle, nullptr);
    middle->setMachiningAllowance({1.5});
    middle->setPathName("renamed");
    // Copies of the ids, because the next import overwrites the middle entry in the window state.
    const std::string firstMesh = toolpath4dWindowState().stageMeshIds[1];
    const std::string roughMesh = toolpath4dWindowState().stageMeshIds[0];
    ProjectManager::getInstance().setIsProjectChanged(false);

    importToolpath4dLines(*app, {line(2, 7)});
    EXPECT_EQ(system->getPath().size(), 3);
    // The same object, not an equal one: pointers held elsewhere stay valid across an import.
    EXPECT_EQ(operation(system, 1), middle);
    EXPECT_EQ(middle->getMachiningAllowance(), QList<double>{1.5});
    EXPECT_EQ(middle->getPathName(), "Toolpath4D Middle");
    // Still one cutter after two imports, so the list is replaced and not appended to.
    ASSERT_EQ(middle->getTools().size(), 1);
    // The old middle mesh is gone, the rough one stays.
    EXPECT_EQ(scene().getMeshById(firstMesh), nullptr);
    EXPECT_NE(toolpath4dWindowState().stageMeshIds[1], firstMesh);
    EXPECT_NE(stageMesh(1), nullptr);
    EXPECT_EQ(toolpath4dWindowState().stageMeshIds[0], roughMesh);
    EXPECT_NE(scene().getMeshById(roughMesh), nullptr);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
}

TEST_F(Toolpath4dImport, FinishCuttersFollowTheirKind)
{
    Toolpath4dToolInputs inputs;
    inputs.finishTipDiameter = 0.4f;
    inputs.finishShankDiameter = 6.0f;
    inputs.finishIncludedAngle = 20.0f;
    // The kind is the input; the other members are what the finished tool must report.
    struct Case
    {
        int kind;
        int type;
        double diameter;
        double corner;
        double angle;
    };
    // Tapered kinds 2 and 3 report the shank, 6.0, as diameter and keep the angle; kinds 0 and 1
    // report the tip, 0.4, and angle 0. The corner radius is half the tip, 0.4 / 2 = 0.2, for
    // kinds 1 and 2, and 0 for the others.
    for (const Case& c : {Case{2, 7, 6.0, 0.2, 20.0}, Case{0, 1, 0.4, 0.0, 0.0},
                          Case{1, 0, 0.4, 0.2, 0.0}, Case{3, 3, 6.0, 0.0, 20.0}}) {
        SCOPED_TRACE(c.kind);
        inputs.finishToolKind = c.kind;
        std::unique_ptr<Tool> tool(makeToolpath4dTool(2, inputs));
        // Tool numbers are the stage index plus one, the same numbering the lines use.
        EXPECT_EQ(tool->getToolNumber(), 3);
        EXPECT_EQ(tool->getToolType(), c.type);
        // The inputs are floats and the tool answers in doubles, so 0.4f arrives as about
        // 0.400000006 and an exact comparison would fail.
        EXPECT_NEAR(tool->getDiameter(), c.diameter, 1e-6);
        EXPECT_NEAR(tool->getTipDiameter(), 0.4, 1e-6);
        EXPECT_NEAR(tool->getCornerRadius(), c.corner, 1e-6);
        EXPECT_NEAR(tool->getAngle(), c.angle, 1e-6);
    }
    // A ball nose on the rough stage is never tapered.
    inputs.roughToolKind = 1;
    inputs.roughToolDiameter = 4.0f;
    std::unique_ptr<Tool> rough(makeToolpath4dTool(0, inputs));
    EXPECT_EQ(rough->getToolType(), 0);
    EXPECT_NEAR(rough->getCornerRadius(), 2.0, 1e-6);
    EXPECT_NEAR(rough->getStepDown(), 2.0, 1e-6);
}

TEST_F(Toolpath4dImport, ToolsAreThoseTheJobRanWithNotTheInputsAtImport)
{
    Coordinates* system = addSystem("U", 1);
    Toolpath4dWindowState& state = toolpath4dWindowState();
    state.finishToolKind = 2;
    state.finishTipDiameter = 0.5f;
    // No job runs in this test, so the copy a start would make is made by hand. The edits below
    // must not reach it.
    state.jobTools = state.toolInputs();
    // Changed while the job ran.
    state.finishToolKind = 0;
    state.finishTipDiameter = 0.9f;
    importToolpath4dLines(*app, {line(3, 0)});
    RotationVReliefPath* finish = operation(system, 2);
    ASSERT_NE(finish, nullptr);
    ASSERT_EQ(finish->getTools().size(), 1);
    // Type 7 belongs to finish kind 2, the copied one; the later kind 0 would have given type 1.
    EXPECT_EQ(finish->getTools()[0]->getToolType(), 7);
    EXPECT_NEAR(finish->getTools()[0]->getTipDiameter(), 0.5, 1e-6);
}

// A stage's box is honoured at import and can be switched later. In both cases the mesh and the
// operation must agree.
TEST_F(Toolpath4dImport, HiddenStagesAndSwitchingVisibility)
{
    Coordinates* system = addSystem("U", 1);
    toolpath4dWindowState().stageVisible[0] = false;
    importToolpath4dLines(*app, {line(1, 0), line(2, 1)});
    EXPECT_FALSE(stageMesh(0)->visible);
    EXPECT_FALSE(operation(system, 0)->getShowState());
    EXPECT_TRUE(stageMesh(1)->visible);

    setToolpath4dStageVisible(*app, 0, true);
    EXPECT_TRUE(stageMesh(0)->visible);
    EXPECT_TRUE(operation(system, 0)->getShowState());
    setToolpath4dStageVisible(*app, 1, false);
    EXPECT_FALSE(stageMesh(1)->visible);
    EXPECT_FALSE(operation(system, 1)->getShowState());
    setToolpath4dStageVisible(*app, 5, false); // no such stage: nothing happens
}
