// The 3D thread and drill cards by hand in the program's window, with the
// seeded library database (an 8 mm drill and an M7 x 1 thread cutter, whose thread a hole of 6
// takes, added before the window starts) and the program's own rule sets: a new 3D model project, a
// STEP plate with two through holes of 6 and one of 8 opened through the menu's Add; on the thread
// page a card whose choice, with "same diameter" on the selection card and a click on one hole's
// wall in the tilted view, takes both holes of 6 and gets the M7 cutter;
// on the drill page a card that cannot take those holes, takes the hole
// of 8 and gets the 8 mm drill. Ctrl+S and Ctrl+O bring both cards back
// with the same faces and cutters. Only input events reach the widgets;
// boxes and file dialogs are answered by the modal seam and every box is
// recorded. The window is grabbed with the drill card and its hole.
#include "app/window/ApplicationStyle.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/HolePlate.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/Drill3DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread3DSchemeItemWgt.h"
#include "workspace/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;

// The STEP face mesh of the plate (not its group, which has the same
// kind), once the loader has put it in the scene.
Mesh* stepFacesOf(Scene& scene)
{
    Mesh* found = nullptr;
    for (auto& layer : scene.layers)
        for (Mesh* root : layer.second)
            if (root)
                root->traverse([&](Mesh* node) {
                    if (!found && node->kind == MeshType::StepModel &&
                        !node->stepFaceCache->stepFaceRecords.empty())
                        found = node;
                });
    return found;
}

// A hole of the plate: where along its length, how wide.
struct Hole
{
    float x;
    float diameter;
};
const Hole kSmallHoles[] = {{15, 6}, {35, 6}};
const Hole kLargeHole{60, 8};

class SchemeCards3DRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        StepFaceSelection::resetStepFaceChooseStateForTest();
        applyApplicationStyle(*qApp);
        library = std::make_unique<librarytest::LibraryFile>();
        ASSERT_TRUE(roadsteps::seedLibrary(
            *library,
            {{"road-drill-8", "Drill 8", ToolType::Drill, 6.0, 8.0, 30.0},
             {"road-thread-m7", "Thread M7", ToolType::Thread, 6.0, 4.8, 20.0, 7.0, 1.0, 6.0}}));
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        library.reset();
        StepFaceSelection::resetStepFaceChooseStateForTest();
        resetFacadeState();
    }

    // The card's choose button, the selection card's "same diameter"
    // switch named `sameDiameter` on (none when empty), a click on the wall of each hole in
    // `holes`, until the card counts `count` objects, and its confirm.
    testing::AssertionResult chooseHoles(QWidget* card, const QString& sameDiameter,
                                         const std::vector<Hole>& holes, int count)
    {
        SelectObject3DCard* selection = nullptr;
        if (auto open = roadsteps::openFaceSelection(card, selection); !open)
            return open;
        auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
        if (!sameDiameter.isEmpty()) {
            auto* same = byhand::findAs<QAbstractButton>(selection, sameDiameter);
            if (!same)
                return testing::AssertionFailure() << "no switch " << sameDiameter.toStdString();
            if (!same->isChecked() && !byhand::clickMark(same))
                return testing::AssertionFailure() << "the switch cannot be clicked";
            if (!same->isChecked())
                return testing::AssertionFailure() << "the switch stays off";
        }
        ChooseObjBtnWgt* executor = selection->chooseObjBtn();
        plate->updateBoundingBox();
        const glm::AABB bounds = plate->getWorldBounds();
        for (const Hole& hole : holes)
            if (auto clicked = roadsteps::clickHoleWall(
                    design,
                    glm::vec3(bounds.min.x + hole.x, bounds.min.y + holeplate::kWidth / 2,
                              bounds.max.z),
                    hole.diameter / 2, holeplate::kThickness);
                !clicked)
                return clicked;
        if (auto counted =
                pumpUntil("the holes counted", [&] { return executor->getObjCount() == count; });
            !counted) {
            byhand::saveGrab(window, QStringLiteral("scheme-cards-3d-uncounted"));
            return counted << " (" << executor->getObjCount() << " counted, " << bounds.min.x << ","
                           << bounds.min.y << "," << bounds.max.z << ")";
        }
        if (!byhand::click(executor, QStringLiteral("btnImgOkObj")))
            return testing::AssertionFailure() << "the confirm cannot be clicked";
        return pumpUntil("the choice ended", [&] {
            return !selection->isVisible() && chooser->getIsEndChoose() &&
                   chooser->getObjCount() == count;
        });
    }

    // What the boxes said, for a failure's message.
    std::string boxTexts() const { return roadsteps::saidInBoxes(script); }

    std::unique_ptr<librarytest::LibraryFile> library;
    roadsteps::DesignPage design;
    Mesh* plate = nullptr;
};

