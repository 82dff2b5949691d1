// The 2D vector scheme's cards by hand in the program's window, with the
// seeded library database and the program's own rule sets: a new 2D
// vector project, a DXF plate with a slot and two holes opened through the
// menu's Add, the stock material chosen on the setup page; on the pocket,
// drill and contour pages (reached by Next) one card each, its objects
// chosen with its choose button, clicks on the outlines in the view and the
// selection card's confirm. The cards hold the detectors' measures and
// recommended library cutters; Ctrl+S saves their records, and the project
// opened again with Ctrl+O shows the same cards and cutters. Only input
// events reach the widgets; boxes and file dialogs are answered by the
// modal seam and every box is recorded. The window is grabbed with the
// contour card filled in.
#include "app/window/ApplicationStyle.h"
#include "library/LibraryProvisioning.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill2DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;

// The plate's drawing in millimetres: the 100 x 50 outline, a slot 30 long
// and 6 wide with corners of 2, and two holes of 5.
QString writePlateDxf(const QString& path)
{
    QByteArray text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                      "0\nSECTION\n2\nENTITIES\n";
    const auto number = [](double value) { return QByteArray::number(value, 'g', 12); };
    const auto polyline = [&](const std::vector<std::array<double, 3>>& points) {
        text += "0\nLWPOLYLINE\n8\n0\n90\n" + QByteArray::number(int(points.size())) + "\n70\n1\n";
        for (const auto& p : points) {
            text += "10\n" + number(p[0]) + "\n20\n" + number(p[1]) + "\n";
            if (p[2] != 0.0)
                text += "42\n" + number(p[2]) + "\n";
        }
    };
    polyline({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}});
    // The slot's corners are quarter arcs of 2 (bulge tan(22.5 degrees)).
    const double quarter = std::tan(M_PI / 8.0);
    polyline({{37, 22, 0},
              {63, 22, quarter},
              {65, 24, 0},
              {65, 26, quarter},
              {63, 28, 0},
              {37, 28, quarter},
              {35, 26, 0},
              {35, 24, quarter}});
    for (double x : {15.0, 85.0})
        text += "0\nCIRCLE\n8\n0\n10\n" + number(x) + "\n20\n25\n30\n0\n40\n2.5\n";
    text += "0\nENDSEC\n0\nEOF\n";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// The drawing's outlines in the scene, told apart by their size.
struct PlateOutlines
{
    Mesh* plate = nullptr;
    Mesh* slot = nullptr;
    std::vector<Mesh*> holes;
    bool complete() const { return plate && slot && holes.size() == 2; }
};

PlateOutlines findOutlines(Scene& scene)
{
    PlateOutlines found;
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return found;
    for (const Graphics* layer : system->getGraphics())
        for (const std::string& id : layer->getMeshesUuidList())
            if (Mesh* root = scene.getMeshById(id))
                root->traverse([&](Mesh* node) {
                    if (node->kind != MeshType::Vector2D || !node->geometry)
                        return;
                    const glm::AABB box = node->getWorldBounds();
                    const float w = box.max.x - box.min.x;
                    const float h = box.max.y - box.min.y;
                    if (std::fabs(w - 100) < 0.5f && std::fabs(h - 50) < 0.5f)
                        found.plate = node;
                    else if (std::fabs(w - 30) < 0.5f && std::fabs(h - 6) < 0.5f)
                        found.slot = node;
                    else if (std::fabs(w - 5) < 0.5f && std::fabs(h - 5) < 0.5f)
                        found.holes.push_back(node);
                });
    return found;
}

class SchemeCards2DRoad : public FreshLibraryWindow
{
};

