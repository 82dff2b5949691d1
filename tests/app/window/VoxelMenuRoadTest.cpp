// The voxel stock prototype started by hand from the developer panel in the
// program's window, with the panel's switch in the environment: a new
// custom three-axis project, the stock typed into the project panel as
// 10 x 10 x 5 mm, then on the 3D view presses and releases at the panel's
// "VoxelSimulation" and its items. "Init" builds 100 x 100 x 50 voxels at
// 0.1 mm (on the OpenCL device or the processor), "add tool" twice puts two
// spheres of radius 20 in the scene, "setbackcolor black" blackens the
// view. The view's frame is saved as a picture.
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "simulation/prototypes/VoxelNodeManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/PanelSteps.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <QDir>

#include <cmath>
#include <iostream>

namespace {

using testwait::pumpUntil;

class VoxelMenuRoad : public WindowFixture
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
};

std::vector<Mesh*> spheresOfRadius(Scene& scene, float radius)
{
    std::vector<Mesh*> found;
    for (auto& [layer, meshes] : scene.layers)
        for (Mesh* m : meshes)
            if (m->name.rfind("spheremesh", 0) == 0) {
                const glm::vec3 d = m->getLocalBounds().getDiagonal();
                if (std::abs(d.x - 2.0f * radius) < 0.1f && std::abs(d.z - 2.0f * radius) < 0.1f)
                    found.push_back(m);
            }
    return found;
}

TEST_F(VoxelMenuRoad, InitAddToolAndBlackBackground)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    MainWidget& view = *design.view;
    Application& app = *view.application();
    ASSERT_TRUE(app.developerPanelVisible);
    ASSERT_NE(app.voxelNodeManager, nullptr);

    QWidget* panel = roadsteps::shownNamed(design.page, QStringLiteral("wgtCusProjectInfo"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("dspbLength"), QStringLiteral("10")));
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("dspbWidth"), QStringLiteral("10")));
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("dspbHeight"), QStringLiteral("5")));
    ASSERT_TRUE(pumpUntil("the stock of 10 x 10 x 5 mm", [&] {
        const glm::vec3 d = app.getGridSize().getDiagonal();
        return std::abs(d.x - 10.0f) < 1e-3f && std::abs(d.y - 10.0f) < 1e-3f &&
               std::abs(d.z - 5.0f) < 1e-3f;
    }));

    voxel::VoxelNodeManager& manager = *app.voxelNodeManager;
    ASSERT_TRUE(panelsteps::pick(view, "VoxelSimulation", "Init"));
    ASSERT_TRUE(pumpUntil("the voxel stock built", [&] { return manager.isInitialised(); }));
    EXPECT_EQ(manager.node()->voxelsX, 100);
    EXPECT_EQ(manager.node()->voxelsY, 100);
    EXPECT_EQ(manager.node()->voxelsZ, 50);
    EXPECT_FLOAT_EQ(manager.pipeline()->scale, 0.1f);
    std::cout << "voxel stock on " << manager.pipeline()->device().name() << "\n";

    const std::size_t before = spheresOfRadius(*app.scene, 20.0f).size();
    ASSERT_TRUE(panelsteps::pick(view, "VoxelSimulation", "add tool"));
    ASSERT_TRUE(panelsteps::pick(view, "VoxelSimulation", "add tool"));
    ASSERT_TRUE(pumpUntil("two spheres of radius 20",
                          [&] { return spheresOfRadius(*app.scene, 20.0f).size() == before + 2; }));

    ASSERT_TRUE(panelsteps::pick(view, "VoxelSimulation", "setbackcolor black"));
    ASSERT_TRUE(
        pumpUntil("the black background", [&] { return app.backgroundColor == glm::vec3(0.0f); }));
    ASSERT_TRUE(byhand::framesPainted(view));
    const QImage frame = view.grabFramebuffer();
    const QString path = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                             .filePath(QStringLiteral("voxel-menu-road.png"));
    EXPECT_TRUE(frame.save(path)) << path.toStdString();
    // The corners below the panel's bar and above its status line.
    const int w = frame.width(), h = frame.height();
    for (const QPoint& corner :
         {QPoint(2, 40), QPoint(w - 3, 40), QPoint(2, h - 40), QPoint(w - 3, h - 40)}) {
        const QColor c = frame.pixelColor(corner);
        EXPECT_EQ(c.red() + c.green() + c.blue(), 0) << corner.x() << "," << corner.y();
    }
}

} // namespace
