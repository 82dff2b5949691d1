/*
 * Calls the camera and project callbacks that the workspace installed in its preview, and checks
 * that a copy of them still reads current data: project facts changed after the copy, and the
 * camera's absence once the workspace is gone.
 */
#include "tests/render/WorkspaceFixture.h"

#include "project/ProjectInfo.h"
#include "simulation/preview/MillingTridexelPreviewState.h"

#include <QByteArray>

using WorkspacePreview = WorkspaceFixture;

// The machining preview reads the camera of the workspace that exists and
// the open project's facts through what the workspace installed.
TEST_F(WorkspacePreview, PreviewReadsTheWorkspaceCameraAndTheOpenProject)
{
    ASSERT_NE(app->dexelVisualizer, nullptr);
    const cutsim::PreviewContext context = app->dexelVisualizer->Preview()->state().context;
    ASSERT_TRUE(context.camera);
    ASSERT_TRUE(context.project);
    EXPECT_EQ(context.camera(), app->camera.get());

    ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    const ProjectInfo saved = info;
    info.b4DType = true;
    info.emCurMachiningAngle = 1;
    info.stStockInfo.StockShape = RoundBar;
    info.stStockInfo.material.picture = QByteArray("pic\0ture", 8);
    const cutsim::PreviewProjectFacts facts = context.project();
    // The project info is shared beyond this test, so it is put back before the checks, and facts
    // must be read first.
    info = saved;
    EXPECT_TRUE(facts.fourAxis);
    EXPECT_EQ(facts.machiningSide, 1);
    EXPECT_EQ(facts.stockShape, 0);
    EXPECT_EQ(facts.materialPicture, std::string("pic\0ture", 8));

    app.reset();
    EXPECT_EQ(context.camera(), nullptr) << "no workspace, no camera";
}
