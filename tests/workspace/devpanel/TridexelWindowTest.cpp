// The panel's tri-dexel window in headless frames over a workspace: what it
// shows before any simulation, the cell slider (a reload only once the drag
// ends), and the stock and cutter meshes its queued actions keep in the
// scene.
#include "workspace/devpanel/TridexelWindow.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "simulation/MillingTridexel.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"
#include "workspace/devpanel/TridexelWindowState.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

class TridexelWindow : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel();
        WorkspaceFixture::SetUp();
        tridexelWindowState() = TridexelWindowState();
        app->developerPanelVisible = true;
        tridexelWindowState().windowOpen = true;
        frame();
    }
    void TearDown() override
    {
        tridexelWindowState() = TridexelWindowState();
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    void frame(float x = -1.0f, float y = -1.0f, bool down = false)
    {
        imgui.frame([this] { runDeveloperPanel(*app); }, x, y, down);
    }
    bool rect(const std::string& label, Utility::ImGUIHelper::LabelRect& r)
    {
        return Utility::ImGUIHelper::get()->labelRect(label, r);
    }
    bool drawn(const std::string& label)
    {
        Utility::ImGUIHelper::LabelRect r;
        return rect(label, r);
    }
    Mesh* cutter()
    {
        const std::string& id = tridexelWindowState().cutterMeshId;
        return id.empty() ? nullptr : scene().getMeshById(id);
    }
    static tridexel::MillingTridexel::Status tool(bool ball, std::uint64_t move)
    {
        tridexel::MillingTridexel::Status s;
        s.toolValid = true;
        s.toolNumber = 4;
        s.toolDiameter = 6.0f;
        s.fluteLength = 20.0f;
        s.toolRoundTip = ball;
        s.currentMove = move;
        s.toolPosition = glm::vec3(1.0f, 2.0f, 3.0f);
        return s;
    }
    TridexelWindowState& state() { return tridexelWindowState(); }
    HeadlessImGui imgui{1000.0f, 700.0f};
};

} // namespace

TEST_F(TridexelWindow, WithoutASimulationItShowsTheIdleStatusAndNoControls)
{
    EXPECT_TRUE(drawn("Status: Ready"));
    EXPECT_TRUE(drawn("Move: 0 / 0"));
    EXPECT_TRUE(drawn("Cell size (mm)"));
    EXPECT_FALSE(drawn("Play"));
    EXPECT_FALSE(drawn("Progress"));
    EXPECT_FALSE(drawn("Increase cell size if the grid is too large."));
    EXPECT_EQ(Utility::ImGUIHelper::get()->pendingCount(), 0u);
    // Closed, it draws nothing.
    state().windowOpen = false;
    frame();
    EXPECT_FALSE(drawn("Move: 0 / 0"));
}

TEST_F(TridexelWindow, TheCellSliderReloadsOnlyWhenTheDragEnds)
{
    state().simulation = std::make_unique<tridexel::MillingTridexel>();
    state().gcodeText = "G0 X0 Y0 Z5\n";
    Utility::ImGUIHelper::LabelRect r;
    ASSERT_TRUE(rect("Cell size (mm)", r));
    // Press on the slider, drag beyond its right end and hold.
    frame(r.x0 + 5.0f, r.centreY(), false);
    frame(r.x0 + 5.0f, r.centreY(), true);
    frame(r.x1 + 400.0f, r.centreY(), true);
    frame(r.x1 + 400.0f, r.centreY(), true);
    EXPECT_FLOAT_EQ(state().cellSize, 2.0f);
    EXPECT_FLOAT_EQ(state().appliedCellSize, 0.6f);
    // Let go: one reload with the new cell.
    state().lastCutterMove = 12;
    frame(r.x1 + 400.0f, r.centreY(), false);
    EXPECT_FLOAT_EQ(state().appliedCellSize, 2.0f);
    EXPECT_EQ(state().lastCutterMove, -1);
    // The simulation took the program: it no longer stands idle.
    EXPECT_NE(state().simulation->status().message, "Ready");
}