TEST_F(SchemeCards2DRoad, ThreeCardsChosenInTheViewAreSavedAndOpenedAgain)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 1000));

    // "Create Project", "2D Vector Machining".
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("2D Vector Machining"), design));

    // The plate through the menu's Add.
    script.answerFile({writePlateDxf(files.filePath("plate.dxf"))});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    PlateOutlines outlines;
    ASSERT_TRUE(pumpUntil("the plate's outlines", [&] {
        outlines = findOutlines(*design.scene);
        return outlines.complete();
    }));

    // The stock material on the setup page.
    QWidget* stock = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial"), "Metal"));
    ASSERT_TRUE(
        roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial_2"), "Aluminium 6061"));
    EXPECT_EQ(ProjectManager::getInstance()
                  .getProjectInfo()
                  .stStockInfo.materialobj.materialSubcategoryName,
              "Aluminium 6061");

    Interaction* facade = Interaction::getInstance();

    // The pocket page: a card on the slot.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Pocket2D));
    auto* pocket =
        roadsteps::addSchemeCard<Pocket2DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    ASSERT_NE(pocket, nullptr);
    ASSERT_TRUE(roadsteps::chooseInView(design, pocket, {outlines.slot}));
    ASSERT_TRUE(pumpUntil("the pocket's cutter",
                          [&] { return !pocket->getSchemeItemInfo().lstTools.isEmpty(); }));
    const Pocket2DSchemeItemInfo pocketInfo = pocket->getSchemeItemInfo();
    EXPECT_EQ(pocketInfo.lstSelectMashID, std::vector<std::string>{outlines.slot->uuid});
    EXPECT_FLOAT_EQ(pocketInfo.minCornerRadius,
                    facade->detectRoundCorner_2D({outlines.slot}, false));
    EXPECT_FLOAT_EQ(pocketInfo.minLineSpacing, facade->detectNarrowDist_2D({outlines.slot}, false));
    EXPECT_NEAR(pocketInfo.minLineSpacing, 6.0f, 0.1f);
    EXPECT_NEAR(pocketInfo.minCornerRadius, 2.0f, 0.05f);
    for (const Tool& tool : pocketInfo.lstTools)
        EXPECT_FALSE(tool.getToolName().isEmpty()) << "a library cutter";
    std::cout << "pocket slots: " << pocketInfo.lstTools.size() << std::endl;

    // The drill page: a card on both holes.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Drill2D));
    auto* drill =
        roadsteps::addSchemeCard<Drill2DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    ASSERT_NE(drill, nullptr);
    ASSERT_TRUE(roadsteps::chooseInView(design, drill, outlines.holes));
    EXPECT_NEAR(drill->minDiameter(), 5.0, 1e-3);
    ASSERT_TRUE(pumpUntil("the drill's cutter", [&] {
        return !drill->getSchemeItemInfo().toolSelected.getToolName().isEmpty();
    })) << boxTexts();
    const Drill2DSchemeItemInfo drillInfo = drill->getSchemeItemInfo();

    // The contour page: a card on the plate's outline, cut on its inside.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour2D));
    auto* contour =
        roadsteps::addSchemeCard<Contour2DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    ASSERT_NE(contour, nullptr);
    ASSERT_TRUE(roadsteps::chooseInView(design, contour, {outlines.plate}));
    // Not through the whole stock: no seeded cutter's flute reaches 10 mm
    // by the rules, so the cut stops at the field's 3 mm.
    ASSERT_TRUE(byhand::click(contour, QStringLiteral("chkSwitch_enable_tcut")));
    EXPECT_FALSE(contour->getSchemeItemInfo().cutThrough);
    ASSERT_TRUE(roadsteps::chooseOnBox(contour->findChild<QComboBox*>(QStringLiteral("comboBox")),
                                       "Inside"));
    ASSERT_TRUE(pumpUntil("the contour's cutter",
                          [&] { return !contour->getSchemeItemInfo().lstTools.isEmpty(); }));
    const Contour2DSchemeItemInfo contourInfo = contour->getSchemeItemInfo();
    EXPECT_EQ(contourInfo.contourPosition, 1);
    EXPECT_EQ(contourInfo.endDepth, 3.0);
    EXPECT_FLOAT_EQ(contourInfo.minCornerRadius,
                    facade->detectRoundCorner_2D({outlines.plate}, false));
    EXPECT_FLOAT_EQ(contourInfo.minLineSpacing,
                    facade->detectNarrowDist_2D({outlines.plate}, false));
    EXPECT_FALSE(contourInfo.lstTools.first().getToolName().isEmpty());

    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("scheme-cards-2d")).isEmpty());
    // The one box: the seeded library has no 5 mm drill bit, so the drill
    // card says so and mills the holes.
    ASSERT_EQ(script.boxes.size(), 1u) << boxTexts();
    EXPECT_EQ(script.boxes[0].text, "[2D Drill] No tool matches the minimum hole diameter at 0.1mm "
                                    "precision.\nSwitched to milling.");
    EXPECT_EQ(drillInfo.machiningModel, 1);

    // Ctrl+S writes the cards' records.
    const QString saved = files.filePath("plate.bwk");
    script.answerFile({saved});
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the project saved", [&] { return QFile::exists(saved); }));

    // Ctrl+O opens it again: the same cards with the same cutters.
    const std::size_t boxesBefore = script.boxes.size();
    script.answerFile({saved});
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the cards again", [&] {
        SchemeStepWidget* pockets = roadsteps::schemePage(design, PathType::Pocket2D);
        SchemeStepWidget* drills = roadsteps::schemePage(design, PathType::Drill2D);
        SchemeStepWidget* contours = roadsteps::schemePage(design, PathType::Contour2D);
        return pockets && drills && contours && pockets->schemeItems().size() == 1 &&
               drills->schemeItems().size() == 1 && contours->schemeItems().size() == 1 &&
               pockets->schemeItems().first() != pocket;
    }));
    auto* pocketBack = dynamic_cast<Pocket2DSchemeItemWgt*>(
        roadsteps::schemePage(design, PathType::Pocket2D)->schemeItems().first());
    auto* drillBack = dynamic_cast<Drill2DSchemeItemWgt*>(
        roadsteps::schemePage(design, PathType::Drill2D)->schemeItems().first());
    auto* contourBack = dynamic_cast<Contour2DSchemeItemWgt*>(
        roadsteps::schemePage(design, PathType::Contour2D)->schemeItems().first());
    ASSERT_TRUE(pocketBack && drillBack && contourBack);
    const Pocket2DSchemeItemInfo p = pocketBack->getSchemeItemInfo();
    EXPECT_EQ(p.lstSelectMashID, pocketInfo.lstSelectMashID);
    ASSERT_EQ(p.lstTools.size(), pocketInfo.lstTools.size());
    for (int i = 0; i < p.lstTools.size(); ++i)
        EXPECT_EQ(p.lstTools[i].getId(), pocketInfo.lstTools[i].getId()) << i;
    const Drill2DSchemeItemInfo d = drillBack->getSchemeItemInfo();
    EXPECT_EQ(d.lstSelectMashID, drillInfo.lstSelectMashID);
    EXPECT_EQ(d.toolSelected.getId(), drillInfo.toolSelected.getId());
    EXPECT_EQ(d.minDiameter, drillInfo.minDiameter);
    const Contour2DSchemeItemInfo c = contourBack->getSchemeItemInfo();
    EXPECT_EQ(c.lstSelectMashID, contourInfo.lstSelectMashID);
    EXPECT_EQ(c.contourPosition, 1);
    ASSERT_EQ(c.lstTools.size(), contourInfo.lstTools.size());
    EXPECT_EQ(c.lstTools.first().getId(), contourInfo.lstTools.first().getId());
    for (std::size_t i = boxesBefore; i < script.boxes.size(); ++i)
        ADD_FAILURE() << "box after opening: " << script.boxes[i].text.toStdString();
}

} // namespace
