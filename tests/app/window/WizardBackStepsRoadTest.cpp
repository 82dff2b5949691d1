// The guided 3D wizard's own steps by hand in the program's window: the
// hole plate added to "3D Model Machining", Next through every page to
// "Create Contours", a contour card with the plate picked in the view and
// its selection card left open, then Back from there visits every page
// before it in reverse order, down to the set-up page. Ctrl+N, typed
// where the keyboard is after a warning box closed by hand (the empty
// set-up page, a Generate with nothing to make), starts a new project.
// Only input events reach the widgets; the file dialog is answered by the
// modal seam, the warnings are shown and closed by hand. A Generate that
// fails there leaves the user on the contours, or names the card of the
// page it opens.
#include "model/DefaultParamFiles.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "tests/app/window/BoxSteps.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FeatureBlock.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/PlateRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using testwait::pumpUntil;

using WizardBackSteps = plateroad::SeededWindow;

// A page as the user tells it: its kind and whether it finishes; the set-up
// page has none.
using PageKey = std::pair<int, bool>;

PageKey keyOf(QWidget* page)
{
    auto* step = qobject_cast<SchemeStepWidget*>(page);
    return step ? PageKey{int(step->config().pathType), step->config().finishing}
                : PageKey{-1, false};
}

// The button named `button`, until the stack shows another page; the page
// shown then.
testing::AssertionResult stepWith(const roadsteps::DesignPage& design, const QString& button,
                                  std::vector<PageKey>& visited)
{
    QStackedWidget* stack = roadsteps::schemeStack(design);
    const int before = stack->currentIndex();
    if (!byhand::click(design.page, button))
        return testing::AssertionFailure() << button.toStdString() << " cannot be clicked";
    if (auto moved = pumpUntil("another page", [&] { return stack->currentIndex() != before; });
        !moved)
        return moved;
    visited.push_back(keyOf(stack->currentWidget()));
    return testing::AssertionSuccess();
}

// Add Contour Path on the page shown, then a click on the plate's top in
// the view, until its selection card (left open) holds the plate; the
// card's choose button in `chooser`.
testing::AssertionResult pickPlateOnNewContourCard(const roadsteps::DesignPage& design, Mesh* plate,
                                                   ChooseObjBtnWgt*& chooser)
{
    auto* card =
        roadsteps::addSchemeCard<Contour3DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    chooser = card ? card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")) : nullptr;
    if (!chooser)
        return testing::AssertionFailure() << "no contour card with a choose button";
    if ((!chooser->popup() || !chooser->popup()->isOpen()) &&
        !byhand::click(chooser, QStringLiteral("btnChooseObj")))
        return testing::AssertionFailure() << "the choose button cannot be clicked";
    if (auto open =
            pumpUntil("the selection card", [&] { return byhand::onScreen(chooser->popup()); });
        !open)
        return open;
    plate->updateBoundingBox();
    const glm::AABB bounds = plate->getWorldBounds();
    if (auto drawn = byhand::framesPainted(*design.view); !drawn)
        return drawn;
    if (auto clicked = byhand::hoverAndClickView(
            *design.view, glm::vec3(bounds.min.x + 25, bounds.min.y + 8, bounds.max.z));
        !clicked)
        return clicked;
    auto* selection = qobject_cast<SelectObject3DCard*>(chooser->popup());
    if (!selection)
        return testing::AssertionFailure() << "no 3D selection card";
    return pumpUntil("the plate taken",
                     [&] { return selection->chooseObjBtn()->getObjCount() == 1; });
}

TEST_F(WizardBackSteps, BackFromContoursVisitsEveryStepInReverse)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    Mesh* plate = nullptr;
    ASSERT_TRUE(plateroad::plateProject(*window, script, files.path(),
                                        QStringLiteral("3D Model Machining"), design, plate));
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);

    // Next from the set-up page to the last one, the pages seen in order.
    std::vector<PageKey> forward{keyOf(stack->currentWidget())};
    // The pages stand once the set-up page is left.
    const PageKey contours{int(PathType::Contour3D), false};
    while (forward.back() != contours && forward.size() < 10)
        ASSERT_TRUE(stepWith(design, QStringLiteral("btnTxtMainNext"), forward))
            << roadsteps::saidInBoxes(script);
    ASSERT_EQ(stack->currentIndex(), stack->count() - 1);
    // The plate's holes bring their pages; roughing and finishing stand
    // between them and the contours.
    const std::vector<PageKey> expected{{-1, false},
                                        {int(PathType::Thread3D), false},
                                        {int(PathType::Drill3D), false},
                                        {int(PathType::Pocket3D), false},
                                        {int(PathType::Pocket3D), true},
                                        {int(PathType::Contour3D), false}};
    EXPECT_EQ(forward, expected);

    // A contour card with the plate picked in the view, its selection card
    // left open as a user leaves it.
    ChooseObjBtnWgt* chooser = nullptr;
    ASSERT_TRUE(pickPlateOnNewContourCard(design, plate, chooser));

    // Back from the contours, one page at a time.
    std::vector<PageKey> backward{keyOf(stack->currentWidget())};
    while (stack->currentIndex() > 0 && backward.size() <= forward.size())
        ASSERT_TRUE(stepWith(design, QStringLiteral("btnBcak"), backward));
    EXPECT_EQ(backward, std::vector<PageKey>(forward.rbegin(), forward.rend()));
}

