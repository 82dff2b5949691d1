// The final stock of a project's pocket rebuilt by hand from the developer
// panel in the program's window. A project is first saved from a headless
// workspace: a stock, a 20 x 10 rectangle at its centre and a 2D pocket in
// it (2 mm deep, 4 mm flat end) generated through the CAM road. Then, in
// the window with the panel's switch in the environment: the project
// opened with Ctrl+O, the operation list's export dialog closed with the
// pocket checked, and on the 3D view "Image", then "test slice z". The
// rebuilt stock comes in as "DexelVoxelMeshImGui", centred on the world
// origin, holding the stock's volume less the pocket's. The view's frame
// is saved as a picture.
#include "model/Coordinates.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/PanelSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/PlateWithHole.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/operations/export/ExportPathsWidget.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <glm/geometric.hpp>

#include <cmath>
#include <iostream>

namespace {

using testwait::pumpUntil;

constexpr double kPi = 3.14159265358979323846;

struct StockCase
{
    const char* name;
    bool round;
    double length, width, height; // width and height: the diameter when round
    glm::vec3 corner;             // world translation of the rebuilt mesh
};

// The pocket's volume: the rectangle less the corners a round cutter of
// radius r leaves standing.
double pocketVolume(double w, double h, double depth, double r)
{
    return (w * h - (4.0 - kPi) * r * r) * depth;
}

// The enclosed volume of a closed triangle mesh in its world frame.
double enclosedVolume(const Mesh& mesh)
{
    const std::vector<glm::vec3> corners = mesh.geometry->getTriangleList();
    double sum = 0.0;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const glm::dvec3 a(mesh.worldMatrix * glm::vec4(corners[i], 1.0f));
        const glm::dvec3 b(mesh.worldMatrix * glm::vec4(corners[i + 1], 1.0f));
        const glm::dvec3 c(mesh.worldMatrix * glm::vec4(corners[i + 2], 1.0f));
        sum += glm::dot(a, glm::cross(b, c));
    }
    return std::abs(sum) / 6.0;
}

Mesh* rebuiltStock(Scene& scene)
{
    for (AxisNodeMesh* node : scene.getCoordinates())
        if (node)
            for (Mesh* child : node->children)
                if (child && child->name == "DexelVoxelMeshImGui")
                    return child;
    return nullptr;
}

