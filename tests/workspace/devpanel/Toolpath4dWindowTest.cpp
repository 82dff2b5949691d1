// The panel's four-axis window in headless frames over a workspace, with a
// scripted job interface: the input rule, starting a job on the selection,
// the job's lines imported through the queue, and which stages an export
// or a simulation start takes.
#include "workspace/devpanel/Toolpath4dWindow.h"
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/services/SceneTriangleMesh.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "widgets/ModalSeam.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"
#include "workspace/devpanel/Toolpath4dJobCalls.h"
#include "workspace/devpanel/Toolpath4dStages.h"
#include "workspace/devpanel/Toolpath4dWindowState.h"
#include "workspace/devpanel/TridexelWindowState.h"

#include <cmath>
#include <limits>

namespace {

// The job interface as a script: what the window asked and what it is told.
struct ScriptedJob
{
    // Handed out by value whenever the window asks, so a test changes it here and the next frame
    // sees the change.
    Path4d::GCodeJobStatus status;
    std::vector<Path4d::ToolpathLine> pendingLines;
    std::vector<Path4d::GCodeJobConfig> started;
    bool startAnswer = true;
    // Grows in step with exportedPaths: the same index in both lists is the same export.
    std::vector<std::vector<int>> exportedStages;
    std::vector<std::string> exportedPaths;
    bool exportAnswer = true;
    // Passed on with a successful export as well, so it stays empty until a test wants a refusal.
    std::string exportError;
    std::string program = "G0 X0 Y0 Z5\n";

    // The functions capture this object, so it must outlive their use. The fixture puts the
    // default calls back before the script is destroyed.
    void install()
    {
        Toolpath4dJobCalls& calls = toolpath4dJobCalls();
        calls.StartGCodeJob = [this](const Path4d::GCodeJobConfig& config) {
            // Recorded before answering, so a refused start counts too. That lets a test tell a
            // refused start from one never asked for.
            started.push_back(config);
            return startAnswer;
        };
        calls.GetGCodeJobStatus = [this] { return status; };
        // Lines are handed over once. With none waiting the answer is false and the caller's
        // vector is left as it was.
        calls.ConsumeGeneratedToolpath = [this](std::vector<Path4d::ToolpathLine>& lines) {
            if (pendingLines.empty())
                return false;
            lines = std::move(pendingLines);
            // A moved-from vector holds unspecified contents; clearing it makes sure the next poll
            // finds nothing.
            pendingLines.clear();
            return true;
        };
        calls.GetGeneratedGCode = [this](const std::string&, const std::vector<int>& stages,
                                         std::string& text, std::string& error) {
            // An empty stage list is the one case the script refuses by itself; any other list
            // gets the same program text, whatever its stages.
            if (stages.empty()) {
                error = "No visible generated toolpath is available for export.";
                return false;
            }
            text = program;
            return true;
        };
        calls.ExportGeneratedGCode = [this](const std::string& path, const std::string&,
                                            const std::vector<int>& stages, std::string& error) {
            // Path and stages are noted even when the answer is a refusal, so the lists count
            // attempts, not written files.
            exportedPaths.push_back(path);
            exportedStages.push_back(stages);
            error = exportError;
            return exportAnswer;
        };
    }
};

// The stage counts from 1, as in the tool numbers a job is started with. The start point keeps its
// default.
Path4d::ToolpathLine stageLine(int stage)
{
    Path4d::ToolpathLine l;
    l.end = glm::vec3(1.0f, 2.0f, 3.0f);
    l.toolNumber = stage;
    return l;
}

// Panel hooks, job calls, window states and project info are all global, so the fixture replaces
// them for one test and restores or resets them afterwards.
class Toolpath4dWindow : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        // File dialogs go through the modal seam, where a test supplies the answer; a real dialog
        // would block the run.
        installDeveloperPanel({&ModalSeam::getOpenFileName, &ModalSeam::getSaveFileName, {}});
        WorkspaceFixture::SetUp();
        toolpath4dWindowState() = Toolpath4dWindowState();
        // Must come before the first frame, since an open window polls the job interface as soon
        // as it is drawn.
        job.install();
        app->developerPanelVisible = true;
        toolpath4dWindowState().open = true;
        // ImGui finds a window by name only once it has been drawn, so this frame creates it and
        // the next one can resize it.
        frame();
        // Tall enough that every control is on the display.
        frame([] { ImGui::SetWindowSize("Toolpath4D", ImVec2(560.0f, 900.0f)); });
    }
    void TearDown() override
    {
        // The export test's answerer holds a reference to a local variable of the test, so it must
        // not stay installed.
        ModalSeam::setFileAnswerer({});
        toolpath4dJobCalls() = defaultToolpath4dJobCalls();
        toolpath4dWindowState() = Toolpath4dWindowState();
        tridexelWindowState() = TridexelWindowState();
        ProjectManager::getInstance().resetProjectInfo();
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    // The extra step runs inside the ImGui frame and ahead of the panel, so it may call ImGui, and
    // the panel drawn right after it already sees its changes.
    void frame(const std::function<void()>& before = {})
    {
        imgui.frame([&] {
            if (before)
                before();
            runDeveloperPanel(*app);
        });
    }
    // Needs the label in the frame drawn last. After changing the state, a test draws a frame
    // first, or the click aims at the old layout or fails.
    bool click(const std::string& label)
    {
        return imgui.click(label, [this] { runDeveloperPanel(*app); });
    }
    // Tells about the last frame, not the current state, so a state change shows here only after
    // another frame.
    bool drawn(const std::string& label)
    {
        Utility::ImGUIHelper::LabelRect r;
        return Utility::ImGUIHelper::get()->labelRect(label, r);
    }
    // Sets the mesh's own flag and the scene's selection list together, so that both describe the
    // same selection. Its two triangles share an edge: four vertices here, six corners in a job.
    Mesh* selectTriangleModel()
    {
        Utility::GeometryHelper::TriangleMesh model;
        model.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
        model.triangles = {{0, 1, 2}, {0, 1, 3}};
        Mesh* mesh = Utility::GeometryHelper::CreateTriangleMesh(model, glm::vec3(0.5f), "model");
        scene().add("Geometry", mesh);
        mesh->selected = true;
        scene().selectedMeshes.push_back(mesh);
        return mesh;
    }
    // Lines for all three stages, taken over and imported by the window.
    void importAllStages()
    {
        job.pendingLines = {stageLine(1), stageLine(2), stageLine(3)};
        frame();
        // The first frame already imports the lines. This one draws the window with the new meshes
        // in place, ready for a click.
        frame();
    }
    Toolpath4dWindowState& state() { return toolpath4dWindowState(); }
    ScriptedJob job;
    HeadlessImGui imgui{1000.0f, 1000.0f};
};

} // namespace