// The feature block (a ledge, two bosses, a pocket with an island, a slot
// and through holes) on the 3D road: a first pass of Next from the set-up
// page, to the last page or (pages left unvisited) only to the roughing,
// with a contour card picking the block on the contours; Back from where
// it stopped down to the set-up page visits every page in reverse. A second
// pass of Next then runs through every page the road laid out again, and
// Back from the contours still steps one page at a time.
class WizardBackStepsBlock : public plateroad::SeededWindow,
                             public ::testing::WithParamInterface<std::pair<std::uint32_t, bool>>
{
protected:
    // A new 3D project with the seed's block added through the left menu.
    testing::AssertionResult blockProject(roadsteps::DesignPage& design, Mesh*& block)
    {
        if (auto made =
                roadsteps::newSchemeProject(*window, QStringLiteral("3D Model Machining"), design);
            !made)
            return made;
        const QString file = files.filePath(QStringLiteral("block.step"));
        if (!featureblock::writeBlock(featureblock::blockOf(GetParam().first), file.toStdString()))
            return testing::AssertionFailure() << "the block cannot be written";
        script.answerFile({file});
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "Add cannot be clicked";
        return pumpUntil("the block",
                         [&] { return (block = plateroad::stepModelOf(*design.scene)); });
    }
};

TEST_P(WizardBackStepsBlock, BackVisitsEveryPageInReverseOnEachPass)
{
    const bool stopAtRoughing = GetParam().second;
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    Mesh* block = nullptr;
    ASSERT_TRUE(blockProject(design, block));
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    const PageKey rough{int(PathType::Pocket3D), false}, finish{int(PathType::Pocket3D), true},
        contours{int(PathType::Contour3D), false};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first pass" : "second pass");
        const bool partWay = pass == 0 && stopAtRoughing;
        std::vector<PageKey> forward{keyOf(stack->currentWidget())};
        // The block stands out of the default stock: the fit question's
        // Apply takes the stock that holds it.
        if (pass == 0)
            script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
                return roadsteps::clickInBox(box, QStringLiteral("Apply"));
            });
        ASSERT_TRUE(stepWith(design, QStringLiteral("btnTxtMainNext"), forward))
            << roadsteps::saidInBoxes(script);
        while (stack->currentIndex() < stack->count() - 1 && forward.size() < 10 &&
               !(partWay && forward.back() == rough))
            ASSERT_TRUE(stepWith(design, QStringLiteral("btnTxtMainNext"), forward))
                << roadsteps::saidInBoxes(script);
        if (!partWay) {
            // Roughing and finishing stand before the contours, the last
            // page.
            const auto at = [&](PageKey key) {
                return std::find(forward.begin(), forward.end(), key) - forward.begin();
            };
            EXPECT_EQ(forward.back(), contours);
            EXPECT_LT(at(rough), at(finish));
            EXPECT_LT(at(finish), at(contours));
        }
        if (forward.back() == contours && pass == 0) {
            ChooseObjBtnWgt* chooser = nullptr;
            ASSERT_TRUE(pickPlateOnNewContourCard(design, block, chooser));
        }
        std::vector<PageKey> backward{keyOf(stack->currentWidget())};
        while (stack->currentIndex() > 0 && backward.size() <= forward.size())
            ASSERT_TRUE(stepWith(design, QStringLiteral("btnBcak"), backward));
        EXPECT_EQ(backward, std::vector<PageKey>(forward.rbegin(), forward.rend()));
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, WizardBackStepsBlock,
                         ::testing::Values(std::pair{0u, false}, std::pair{1u, false},
                                           std::pair{2u, false}, std::pair{0u, true},
                                           std::pair{2u, true}),
                         [](const testing::TestParamInfo<std::pair<std::uint32_t, bool>>& info) {
                             return "Seed" + std::to_string(info.param.first) +
                                    (info.param.second ? "PartWay" : "EveryPage");
                         });

