// The four-axis window over the real job interface, in headless frames: a
// selected bar, "Generate rough" clicked, the job's lines imported once it
// has ended, then the simulation started on the rough stage. The tri-dexel
// window keeps the scene in step: the simulated stock and, once the
// program has a tool, its cutter.
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "simulation/MillingTridexel.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/support/SteppedShaft.h"
#include "tests/support/WaitFor.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"
#include "workspace/devpanel/Toolpath4dWindowState.h"
#include "workspace/devpanel/TridexelWindowState.h"

#include <glm/geometric.hpp>

namespace {

class Toolpath4dJobRoad : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel();
        WorkspaceFixture::SetUp();
        toolpath4dWindowState() = Toolpath4dWindowState();
        tridexelWindowState() = TridexelWindowState();
        app->developerPanelVisible = true;
        toolpath4dWindowState().open = true;
        frame();
        frame([] {
            ImGui::SetWindowSize("Toolpath4D", ImVec2(560.0f, 900.0f));
            ImGui::SetWindowPos("TriDexel Simulation", ImVec2(620.0f, 60.0f));
        });
    }
    void TearDown() override
    {
        // A running job would outlive the test's scene.
        EXPECT_TRUE(testwait::pollUntil(
            "no job running", [] { return !FourAxisPipeline::GetGCodeJobStatus().running; }));
        toolpath4dWindowState() = Toolpath4dWindowState();
        tridexelWindowState() = TridexelWindowState();
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    void frame(const std::function<void()>& before = {})
    {
        imgui.frame([&] {
            if (before)
                before();
            runDeveloperPanel(*app);
        });
    }
    // Frames until `done` holds, as the view paints while the user waits.
    testing::AssertionResult framesUntil(const std::string& what, const std::function<bool()>& done)
    {
        return testwait::pollUntil(what, [&] {
            frame();
            return done();
        });
    }
    Mesh* named(const std::string& uuid)
    {
        return uuid.empty() ? nullptr : scene().getMeshById(uuid);
    }
    HeadlessImGui imgui{1300.0f, 1000.0f};
};

} // namespace

TEST_F(Toolpath4dJobRoad, ABarIsRoughedImportedAndSimulated)
{
    brenwick::test::ShaftShape shape;
    shape.sections = {{10.0f, 5.0f}};
    shape.facets = 48;
    Mesh* bar = brenwick::test::steppedShaftMesh(shape);
    scene().add("Geometry", bar);
    scene().selectMesh(bar, true);
    Toolpath4dWindowState& state = toolpath4dWindowState();
    state.finishToolKind = 1;
    state.finishTipDiameter = 2.0f;
    frame();

    ASSERT_TRUE(imgui.click("Generate rough", [this] { runDeveloperPanel(*app); }));
    EXPECT_EQ(state.jobMeshUuids, std::vector<std::string>{bar->uuid});
    ASSERT_TRUE(
        framesUntil("the rough stage imported", [&] { return named(state.stageMeshIds[0]); }));
    const Path4d::GCodeJobStatus status = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_TRUE(status.succeeded) << status.status;
    EXPECT_TRUE(status.hasRough);
    EXPECT_GT(named(state.stageMeshIds[0])->geometry->position.data.size(), 0u);

    frame();
    ASSERT_TRUE(imgui.click("TriDexel simulation", [this] { runDeveloperPanel(*app); }))
        << state.message;
    TridexelWindowState& sim = tridexelWindowState();
    ASSERT_NE(sim.simulation, nullptr);
    EXPECT_FALSE(bar->visible);
    ASSERT_TRUE(framesUntil("the simulation ready or failed", [&] {
        const auto s = sim.simulation->status();
        return s.ready || s.failed;
    }));
    ASSERT_TRUE(sim.simulation->status().ready) << sim.simulation->status().message;
    ASSERT_TRUE(framesUntil("the simulated stock in the scene",
                            [&] { return named(sim.stockMeshId) != nullptr; }));
    EXPECT_EQ(named(sim.stockMeshId)->name, "TriDexel milling stock");

    // Played to the end: the cutter follows the tool.
    ASSERT_TRUE(imgui.click("Play", [this] { runDeveloperPanel(*app); }));
    ASSERT_TRUE(framesUntil("the program played", [&] {
        const auto s = sim.simulation->status();
        return !s.playing && s.currentMove == s.totalMoves && s.totalMoves > 0;
    }));
    frame();
    frame();
    const tridexel::MillingTridexel::Status end = sim.simulation->status();
    ASSERT_TRUE(end.toolValid);
    Mesh* cutter = named(sim.cutterMeshId);
    ASSERT_NE(cutter, nullptr);
    EXPECT_EQ(cutter->name, "TriDexel G-code cutter");
    EXPECT_TRUE(cutter->visible);
    // At the simulated tool tip, in scene coordinates.
    cutter->syncTransform();
    const glm::vec3 tip(end.stockTransform * glm::vec4(end.toolPosition, 1.0f));
    const glm::vec3 at(cutter->worldMatrix[3]);
    EXPECT_NEAR(glm::distance(at, tip), 0.0f, 1e-3f);
}
