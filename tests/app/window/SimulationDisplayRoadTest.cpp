// The height-field simulation opened by hand from the developer panel in
// the program's window, with the panel's switch in the environment: a new
// custom three-axis project, the stock typed into the project panel as
// 20 x 10 x 5 mm, then on the 3D view presses and releases at the panel's
// "Axis" and "simulation display" (a painted frame between each, as the
// panel reads the buttons once a frame). The simulation holds the stock in
// tenths of a millimetre, flat, the camera in perspective; a drag beside
// the bar (on the view cube) still turns the view. The view's frame is saved as a picture.
#include "render/core/Camera.h"
#include "simulation/heightfield/CDLOD.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <QDir>
#include <QTest>

#include <glm/geometric.hpp>

namespace {

using testwait::pumpUntil;
using Utility::ImGUIHelper;

class SimulationDisplayRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        qputenv("BRENWICK_DEVELOPER_PANEL", "1");
        installDeveloperPanel();
        WindowFixture::SetUp();
        resetFacadeState();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        resetFacadeState();
        qunsetenv("BRENWICK_DEVELOPER_PANEL");
    }

    // Waits until the view has painted two more frames.
    testing::AssertionResult framesPainted(MainWidget& view)
    {
        const int target = frames + 2;
        view.update();
        return pumpUntil("two frames of the view", [&] {
            view.update();
            return frames >= target;
        });
    }

    // The pointer onto a label of the panel's last frame, a press and a
    // release there, each followed by painted frames.
    testing::AssertionResult clickLabel(MainWidget& view, const char* label)
    {
        ImGUIHelper::LabelRect r;
        if (auto drawn = pumpUntil(std::string("the label ") + label,
                                   [&] {
                                       view.update();
                                       return ImGUIHelper::existing() &&
                                              ImGUIHelper::existing()->labelRect(label, r);
                                   });
            !drawn)
            return drawn;
        const QPoint at(static_cast<int>(r.centreX()), static_cast<int>(r.centreY()));
        if (!byhand::movePointer(&view, at))
            return testing::AssertionFailure() << "the pointer cannot reach the view";
        if (auto painted = framesPainted(view); !painted)
            return painted;
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, at);
        if (auto painted = framesPainted(view); !painted)
            return painted;
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, at);
        return framesPainted(view);
    }

    int frames = 0;
};

TEST_F(SimulationDisplayRoad, ThePanelLaysTheTypedStockOut)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    MainWidget& view = *design.view;
    Application& app = *view.application();
    ASSERT_TRUE(app.developerPanelVisible);
    QObject::connect(&view, &MainWidget::updateuistatus, [this] { ++frames; });

    // The stock's sizes typed into the project panel.
    QWidget* panel = roadsteps::shownNamed(design.page, QStringLiteral("wgtCusProjectInfo"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("dspbLength"), QStringLiteral("20")));
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("dspbWidth"), QStringLiteral("10")));
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("dspbHeight"), QStringLiteral("5")));
    ASSERT_TRUE(pumpUntil("the stock of 20 x 10 x 5 mm", [&] {
        const glm::vec3 d = app.getGridSize().getDiagonal();
        return std::abs(d.x - 20.0f) < 1e-3f && std::abs(d.y - 10.0f) < 1e-3f &&
               std::abs(d.z - 5.0f) < 1e-3f;
    }));
    app.camera->perspective = false;

    ASSERT_TRUE(clickLabel(view, "Axis"));
    ASSERT_TRUE(clickLabel(view, "simulation display"));
    ASSERT_TRUE(pumpUntil("the simulation laid out", [&] { return app.cdlod->heightMap; }));
    EXPECT_EQ(app.cdlod->heightMap->getWidth(), 200);
    EXPECT_EQ(app.cdlod->heightMap->getHeight(), 100);
    EXPECT_EQ(app.cdlod->heightMap->getDepth(), 50);
    EXPECT_FALSE(app.cdlod->is4Axis);
    EXPECT_TRUE(app.camera->perspective);
    ASSERT_TRUE(framesPainted(view));
    EXPECT_GT(app.cdlod->terrainDraws, 0);

    // A left drag on the view cube, away from the bar, turns the view.
    const glm::mat4 before = app.camera->viewMatrix();
    const QPoint cube(view.width() - 65, view.height() - 1 - 114);
    ASSERT_TRUE(byhand::movePointer(&view, cube)); // the hand comes to the cube first
    ASSERT_TRUE(framesPainted(view));
    ASSERT_TRUE(byhand::dragView(view, cube, cube + QPoint(40, 12), 4,
                                 [&] { return static_cast<bool>(framesPainted(view)); }));
    ASSERT_TRUE(framesPainted(view));
    // Seen from above the drag turns the view about its axis: the camera's
    // up changes, its direction need not.
    const glm::mat4 after = app.camera->viewMatrix();
    float change = 0.0f;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            change = std::max(change, std::abs(after[c][r] - before[c][r]));
    EXPECT_GT(change, 0.01f) << "the drag turned the view";

    const QImage frame = view.grabFramebuffer();
    const QString path = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                             .filePath(QStringLiteral("simulation-display-road.png"));
    EXPECT_TRUE(frame.save(path)) << path.toStdString();
}

} // namespace