// Where a key typed now lands: the widget with the keyboard focus, else the
// active window; null when no window of the program takes keys.
QWidget* keyReceiver()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// Ctrl+N typed where the keyboard is now: the mode cards come, and a new
// project of the 2D mode starts from them.
testing::AssertionResult newProjectByCtrlN(MainWindow& window, ModalScript& script,
                                           roadsteps::DesignPage& design)
{
    if (ProjectManager::getInstance().getIsProjectChanged())
        script.answer(QMessageBox::Discard);
    QWidget* keys = nullptr;
    if (auto taken = pumpUntil("the main window taking keys",
                               [&] {
                                   keys = keyReceiver();
                                   return keys && keys->window() == &window;
                               });
        !taken)
        return taken;
    QTest::keyClick(keys, Qt::Key_N, Qt::ControlModifier);
    if (auto made =
            roadsteps::modeCardProject(window, QStringLiteral("2D Vector Machining"), design);
        !made)
        return made;
    if (ProjectManager::getInstance().getProjectInfo().emSchemeType != SchemeType::CNC2D)
        return testing::AssertionFailure() << "the new project is not the one chosen";
    return testing::AssertionSuccess();
}

// The next box shown and closed with its OK button, as a user closes it.
void closeNextBoxByHand(ModalScript& script)
{
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("OK"));
    });
}

TEST_F(WizardBackSteps, CtrlNAnswersAfterTheEmptyWorkspaceWarning)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newSchemeProject(*window, QStringLiteral("3D Model Machining"), design));
    closeNextBoxByHand(script);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the warning", [&] { return script.boxes.size() == 1; }));
    EXPECT_TRUE(script.boxes.front().text.contains(QLatin1String("workspace is empty")))
        << script.boxes.front().text.toStdString();
    EXPECT_TRUE(newProjectByCtrlN(*window, script, design));
}

// A Generate on the plate's last page with no card anywhere: its
// calculation box comes and goes, then its warning.
TEST_F(WizardBackSteps, CtrlNAnswersAfterAFailedGenerate)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    Mesh* plate = nullptr;
    ASSERT_TRUE(plateroad::plateProject(*window, script, files.path(),
                                        QStringLiteral("3D Model Machining"), design, plate));
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour3D))
        << roadsteps::saidInBoxes(script);
    const std::size_t before = script.boxes.size();
    closeNextBoxByHand(script);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the warning", [&] { return script.boxes.size() > before; }));
    EXPECT_TRUE(newProjectByCtrlN(*window, script, design)) << roadsteps::saidInBoxes(script);
}

// A guided rotary project from a fresh data folder, as the four-axis road
// takes it: a 30 x 20 x 20 block added, Next, Calculate Tools, a ball nose
// on the empty finishing rows, Generate Path. Every operation's card then
// counts the one part the user picked, not the rotary supports the roughing
// also works round.
class WizardBackStepsRotary : public FreshLibraryWindow
{
protected:
    void SetUp() override
    {
        FreshLibraryWindow::SetUp();
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
        ASSERT_TRUE(files.isValid());
    }
    QTemporaryDir files;
};