TEST_F(Toolpath4dWindow, InputsAreValidByTheDiameterAndAngleRule)
{
    // Comparisons with NaN are false, so a rule that only looked for bad values would let it pass;
    // the last two rows guard against that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        int finishKind;
        float rough, middle, tip, shank, angle;
        bool valid;
    };
    // Equal rough and middle diameters pass, a smaller rough one does not. Shank and angle matter
    // for the tapered kinds 2 and 3 alone, where the angle must lie strictly between 0 and 180:
    // both ends are refused. Kind 1 passes even with shank and angle 0.
    for (const Case& c : {
             Case{"defaults", 2, 3.175f, 3.175f, 0.2f, 3.175f, 30.0f, true},
             Case{"rough smaller than middle", 2, 3.0f, 3.175f, 0.2f, 3.175f, 30.0f, false},
             Case{"ball nose ignores angle and shank", 1, 3.175f, 3.175f, 0.2f, 0.0f, 0.0f, true},
             Case{"tapered tip wider than shank", 3, 3.175f, 3.175f, 4.0f, 3.175f, 30.0f, false},
             Case{"tapered angle 180", 3, 3.175f, 3.175f, 0.2f, 3.175f, 180.0f, false},
             Case{"tapered angle 0", 2, 3.175f, 3.175f, 0.2f, 3.175f, 0.0f, false},
             Case{"zero tip", 0, 3.175f, 3.175f, 0.0f, 3.175f, 30.0f, false},
             Case{"NaN rough", 0, nan, 3.175f, 0.2f, 3.175f, 30.0f, false},
             Case{"NaN angle", 2, 3.175f, 3.175f, 0.2f, 3.175f, nan, false},
         }) {
        Toolpath4dToolInputs in;
        in.finishToolKind = c.finishKind;
        in.roughToolDiameter = c.rough;
        in.middleToolDiameter = c.middle;
        in.finishTipDiameter = c.tip;
        in.finishShankDiameter = c.shank;
        in.finishIncludedAngle = c.angle;
        EXPECT_EQ(toolpath4dInputsValid(in), c.valid) << c.what;
    }

    // The window shows the buttons or the hint accordingly.
    EXPECT_TRUE(drawn("Generate rough"));
    EXPECT_TRUE(drawn("Generate all"));
    EXPECT_TRUE(drawn("Finish included angle (deg)"));
    // The second row of the table again, now through the window: the hint takes the place of the
    // buttons.
    state().roughToolDiameter = 3.0f;
    frame();
    EXPECT_FALSE(drawn("Generate all"));
    EXPECT_TRUE(drawn("Check tool diameters and tapered-tool angle."));
    // Angle and shank are asked only of tapered cutters.
    state().roughToolDiameter = 3.175f;
    state().finishToolKind = 1;
    frame();
    EXPECT_TRUE(drawn("Generate all"));
    EXPECT_FALSE(drawn("Finish included angle (deg)"));
    // A running job replaces the controls.
    job.status.running = true;
    frame();
    EXPECT_TRUE(drawn("Generating..."));
    EXPECT_FALSE(drawn("Generate all"));
    EXPECT_FALSE(drawn("Export GCode..."));
}