TEST_F(TridexelWindow, AStockSurfaceReplacesTheOldMeshThroughTheDisplayTransform)
{
    state().displayTransform = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f));
    state().showStock = false;
    tridexel::SurfaceMesh surface;
    surface.vertices = {{{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}}};
    surface.indices = {0, 1, 2};
    replaceTridexelStockMesh(*app, surface);
    Mesh* stock = scene().getMeshById(state().stockMeshId);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->name, "TriDexel milling stock");
    EXPECT_FALSE(stock->visible); // added hidden
    ASSERT_NE(stock->geometry, nullptr);
    EXPECT_FLOAT_EQ(stock->geometry->position.data[1].x, 11.0f);

    // Without indices the old mesh goes and none comes.
    const std::string old = state().stockMeshId;
    surface.indices.clear();
    replaceTridexelStockMesh(*app, surface);
    EXPECT_EQ(scene().getMeshById(old), nullptr);
    EXPECT_TRUE(state().stockMeshId.empty());
}

TEST_F(TridexelWindow, TheCutterIsRebuiltOnlyWhenTheToolChanges)
{
    updateTridexelCutterMesh(*app, tool(false, 1));
    ASSERT_NE(cutter(), nullptr);
    const std::string flat = state().cutterMeshId;
    EXPECT_EQ(cutter()->name, "TriDexel G-code cutter");
    EXPECT_TRUE(cutter()->visible);

    // The next move with the same tool only moves it.
    tridexel::MillingTridexel::Status next = tool(false, 2);
    next.toolPosition = glm::vec3(5.0f, 0.0f, 0.0f);
    updateTridexelCutterMesh(*app, next);
    EXPECT_EQ(state().cutterMeshId, flat);
    EXPECT_FLOAT_EQ(cutter()->worldMatrix[3].x, 5.0f);

    // Flat to ball nose, same id, diameter and length: a new mesh.
    updateTridexelCutterMesh(*app, tool(true, 3));
    EXPECT_NE(state().cutterMeshId, flat);
    EXPECT_EQ(scene().getMeshById(flat), nullptr);
    EXPECT_TRUE(state().lastCutterBall);

    // No valid tool: hidden, kept.
    const std::string ball = state().cutterMeshId;
    updateTridexelCutterMesh(*app, tridexel::MillingTridexel::Status());
    ASSERT_NE(cutter(), nullptr);
    EXPECT_FALSE(cutter()->visible);
    updateTridexelCutterMesh(*app, tool(true, 4));
    EXPECT_EQ(state().cutterMeshId, ball);
    EXPECT_TRUE(cutter()->visible);
}

TEST_F(TridexelWindow, AZeroOrientationLeavesTheCutterUnrotated)
{
    const glm::mat4 display = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 7.0f));
    tridexel::MillingTridexel::Status s = tool(false, 0);
    s.toolOrientation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    const glm::mat4 pose = tridexelCutterPose(display, s);
    const glm::mat4 expected = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, 10.0f));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_FLOAT_EQ(pose[c][r], expected[c][r]) << c << "," << r;
    // A quaternion of any length counts by its direction only.
    s.toolOrientation = glm::quat(2.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(tridexelCutterPose(display, s)[0][0], 1.0f);
}

TEST_F(TridexelWindow, PrimitivesAppendWithOffsetAndShiftedIndices)
{
    Utility::PositionIndices a;
    a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    a.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    a.indices = {0, 1, 2};
    CutterPrimitives all;
    appendCutterPrimitive(all, a, glm::vec3(0.0f));
    appendCutterPrimitive(all, a, glm::vec3(0.0f, 0.0f, 2.0f));
    ASSERT_EQ(all.positions.size(), 6u);
    EXPECT_FLOAT_EQ(all.positions[4].z, 2.0f);
    EXPECT_EQ(all.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(all.normals.size(), 6u);
}

TEST_F(TridexelWindow, TheFrameQueuesCutterUpdatesOnlyForANewMoveOrTool)
{
    // The window's decision runs every frame; without a simulation and a
    // cutter nothing is queued.
    state().windowOpen = false;
    frame();
    EXPECT_EQ(Utility::ImGUIHelper::get()->pendingCount(), 0u);
    // A cutter in the scene and an invalid tool: one update hides it.
    updateTridexelCutterMesh(*app, tool(false, 1));
    ASSERT_NE(cutter(), nullptr);
    state().lastCutterMove = 1;
    frame();
    EXPECT_FALSE(cutter()->visible);
    EXPECT_EQ(state().lastCutterMove, -1);
}