class FinalStockRoad : public WindowFixture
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

    // The project of one stock and its centred pocket, saved from a
    // workspace without a view.
    void saveProject(const StockCase& stock, const QString& file)
    {
        EngineHeightsGuard heights;
        ProjectManager& projects = ProjectManager::getInstance();
        projects.newProjectFile();
        ProjectInfo& project = projects.getProjectInfo();
        // A round bar is a four-axis project's stock.
        project.emSchemeType = stock.round ? SchemeType::Custom4D : SchemeType::Custom3D;
        project.b4DType = stock.round;
        project.bCurSchemeWidget = false;
        project.stStockInfo.StockShape = stock.round ? static_cast<StockShapeType>(0) : Square;
        project.stStockInfo.length = stock.length;
        project.stStockInfo.width = stock.width;
        project.stStockInfo.height = stock.height;
        project.stStockInfo.diameter = stock.width;
        project.emOriginPoint = 0;
        project.emCurMachiningAngle = 0;

        Application app(800, 600);
        Scene& scene = *app.getScene();
        const std::string uuid = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                     glm::vec3(0.0f, 0.0f, 1.0f), "Top");
        scene.activateCoordinate(uuid);
        auto* system = new Coordinates();
        system->setId(0);
        system->setName("Top");
        system->setUuid(uuid);
        project.lstCoordinate.insert(0, system);

        const float cx = static_cast<float>(stock.length / 2.0);
        const float cy = static_cast<float>(stock.width / 2.0);
        Mesh* outline = brenwick::test::outlineMesh({{cx - 10, cy - 5, 0},
                                                     {cx + 10, cy - 5, 0},
                                                     {cx + 10, cy + 5, 0},
                                                     {cx - 10, cy + 5, 0}},
                                                    "pocket outline");
        ASSERT_NE(scene.addToCoordinate(outline), nullptr);

        auto* pocket = new Pocket2DPath();
        pocket->setType(PathType::Pocket2D);
        pocket->setPathName("Pocket");
        auto* cutter = new Tool();
        cutter->setId("flat-4");
        cutter->setg_ID("g-flat-4");
        cutter->setToolName("Flat 4");
        cutter->setToolNumber(1);
        cutter->setToolType(1);
        cutter->setDiameter(4.0);
        cutter->setStepDown(1.0);
        cutter->setStepOver(40.0);
        cutter->setFeedrate(1000);
        cutter->setPlungeFeedrate(300);
        pocket->appendTool(cutter);
        pocket->setSelectedMeshesUuid({outline->uuid});
        pocket->getDepth()->setStartDepth(0.0);
        pocket->getDepth()->setEndDepth(2.0);
        system->setPath({pocket});
        ASSERT_EQ(Interaction::getInstance()->generate2DPocketPath(pocket), 0);
        ASSERT_FALSE(pocket->getMapGcodeMeshesUuid().empty());
        // As the page marks an operation whose run succeeded.
        pocket->setPathState(PathState::Success);

        ProjectServices& services = projects.services();
        services.saveScene = [&scene](const QString& path, QString& error) {
            std::string text;
            const bool ok = scene.save(path.toStdString(), &text);
            error = QString::fromStdString(text);
            return ok;
        };
        services.saveProjectImg = [](const QString& path, QString&) {
            QImage picture(8, 6, QImage::Format_RGB32);
            picture.fill(Qt::white);
            return picture.save(path, "PNG");
        };
        QString error;
        ASSERT_TRUE(projects.saveProjectFile(file, error)) << error.toStdString();
        resetProjectManager();
        installSceneStandIns();
        resetFacadeState();
    }

    // Saves the project, opens it in the window, checks the pocket in the
    // export dialog and rebuilds its final stock from the panel.
    void road(const StockCase& stock)
    {
        const QString file = files.filePath(QStringLiteral("final-stock.bwk"));
        ASSERT_NO_FATAL_FAILURE(saveProject(stock, file));

        ASSERT_TRUE(showProgramWindow(1280, 900));
        script.answerFile({file});
        QTest::keyClick(window.data(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(pumpUntil("the project open", [] {
            Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
            return system && system->getPath().size() == 1;
        }));
        CutterPathDesignArea* page = window->designArea();
        ASSERT_NE(page, nullptr);
        MainWidget* view = page->mainWidget();
        ASSERT_TRUE(pumpUntil("the view drawing", [view] {
            return view->application() && view->isValid() && view->isVisible();
        }));
        Application& app = *view->application();
        ASSERT_TRUE(app.developerPanelVisible);

        // The export dialog shows the pocket checked; closing it keeps that.
        QStringList checked;
        for (int step = 0; step < 2; ++step)
            script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
                if (auto* exporter = qobject_cast<ExportPathsWidget*>(&dialog)) {
                    for (Paths* path : exporter->getPathsListSelected())
                        checked << path->getPathName();
                    return static_cast<int>(QDialog::Rejected);
                }
                // The question whether to preview first.
                for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
                    if (button->text() == QStringLiteral("Send Anyway"))
                        button->click();
                return dialog.result();
            });
        QWidget* exportButton = byhand::find(page, QStringLiteral("btnTxtMainExportPath"));
        ASSERT_NE(exportButton, nullptr);
        ASSERT_TRUE(byhand::click(exportButton));
        ASSERT_TRUE(pumpUntil("the export dialog answered", [&] { return !checked.isEmpty(); }));
        EXPECT_EQ(checked, QStringList{QStringLiteral("Pocket")});

        ASSERT_TRUE(panelsteps::pick(*view, "Image", "test slice z"));
        Mesh* stockMesh = nullptr;
        ASSERT_TRUE(pumpUntil("the rebuilt stock in the scene", [&] {
            stockMesh = rebuiltStock(*app.scene);
            return stockMesh != nullptr;
        }));
        stockMesh->syncTransform();
        const glm::vec3 at(stockMesh->worldMatrix[3]);
        EXPECT_NEAR(at.x, stock.corner.x, 1e-3f);
        EXPECT_NEAR(at.y, stock.corner.y, 1e-3f);
        EXPECT_NEAR(at.z, stock.corner.z, 1e-3f);
        const double cut = pocketVolume(20.0, 10.0, 2.0, 2.0);
        const double whole = stock.round ? kPi * stock.width * stock.width / 4.0 * stock.length
                                         : stock.length * stock.width * stock.height;
        const double volume = enclosedVolume(*stockMesh);
        std::cout << stock.name << ": enclosed " << volume << " mm3, stock " << whole << ", pocket "
                  << cut << "\n";
        if (stock.round) {
            // The bar stays round: a block of its size would hold 27 % more.
            EXPECT_GT(volume, 0.95 * whole);
            EXPECT_LT(volume, 1.01 * whole);
        } else {
            EXPECT_NEAR(volume, whole - cut, 0.03 * cut);
        }

        ASSERT_TRUE(byhand::framesPainted(*view));
        const QImage frame = view->grabFramebuffer();
        const QString picture =
            QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                .filePath(
                    QStringLiteral("final-stock-road-%1.png").arg(QString::fromLatin1(stock.name)));
        EXPECT_TRUE(frame.save(picture)) << picture.toStdString();
    }

    QTemporaryDir files;
};

TEST_F(FinalStockRoad, BlockStockLosesThePocket)
{
    road({"block", false, 40.0, 30.0, 10.0, glm::vec3(-20.0f, -15.0f, -5.0f)});
}

TEST_F(FinalStockRoad, RoundStockIsCentredOnItsAxis)
{
    road({"round", true, 100.0, 40.0, 40.0, glm::vec3(-50.0f, -20.0f, -20.0f)});
}

} // namespace