TEST_F(Toolpath4dWindow, GenerateWithoutASelectionGivesTheMessageAndKeepsTheJobMeshes)
{
    // Stands for the meshes of an earlier job. A click that starts nothing must not replace them,
    // since imported operations take their mesh list from here.
    state().jobMeshUuids = {"earlier"};
    ASSERT_TRUE(click("Generate all"));
    EXPECT_TRUE(job.started.empty());
    EXPECT_EQ(state().message, "Select at least one triangle model first.");
    EXPECT_TRUE(state().messageIsError);
    EXPECT_EQ(state().jobMeshUuids, std::vector<std::string>{"earlier"});
    frame();
    EXPECT_TRUE(drawn("Select at least one triangle model first."));
}

TEST_F(Toolpath4dWindow, AJobStartsOnTheSelectionAndKeepsItsCutters)
{
    Mesh* model = selectTriangleModel();
    // A leftover error, to show that a successful start clears both the text and the error flag.
    state().message = "old";
    state().messageIsError = true;
    state().middleToolKind = 1;
    state().middleToolDiameter = 2.0f;
    frame();
    ASSERT_TRUE(click("Generate middle"));
    ASSERT_EQ(job.started.size(), 1u);
    const Path4d::GCodeJobConfig& config = job.started.front();
    EXPECT_EQ(config.mode, 1);
    EXPECT_EQ(config.middleToolShape, 1);
    EXPECT_FLOAT_EQ(config.middleToolDiameter, 2.0f);
    // The finish kind was not touched, so its default goes along even though only the middle stage
    // is asked for.
    EXPECT_EQ(config.finishToolShape, 2);
    EXPECT_EQ(config.vertices.size(), 6u); // three corners per triangle
    // These numbers come back as the lines' tool numbers, from which the import tells the stages
    // apart.
    EXPECT_EQ(config.toolNumbers, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(state().jobMeshUuids, std::vector<std::string>{model->uuid});
    EXPECT_TRUE(state().message.empty());
    EXPECT_FALSE(state().messageIsError);
    EXPECT_FLOAT_EQ(state().jobTools.middleToolDiameter, 2.0f);

    // Inputs changed afterwards, or a start the job refuses, leave the
    // job's cutters alone.
    state().middleToolDiameter = 1.0f;
    // The refused start is still asked for, hence two entries in the script, but the cutters stay
    // at 2.0 instead of 1.0 and the message is not cleared.
    job.startAnswer = false;
    state().message = "kept";
    ASSERT_TRUE(click("Generate middle"));
    EXPECT_EQ(job.started.size(), 2u);
    EXPECT_FLOAT_EQ(state().jobTools.middleToolDiameter, 2.0f);
    EXPECT_EQ(state().message, "kept");
}

TEST_F(Toolpath4dWindow, LinesAreImportedOnlyWhileTheWindowIsOpen)
{
    state().open = false;
    job.pendingLines = {stageLine(1)};
    frame();
    frame();
    // A closed window does not poll, so the lines wait in the job interface and are not lost; the
    // first frame after opening takes them.
    EXPECT_EQ(job.pendingLines.size(), 1u);
    EXPECT_TRUE(state().stageMeshIds[0].empty());

    state().open = true;
    frame();
    EXPECT_TRUE(job.pendingLines.empty());
    ASSERT_FALSE(state().stageMeshIds[0].empty());
    Mesh* rough = scene().getMeshById(state().stageMeshIds[0]);
    ASSERT_NE(rough, nullptr);
    EXPECT_EQ(rough->name, "Toolpath4D Rough");

    // The check box hides the stage's mesh in a queued action.
    ASSERT_TRUE(click("Show Rough"));
    EXPECT_FALSE(state().stageVisible[0]);
    EXPECT_FALSE(rough->visible);
}

TEST_F(Toolpath4dWindow, ExportTakesOnlyVisibleStagesWithAMeshAndAProgram)
{
    importAllStages();
    job.status.hasRough = true;
    job.status.hasMiddle = true;
    job.status.hasFinish = false; // no program
    state().stageVisible[0] = true;
    // Middle's mesh deleted from the scene.
    Mesh* middle = scene().getMeshById(state().stageMeshIds[1]);
    ASSERT_NE(middle, nullptr);
    // The window state still holds the id of the deleted mesh, so the window has to look it up
    // anew and cope with finding nothing. Once removed, the mesh is the test's to delete.
    scene().remove(middle);
    delete middle;
    frame();
    // A stage needs a ticked box, a mesh in the scene and a program. Rough has the three, middle
    // lacks the mesh and finish the program. The result holds stage numbers from 1, so rough is 1,
    // not 0.
    EXPECT_EQ(visibleToolpath4dStages(*app, job.status), std::vector<int>{1});

    std::vector<ModalSeam::FileDialogRecord> asked;
    ModalSeam::setFileAnswerer([&](const ModalSeam::FileDialogRecord& record) {
        asked.push_back(record);
        return QStringList{"/tmp/toolpath4d-out.nc"};
    });
    ASSERT_TRUE(click("Export GCode..."));
    // Scheduled behind the frame: no dialog yet, the button gone meanwhile.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(state().exportPending);
    frame();
    EXPECT_FALSE(drawn("Export GCode..."));
    // The dialog step runs outside the ImGui frames, so the test waits by pumping and not by
    // drawing.
    ASSERT_TRUE(
        testwait::pumpUntil("the export dialog step", [&] { return !state().exportPending; }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ModalSeam::FileDialogKind::SaveFile);
    EXPECT_EQ(asked[0].caption, "Export Toolpath4D GCode");
    EXPECT_TRUE(asked[0].directory.endsWith("/toolpath4d.nc"));
    EXPECT_EQ(asked[0].filter, "GCode files (*.nc *.gcode);;All files (*)");
    ASSERT_EQ(job.exportedStages.size(), 1u);
    EXPECT_EQ(job.exportedStages[0], std::vector<int>{1});
    EXPECT_EQ(state().message, "Exported: /tmp/toolpath4d-out.nc");
    EXPECT_FALSE(state().messageIsError);

    // Refused by the job interface.
    job.exportAnswer = false;
    job.exportError = "Unable to open the selected export file.";
    // The button was missing from the last frame drawn, while the export was pending, so it must
    // be drawn again before it can be clicked.
    frame();
    ASSERT_TRUE(click("Export GCode..."));
    ASSERT_TRUE(
        testwait::pumpUntil("the export dialog step", [&] { return !state().exportPending; }));
    EXPECT_EQ(state().message, "Export failed: Unable to open the selected export file.");
    EXPECT_TRUE(state().messageIsError);

    // Cancelled: nothing written, the message stays.
    ModalSeam::setFileAnswerer([](const ModalSeam::FileDialogRecord&) { return QStringList(); });
    frame();
    ASSERT_TRUE(click("Export GCode..."));
    ASSERT_TRUE(
        testwait::pumpUntil("the export dialog step", [&] { return !state().exportPending; }));
    // The two entries are the successful and the refused export; the cancelled one never reached
    // the job interface.
    EXPECT_EQ(job.exportedStages.size(), 2u);
    EXPECT_EQ(state().message, "Export failed: Unable to open the selected export file.");

    // The rough stage hidden too: nothing is left to export.
    ASSERT_TRUE(click("Show Rough"));
    frame();
    ASSERT_TRUE(click("Export GCode..."));
    // With no stage left the click is answered at once, and no dialog step is scheduled.
    EXPECT_FALSE(state().exportPending);
    EXPECT_EQ(state().message, "No visible generated toolpath is available for export.");
    EXPECT_TRUE(state().messageIsError);
    EXPECT_FALSE(drawn("TriDexel simulation"));
}

TEST_F(Toolpath4dWindow, TheSimulationStartLoadsTheStagesAndHidesTheJob)
{
    Mesh* model = selectTriangleModel();
    // Makes the selected model the job's mesh; the start of the simulation is later expected to
    // hide it.
    ASSERT_TRUE(click("Generate all"));
    importAllStages();
    job.status.hasRough = job.status.hasMiddle = job.status.hasFinish = true;
    frame();
    // Set inside the frame, just before the panel draws its slider, so the same frame already
    // pulls 5.0 back to the upper limit, 2.0.
    frame([] { tridexelWindowState().cellSize = 5.0f; });
    // The slider holds the cell in range.
    EXPECT_FLOAT_EQ(tridexelWindowState().cellSize, 2.0f);
    tridexelWindowState().cellSize = 0.8f;
    frame();
    ASSERT_TRUE(click("TriDexel simulation"));

    TridexelWindowState& sim = tridexelWindowState();
    ASSERT_NE(sim.simulation, nullptr);
    EXPECT_TRUE(sim.windowOpen);
    EXPECT_EQ(sim.gcodeText, job.program);
    EXPECT_FLOAT_EQ(sim.appliedCellSize, 0.8f);
    EXPECT_EQ(sim.lastCutterMove, -1);
    EXPECT_FALSE(model->visible);
    // The stage meshes are hidden, not removed: they can still be looked up by id and shown again.
    for (int stage = 0; stage < 3; ++stage) {
        EXPECT_FALSE(state().stageVisible[stage]) << stage;
        EXPECT_FALSE(scene().getMeshById(state().stageMeshIds[stage])->visible) << stage;
    }

    // Without a program the start only says why.
    startToolpath4dTridexel(*app, {}, 0.8f);
    // An empty stage list gets the script's refusal, and the window puts its own prefix before
    // that text.
    EXPECT_EQ(state().message, "TriDexel: No visible generated toolpath is available for export.");
    EXPECT_TRUE(state().messageIsError);
}

TEST_F(Toolpath4dWindow, StageBoxesFollowTheOperationsShowState)
{
    // Operations are made only where a coordinate system exists, and this test needs them next to
    // the meshes.
    ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    auto* system = new Coordinates();
    system->setUuid("U");
    info.lstCoordinate.insert(info.emCurMachiningAngle, system);
    importAllStages();
    Paths* middle = findToolpath4dPath(system, 1);
    ASSERT_NE(middle, nullptr);

    // Hidden in the operation list: the box follows in the next frame.
    middle->setShowState(false);
    // The operation was changed behind the window's back, so the box is expected to catch up only
    // when the window is drawn again.
    frame();
    EXPECT_FALSE(state().stageVisible[1]);
    // The rough box stays ticked, so the state is followed stage by stage.
    EXPECT_TRUE(state().stageVisible[0]);
    // The box hides the operation and the mesh in turn.
    ASSERT_TRUE(click("Show Finish"));
    EXPECT_FALSE(findToolpath4dPath(system, 2)->getShowState());
    EXPECT_FALSE(scene().getMeshById(state().stageMeshIds[2])->visible);
}
