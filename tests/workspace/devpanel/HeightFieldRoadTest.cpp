// The height-field simulation as a developer reaches it: the panel's
// "Axis" -> "simulation display" lays a 20 x 10 x 5 mm stock out, a path
// made in code is cut into it by seeking, keyframes computed ahead give
// the same field, and a frame of the workspace shows the groove.
#include "render/core/Camera.h"
#include "simulation/heightfield/CDLOD.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/simulation/heightfield/PathOracle.h"
#include "tests/simulation/heightfield/TestCutters.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WorkspaceHost.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/commands/ChangeGridCommand.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <QDir>
#include <QImage>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// 25 vertices across the stock at -1 mm, then the same zigzag at -2 mm.
std::vector<PathVertex> groovePath()
{
    std::vector<PathVertex> path;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 25; ++i)
            path.push_back(
                pathVertex(2.0 + 16.0 * i / 24.0, i % 2 == 0 ? 3.0 : 7.0, pass == 0 ? -1.0 : -2.0));
    return path;
}

void clickSimulationDisplay(HeadlessImGui& imgui, const std::function<void()>& frame)
{
    imgui.frame(frame);
    ASSERT_TRUE(imgui.click("Axis", frame));
    ASSERT_TRUE(imgui.click("simulation display", frame));
}

class HeightFieldRoad : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel();
        qputenv("BRENWICK_DEVELOPER_PANEL", "1");
        WorkspaceFixture::SetUp();
        qunsetenv("BRENWICK_DEVELOPER_PANEL");
    }
    void TearDown() override
    {
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
};

TEST_F(HeightFieldRoad, TheSeekEqualsTheBruteForceAndTheKeyframesTheReplay)
{
    ASSERT_TRUE(app->developerPanelVisible);
    ChangeGridCommand(app->scene.get(), glm::vec3(20, 10, 5), false, true).redo();
    HeadlessImGui imgui(1000.0f, 700.0f);
    clickSimulationDisplay(imgui, [this] { runDeveloperPanel(*app); });
    CDLOD& cdlod = *app->cdlod;
    ASSERT_NE(cdlod.heightMap, nullptr);
    ASSERT_EQ(cdlod.heightMap->getWidth(), 200);
    ASSERT_EQ(cdlod.heightMap->getHeight(), 100);
    ASSERT_EQ(cdlod.heightMap->getDepth(), 50);

    cdlod.tools = {flatCutter(20)}; // 2 mm
    const std::vector<PathVertex> path = groovePath();
    cdlod.setPreviewPath(path);
    cdlod.jumpToProgress(100.0f);
    HeightMap oracle(200, 100, 50, false);
    cutSegments(oracle, path, cdlod.tools, 1, path.size() - 1);
    EXPECT_EQ(cellsOf(*cdlod.heightMap), cellsOf(oracle));
    for (int x = 0; x < 200; ++x)
        ASSERT_FLOAT_EQ(cdlod.heightMap->getVal(x, 0), -50.0f) << x;
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(20, 30), -20.0f); // the second pass

    // Keyframes on four workers, then the same seek without them.
    cdlod.setPrecalculationWorkers(4);
    cdlod.startPrecalculation();
    ASSERT_TRUE(testwait::pollUntil("the keyframes", [&] {
        return cdlod.finishedPrecalculationRuns() == 1 && !cdlod.precalculationRunning();
    }));
    cdlod.jumpToProgress(60.0f);
    CDLOD plain;
    plain.init(200, 100, 50, false);
    plain.tools = cdlod.tools;
    plain.setPreviewPath(path);
    plain.jumpToProgress(60.0f);
    EXPECT_EQ(cellsOf(*cdlod.heightMap), cellsOf(*plain.heightMap));
}

TEST(HeightFieldRoadGl, TheFrameShowsTheGrooveInColourBesideTheGreyTop)
{
    installDeveloperPanel();
    qputenv("BRENWICK_DEVELOPER_PANEL", "1");
    WorkspaceHost host(800, 600);
    qunsetenv("BRENWICK_DEVELOPER_PANEL");
    ASSERT_TRUE(host.valid());
    Application& app = *host.app;
    ChangeGridCommand(app.scene.get(), glm::vec3(20, 10, 5), false, true).redo();
    {
        // The panel is built inside the workspace's frame, as in the view.
        HeadlessImGui imgui(800.0f, 600.0f);
        clickSimulationDisplay(imgui, [&] { host.frame(); });
    }
    ASSERT_NE(app.cdlod->heightMap, nullptr);
    app.cdlod->tools = {flatCutter(20)};
    app.cdlod->setPreviewPath(groovePath());
    app.cdlod->jumpToProgress(100.0f);

    Camera& camera = *app.camera;
    camera.eye = glm::vec3(0.0f, 0.0f, 40.0f);
    camera.target = glm::vec3(0.0f);
    camera.up = glm::vec3(0.0f, 1.0f, 0.0f);
    host.frame();
    host.frame();
    EXPECT_EQ(host.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const QImage image = host.fbo->toImage();
    const QString out = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                            .filePath(QStringLiteral("height-field-road.png"));
    EXPECT_TRUE(image.save(out)) << out.toStdString();

    // Where a world point of the stock's top lands in the image.
    auto pixelOf = [&](float cellX, float cellY, float height) {
        const glm::vec3 world =
            app.cdlod->displayOrigin + glm::vec3(cellX, cellY, height) * app.cdlod->displayScale;
        const glm::vec4 clip =
            camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(world, 1);
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(image.width());
        const float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(image.height());
        return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
    };
    // The first vertex of the groove, and a spot of the top it never reached.
    const QColor groove = pixelOf(20.0f, 30.0f, -20.0f);
    const QColor top = pixelOf(100.0f, 90.0f, 0.0f);
    EXPECT_GT(groove.green(), groove.red() + 20) << groove.name().toStdString();
    EXPECT_GT(groove.green(), groove.blue() + 20) << groove.name().toStdString();
    EXPECT_LT(std::abs(top.red() - top.green()), 12) << top.name().toStdString();
    EXPECT_LT(std::abs(top.green() - top.blue()), 12) << top.name().toStdString();
    developerPanelHooks() = {};
}

} // namespace