TEST_F(SchemeCards3DRoad, ThreadAndDrillCardsChooseHolesInTheViewAndOpenAgain)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 1000));

    // "Create Project", "3D Model Machining".
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Create Project")));
    ASSERT_TRUE(roadsteps::clickModeCard(QStringLiteral("3D Model Machining")));
    design.page = window->designArea();
    ASSERT_NE(design.page, nullptr);
    design.view = design.page->mainWidget();
    ASSERT_TRUE(pumpUntil("the view drawing",
                          [&] { return design.view->application() && design.view->isValid(); }));
    design.scene = design.view->application()->getScene();

    // The plate through the menu's Add, with its face data.
    const QString plateFile = files.filePath("plate.step");
    ASSERT_TRUE(holeplate::writePlate(plateFile.toStdString()));
    script.answerFile({plateFile});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the plate's face records", [&] {
        plate = stepFacesOf(*design.scene);
        return plate && StepFaceSelection::ensureCurrentStepFaceSignatures(plate);
    }));

    // The stock material on the setup page.
    QWidget* stock = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial"), "Metal"));
    ASSERT_TRUE(
        roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial_2"), "Aluminium 6061"));
    // The seeded cutters have 6 mm shanks: the 6 mm collet is checked.
    auto* collet = qobject_cast<QAbstractButton*>(roadsteps::shownNamed(design.page, "ck_6mm"));
    ASSERT_TRUE(byhand::scrollTo(collet));
    ASSERT_TRUE(byhand::clickMark(collet));
    ASSERT_TRUE(pumpUntil("the 6 mm collet", [] {
        return ProjectManager::getInstance().getProjectInfo().lstClamDiameter.contains(6.0);
    }));

    // The thread page: a card on one hole of 6, "same diameter" adding the
    // other.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Thread3D));
    auto* thread =
        roadsteps::addSchemeCard<Thread3DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    ASSERT_NE(thread, nullptr);
    // No pilot holes: the library has no drill for an M7 pilot, and the
    // plate's holes are drilled already.
    auto* pilots = byhand::findAs<QAbstractButton>(thread, "chkSwitch_enableDrilling");
    ASSERT_TRUE(byhand::scrollTo(pilots));
    ASSERT_TRUE(byhand::clickMark(pilots));
    ASSERT_FALSE(pilots->isChecked());
    ASSERT_TRUE(
        chooseHoles(thread, QStringLiteral("chkSwitch_3DThread_Diameter"), {kSmallHoles[0]}, 2))
        << boxTexts();
    ASSERT_TRUE(pumpUntil("the thread cutter", [&] {
        return thread->getSchemeItemInfo().cutterID == QLatin1String("road-thread-m7");
    })) << boxTexts();
    EXPECT_EQ(thread->diameters(), QList<double>{6.0});
    const Thread3DSchemeItemInfo threadInfo = thread->getSchemeItemInfo();

    // The drill page: clicks on the holes of 6 take nothing, one on the
    // hole of 8 takes it.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Drill3D)) << boxTexts();
    auto* drill =
        roadsteps::addSchemeCard<Drill3DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    ASSERT_NE(drill, nullptr);
    ASSERT_TRUE(chooseHoles(drill, QString(), {kSmallHoles[0], kSmallHoles[1], kLargeHole}, 1))
        << boxTexts();
    EXPECT_NEAR(drill->minDiameter(), 8.0, 1e-3);
    EXPECT_NEAR(drill->maxDepth(), holeplate::kThickness, 1e-3);
    ASSERT_TRUE(pumpUntil("the drill", [&] {
        return drill->getSchemeItemInfo().cutterID == QLatin1String("road-drill-8");
    })) << boxTexts();
    const Drill3DSchemeItemInfo drillInfo = drill->getSchemeItemInfo();
    EXPECT_EQ(drillInfo.drillMethod, "Drilling");
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("scheme-cards-3d")).isEmpty());

    // Both cutters were found: no box was shown on the way.
    EXPECT_TRUE(script.boxes.empty()) << boxTexts();

    // Ctrl+S writes the cards' records.
    const QString saved = files.filePath("plate.bwk");
    script.answerFile({saved});
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the project saved", [&] { return QFile::exists(saved); }));

    // Ctrl+O opens it again: the same cards with the same faces and cutters.
    const std::size_t boxesBefore = script.boxes.size();
    script.answerFile({saved});
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the cards again", [&] {
        SchemeStepWidget* threads = roadsteps::schemePage(design, PathType::Thread3D);
        SchemeStepWidget* drills = roadsteps::schemePage(design, PathType::Drill3D);
        return threads && drills && threads->schemeItems().size() == 1 &&
               drills->schemeItems().size() == 1 && threads->schemeItems().first() != thread;
    }));
    auto* threadBack = dynamic_cast<Thread3DSchemeItemWgt*>(
        roadsteps::schemePage(design, PathType::Thread3D)->schemeItems().first());
    auto* drillBack = dynamic_cast<Drill3DSchemeItemWgt*>(
        roadsteps::schemePage(design, PathType::Drill3D)->schemeItems().first());
    ASSERT_TRUE(threadBack && drillBack);
    const Thread3DSchemeItemInfo t = threadBack->getSchemeItemInfo();
    EXPECT_EQ(t.stepmesh_face_selection_map, threadInfo.stepmesh_face_selection_map);
    EXPECT_EQ(t.cutterID, threadInfo.cutterID);
    EXPECT_EQ(t.drillID, threadInfo.drillID);
    EXPECT_FALSE(t.bEnableDrilling);
    const Drill3DSchemeItemInfo d = drillBack->getSchemeItemInfo();
    EXPECT_EQ(d.stepmesh_face_selection_map, drillInfo.stepmesh_face_selection_map);
    EXPECT_EQ(d.cutterID, drillInfo.cutterID);
    EXPECT_EQ(d.drillMethod, "Drilling");
    for (std::size_t i = boxesBefore; i < script.boxes.size(); ++i)
        ADD_FAILURE() << "box after opening: " << script.boxes[i].text.toStdString();
}

} // namespace