TEST_F(WizardBackStepsRotary, EachCardCountsThePartsPicked)
{
    ASSERT_TRUE(newProjectShown(QStringLiteral("4-Axis Rotary Carving")));
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    script.answerFile({roadsteps::writeBoxStl(files.filePath("block.stl"), {30, 20, 20})});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the block", [&] { return !project.lst3DModels.isEmpty(); }))
        << boxTexts();
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_TRUE(stack && stack->count() >= 2);
    auto* relief = qobject_cast<Relief4DSchemeWgt*>(stack->widget(1));
    ASSERT_NE(relief, nullptr);
    auto* chooser = relief->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    auto* calculate = relief->findChild<QPushButton*>(QStringLiteral("btnTxtGenerateCutter"));
    auto* rough = relief->findChild<QListWidget*>(QStringLiteral("lwRoughCutter"));
    auto* fine = relief->findChild<QListWidget*>(QStringLiteral("lwFineCutter"));
    ASSERT_TRUE(chooser && calculate && rough && fine);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the block chosen", [&] { return chooser->getObjCount() == 1; }))
        << boxTexts();
    ASSERT_TRUE(byhand::scrollTo(calculate));
    ASSERT_TRUE(byhand::click(calculate));
    ASSERT_TRUE(pumpUntil("a roughing cutter", [&] { return rough->count() > 0; })) << boxTexts();
    roadsteps::chooseCutterOnEmptyRows(relief, script, "Ball Nose 3.175 mm");

    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    std::vector<ChooseObjBtnWgt*> cards;
    ASSERT_TRUE(pumpUntil("a card for every stage", [&] {
        cards.clear();
        for (auto* card : window->findChildren<KnifePathDragWdg*>())
            if (auto* objects = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")))
                cards.push_back(objects);
        return !cards.empty() && int(cards.size()) == rough->count() + fine->count();
    })) << boxTexts();
    for (ChooseObjBtnWgt* objects : cards)
        EXPECT_EQ(
            byhand::shownText(byhand::find(objects, QStringLiteral("btnChooseObj"))).toStdString(),
            "1 Object");
}

// Generate on the contours shown (a contour card picking the part, its
// selection card closed): a run that fails leaves the user on the page
// shown, or opens the page of the failing card and names that card in its
// box.
testing::AssertionResult failedGenerateStaysOrSays(const roadsteps::DesignPage& design,
                                                   ModalScript& script)
{
    QStackedWidget* stack = roadsteps::schemeStack(design);
    const PageKey shown = keyOf(stack->currentWidget());
    const std::size_t before = script.boxes.size();
    if (!byhand::click(design.page, QStringLiteral("btnTxtMainNext")))
        return testing::AssertionFailure() << "Generate cannot be clicked";
    if (auto ended =
            pumpUntil("the run's end",
                      [&] { return script.boxes.size() > before || !byhand::onScreen(stack); });
        !ended)
        return ended;
    if (script.boxes.size() <= before)
        return testing::AssertionFailure() << "the run did not fail";
    const QString said = script.boxes.back().text;
    SchemeStepWidget* now = roadsteps::shownSchemePage(design);
    if (!now)
        return testing::AssertionFailure() << "no scheme page after: " << said.toStdString();
    if (keyOf(now) == shown)
        return testing::AssertionSuccess(); // the user stays where the user was
    // Elsewhere: the box names a card of the page it opened.
    for (QWidget* item : now->schemeItems())
        if (auto* other = dynamic_cast<SchemeItemCardBase*>(item))
            if (said.contains(other->header()->getTitle()))
                return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "went to another page without saying why: " << said.toStdString();
}

TEST_F(WizardBackSteps, AFailedGenerateStaysOrSaysWhereItWent)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    Mesh* plate = nullptr;
    ASSERT_TRUE(plateroad::plateProject(*window, script, files.path(),
                                        QStringLiteral("3D Model Machining"), design, plate));
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour3D))
        << roadsteps::saidInBoxes(script);
    ChooseObjBtnWgt* chooser = nullptr;
    ASSERT_TRUE(pickPlateOnNewContourCard(design, plate, chooser));
    ASSERT_TRUE(byhand::click(chooser->popup(), QStringLiteral("btnClose")));
    EXPECT_TRUE(failedGenerateStaysOrSays(design, script));
}

// The same on the feature block, deeper than any shipped cutter reaches.
using WizardBackStepsBlockGenerate = WizardBackStepsBlock;

TEST_P(WizardBackStepsBlockGenerate, AFailedGenerateStaysOrSaysWhereItWent)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    Mesh* block = nullptr;
    ASSERT_TRUE(blockProject(design, block));
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Apply"));
    });
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour3D))
        << roadsteps::saidInBoxes(script);
    ChooseObjBtnWgt* chooser = nullptr;
    ASSERT_TRUE(pickPlateOnNewContourCard(design, block, chooser));
    ASSERT_TRUE(byhand::click(chooser->popup(), QStringLiteral("btnClose")));
    EXPECT_TRUE(failedGenerateStaysOrSays(design, script));
}

INSTANTIATE_TEST_SUITE_P(Blocks, WizardBackStepsBlockGenerate,
                         ::testing::Values(std::pair{0u, false}, std::pair{1u, false},
                                           std::pair{2u, false}),
                         [](const testing::TestParamInfo<std::pair<std::uint32_t, bool>>& info) {
                             return "Seed" + std::to_string(info.param.first);
                         });

} // namespace
