// The checks of a scheme page's cards before the step is left or the
// scheme generated, each refusal shown once.

#include "tests/ui/schemes/pages/SchemePageFixture.h"

#include "tests/recommend/strategies/StrategyLibrary.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/toolpath/engine/MeshFixtures.h"

#include "recommend/Feature3DRecommendParams.h"
#include "recommend/ToolRecommendationResponse.h"
#include "scene/SceneView.h"

#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill2DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread2DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread3DSchemeItemWgt.h"

#include <QTest>

#include <functional>

namespace {

using schemepagetest::SchemePageFixture;
using schemepagetest::tool;

using SchemePageValidation = SchemePageFixture;

// The caller names the concrete card class. The cast yields null for a card of another class, so
// the class has to match the path type the page was made with, and the row must exist.
template <typename Card> Card* cardAt(SchemeStepWidget& page, int row)
{
    return dynamic_cast<Card*>(page.schemeItems().at(row));
}

TEST_F(SchemePageValidation, TwoDCardRulesInTheirOrder)
{
    // A contour that cuts through takes its depth from this height, so the 12.000 mm in the
    // expected texts and the 12.0 and 11.9 flutes below depend on it.
    project().stStockInfo.height = 12.0;
    // One row of the table: arrange turns a freshly added card into the state under test, and
    // refusal is the expected box text, in which %1 stands for the card's title.
    struct Case
    {
        const char* what;
        PathType kind;
        std::function<void(QWidget*)> arrange;
        const char* refusal; // empty: passes
    };
    // Without a tool the list still holds one default-made Tool, so the check has to look at the
    // tool itself; counting the entries would let the card pass.
    const auto pocketCard = [](double end, bool withTool) {
        return [end, withTool](QWidget* widget) {
            auto* card = dynamic_cast<Pocket2DSchemeItemWgt*>(widget);
            Pocket2DSchemeItemInfo info = card->getSchemeItemInfo();
            info.startDepth = 0.0;
            info.endDepth = end;
            info.lstTools = withTool ? QList<Tool>{tool("t")} : QList<Tool>{Tool()};
            card->setSchemeItemInfo(info);
        };
    };
    // The first tool's flute of 6 reaches the depth of 4, the second's flute of 3 does not. The
    // expected text names "clean-up", so the check has to go on past a first tool that is long
    // enough.
    const auto pocketShortCleanUp = [](QWidget* widget) {
        auto* card = dynamic_cast<Pocket2DSchemeItemWgt*>(widget);
        Pocket2DSchemeItemInfo info = card->getSchemeItemInfo();
        info.startDepth = 0.0;
        info.endDepth = 4.0;
        Tool rough = tool("r", "rough");
        rough.setFluteLength(6.0);
        Tool cleanUp = tool("c", "clean-up");
        cleanUp.setFluteLength(3.0);
        info.lstTools = {rough, cleanUp};
        card->setSchemeItemInfo(info);
    };
    // The cutter chosen before the stock grew keeps its flute.
    const auto contourCard = [](bool cutThrough, double end, double flute = 12.0) {
        // The start depth is fixed at 5. With cutThrough set, the end depth of the card is
        // ignored: the cases pass 0.0, which lies above the start, and one of them is still
        // accepted because the stock's 12 counts instead.
        return [cutThrough, end, flute](QWidget* widget) {
            auto* card = dynamic_cast<Contour2DSchemeItemWgt*>(widget);
            Contour2DSchemeItemInfo info = card->getSchemeItemInfo();
            info.startDepth = 5.0;
            info.endDepth = end;
            info.cutThrough = cutThrough;
            Tool chosen = tool("t");
            chosen.setFluteLength(flute);
            info.lstTools = {chosen};
            card->setSchemeItemInfo(info);
        };
    };
    // The thread's own tool is set in each variant, so a refusal can come from the opening tool
    // alone. That tool is asked for when the thread is internal; the external case wants an
    // opening too, has no tool for it and passes.
    const auto threadCard = [](bool inside, bool opening, bool withOpeningTool) {
        return [=](QWidget* widget) {
            auto* card = dynamic_cast<Thread2DSchemeItemWgt*>(widget);
            Thread2DSchemeItemInfo info = card->getSchemeItemInfo();
            info.endDepth = 3.0;
            info.toolSelected = tool("thread");
            info.inSide = inside;
            info.isSetUpToolPath = opening;
            info.toolSelectedDrill = withOpeningTool ? tool("drill") : Tool();
            card->setSchemeItemInfo(info);
        };
    };
    // With objects true the card keeps the selection it got from the page; with false both the
    // count and the id list are emptied, so the two agree.
    const auto drillCard = [](bool objects, bool withTool) {
        return [=](QWidget* widget) {
            auto* card = dynamic_cast<Drill2DSchemeItemWgt*>(widget);
            Drill2DSchemeItemInfo info = card->getSchemeItemInfo();
            if (!objects) {
                info.nSelectObjCount = 0;
                info.lstSelectMashID.clear();
            }
            info.toolSelected = withTool ? tool("drill") : Tool();
            card->setSchemeItemInfo(info);
        };
    };
    // The depths lie close to the limits. A pocket of 0.0005 is refused and one of 0.002 passes,
    // so the check has a small tolerance; the contour from 5 to 5.0005 is refused by the same
    // measure. A flute equal to the depth is enough (12 for 12), while 11.9 is not. The flute is
    // compared with the end depth, not with the height of the cut: from 5 to 8.5 is 3.5 high, yet
    // a flute of 8 is refused because 8 is less than 8.5.
    const std::vector<Case> cases = {
        {"a pocket 0.0005 deep", PathType::Pocket2D, pocketCard(0.0005, true),
         "%1: Data error, start depth must be less than end depth."},
        {"a pocket 0.002 deep", PathType::Pocket2D, pocketCard(0.002, true), ""},
        {"a pocket without a chosen tool", PathType::Pocket2D, pocketCard(2.0, false),
         "%1: At least one recommended tool is required."},
        {"a contour cut through the 12 mm stock", PathType::Contour2D, contourCard(true, 0.0), ""},
        {"a contour to its own shallow end", PathType::Contour2D, contourCard(false, 5.0005),
         "%1: Data error, start depth must be less than end depth."},
        {"a contour to its own deeper end", PathType::Contour2D, contourCard(false, 12.0), ""},
        {"a contour cut through with a flute just short of the stock", PathType::Contour2D,
         contourCard(true, 0.0, 11.9),
         "%1: Flute is shorter than the cut depth: the cut depth is 12.000 mm; the flute of "
         "\"cutter\" is 11.9 mm, so its shank would go into the material. Choose a cutter "
         "whose flute reaches 12.000 mm, on the card or from the library. Add a cutter that "
         "reaches the depth if there is none."},
        {"a contour whose own end lies below the flute", PathType::Contour2D,
         contourCard(false, 8.5, 8.0),
         "%1: Flute is shorter than the cut depth: the cut depth is 8.500 mm; the flute of "
         "\"cutter\" is 8 mm, so its shank would go into the material. Choose a cutter whose "
         "flute reaches 8.500 mm, on the card or from the library. Add a cutter that reaches "
         "the depth if there is none."},
        {"a pocket whose clean-up flute stops short", PathType::Pocket2D, pocketShortCleanUp,
         "%1: Flute is shorter than the cut depth: the cut depth is 4.000 mm; the flute of "
         "\"clean-up\" is 3 mm, so its shank would go into the material. Choose a cutter whose "
         "flute reaches 4.000 mm, on the card or from the library. Add a cutter that reaches "
         "the depth if there is none."},
        {"an internal thread without its opening tool", PathType::Thread2D,
         threadCard(true, true, false), "%1: Recommended opening tool is required."},
        {"an internal thread with its opening tool", PathType::Thread2D,
         threadCard(true, true, true), ""},
        {"an external thread never needs one", PathType::Thread2D, threadCard(false, true, false),
         ""},
        {"a drill without objects, tool chosen", PathType::Drill2D, drillCard(false, true),
         "%1: Please select objects."},
        {"a drill without a tool", PathType::Drill2D, drillCard(true, false),
         "%1: Recommended tool is required."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = makePage(SchemeType::CNC2D, c.kind);
        clickAdd(*page);
        c.arrange(page->schemeItems().at(0));
        // The title is read from the card after it was arranged, because the refusal is built from
        // what the card shows when it is checked.
        const QString title = titles(*page).at(0);
        // Boxes recorded while the card was added and arranged are dropped, so the count below
        // belongs to the validation.
        boxes.boxes.clear();
        const bool refused = *c.refusal != '\0';
        EXPECT_EQ(page->validateSchemeItems(page.get()), !refused);
        if (refused) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].title, "Warning");
            EXPECT_EQ(boxes.boxes[0].text, QString(c.refusal).arg(title));
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
    }
}

TEST_F(SchemePageValidation, AnEmptyPagePassesAndAnUntitledCardIsNamedByItsRow)
{
    auto empty = makePage(SchemeType::CNC3D, PathType::Pocket3D, true);
    EXPECT_TRUE(empty->validateRequiredInputs(nullptr));
    EXPECT_TRUE(empty->confirmPocketFinishingRoughCoverage(nullptr));
    EXPECT_TRUE(empty->validateSchemeItems(nullptr));
    EXPECT_TRUE(boxes.boxes.empty());

    // The page starts without mesh ids, so new cards have no objects. Rows 0 and 1 are completed
    // below, which lets the check get as far as row 2, the one meant to fail.
    auto page = makePage(SchemeType::CNC2D, PathType::Drill2D, false, {});
    for (int i = 0; i < 3; ++i)
        clickAdd(*page);
    for (int row = 0; row < 2; ++row) {
        auto* card = cardAt<Drill2DSchemeItemWgt>(*page, row);
        Drill2DSchemeItemInfo info = card->getSchemeItemInfo();
        info.nSelectObjCount = 1;
        info.lstSelectMashID = {"m"};
        info.toolSelected = tool("drill");
        card->setSchemeItemInfo(info);
    }
    // With its title gone the card is named by position counted from one, so row 2 becomes
    // "Toolpath 3".
    cardAt<Drill2DSchemeItemWgt>(*page, 2)->setItemTitle(QString());
    EXPECT_FALSE(page->validateSchemeItems(nullptr));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Toolpath 3: Please select objects.");
}

// A 3D card left without a cutter because its recommendation found none:
// Next says, after the plain request, what the recommendation said (which
// cutter would serve), so pressing on with the defaults does not end at a
// bare "select a tool"; a later recommendation that finds one forgets it.
TEST_F(SchemePageValidation, AToolLessCardSaysWhyItsRecommendationFoundNone)
{
    const QString why = "The cut depth is 24.2 mm; the longest flute in the library, for any "
                        "collet, is 19.05 mm. Add a cutter that reaches the depth.";
    bool finds = false;
    // The recommender captures finds and why by reference: switching finds later changes the
    // answer without installing another one. It has to be removed before these locals go, which
    // the last line of the test does.
    Contour3DSchemeItemWgt::setRecommender([&](Feature3DRecommendParams& params) {
        if (finds)
            return schemepagetest::recommending(schemepagetest::tool("reaching", "contour"));
        ToolRecommendationResponse none;
        none.status = ToolRecommendationStatus::NoMatchingTool;
        none.failure.toolpathName = params.toolpathName;
        none.failure.message = why;
        return none;
    });
    auto page = makePage(SchemeType::CNC3D, PathType::Contour3D);
    clickAdd(*page);
    auto* card = cardAt<Contour3DSchemeItemWgt>(*page, 0);
    Contour3DSchemeItemInfo info = card->getSchemeItemInfo();
    // Both the model and the contour ids are filled in so that the check for objects is met and
    // the missing tool is what gets reported.
    info.lstModelMeshID = {"m"};
    info.lstContourMeshID = {"c1"};
    card->setSchemeItemInfo(info);
    // The card's own "Calculate Tools".
    auto* recommend = card->findChild<QPushButton*>(QStringLiteral("btnTxtGenerateCutter"));
    ASSERT_TRUE(recommend);
    // Set ahead of the click, since a failed recommendation raises its box while the click is
    // being handled.
    boxes.answer(QMessageBox::Ok);
    QTest::mouseClick(recommend, Qt::LeftButton);
    QString reason;
    EXPECT_FALSE(page->validateRequiredInputs(&reason));
    EXPECT_TRUE(reason.startsWith("Please select a TOOL before generating the toolpath."))
        << reason.toStdString();
    // The explanation carries the card's title in brackets, so on a page with several cards the
    // user can tell which one it is about.
    EXPECT_TRUE(reason.contains("[" + headerOf(card)->getTitle() + "] " + why))
        << reason.toStdString();

    finds = true;
    // The same button is pressed with a recommender that now succeeds. The notice must be empty
    // afterwards; a stale one would explain a missing cutter on a card that has got one.
    QTest::mouseClick(recommend, Qt::LeftButton);
    EXPECT_TRUE(card->noCutterNotice().isEmpty());
    Contour3DSchemeItemWgt::setRecommender({});
}

TEST_F(SchemePageValidation, RequiredInputsOfThreeDCards)
{
    // Objects come before the tool; a null string still refuses.
    auto page = makePage(SchemeType::CNC3D, PathType::Contour3D);
    clickAdd(*page);
    clickAdd(*page);
    // Card 1 is made active first. The failing card is card 0, so finding 0 active afterwards
    // proves that the page switched to it.
    page->activateSchemeItem(1);
    QString reason;
    EXPECT_FALSE(page->validateRequiredInputs(&reason));
    EXPECT_EQ(reason, "Please select OBJECTS before generating the toolpath.");
    EXPECT_EQ(page->activeSchemeItem(), 0) << "the failing card is shown";
    auto* first = cardAt<Contour3DSchemeItemWgt>(*page, 0);
    Contour3DSchemeItemInfo info = first->getSchemeItemInfo();
    info.nModelObjCount = 2; // with no model ids: the chosen meshes count
    info.nSelectObjCount = 1;
    info.lstSelectMashID = {"m"};
    first->setSchemeItemInfo(info);
    reason.clear();
    EXPECT_FALSE(page->validateRequiredInputs(&reason));
    EXPECT_EQ(reason, "Please select a TOOL before generating the toolpath.");
    page->activateSchemeItem(1);
    // The null argument drops the text but not the effects: the result is still false and the page
    // still moves from card 1 to card 0.
    EXPECT_FALSE(page->validateRequiredInputs(nullptr));
    EXPECT_EQ(page->activeSchemeItem(), 0);
    // The cards take a cutter id the library knows (blanks count there),
    // and keep it over a restore once solids and contours exist.
    strategytest::ArrangedLibrary library;
    library.official({strategytest::group(
        "g", "G", "",
        {strategytest::cutter("  c  ", 1, 6, 6), strategytest::cutter("thread", 6, 6, 6)})});
    info.cutterID = "  c  ";
    info.lstModelMeshID = {"m"};
    info.lstContourMeshID = {"c1"};
    first->setSchemeItemInfo(info);
    // The second card gets the same record, because the page passes once both cards have objects
    // and a cutter.
    cardAt<Contour3DSchemeItemWgt>(*page, 1)->setSchemeItemInfo(info);
    // On success the caller's string is not written, not even cleared. A caller has to go by the
    // returned bool, as an old reason may still be in the string.
    reason = "untouched";
    EXPECT_TRUE(page->validateRequiredInputs(&reason));
    EXPECT_EQ(reason, "untouched");

    // A thread with a wanted opening needs its tool.
    auto threads = makePage(SchemeType::CNC3D, PathType::Thread3D);
    clickAdd(*threads);
    auto* thread = cardAt<Thread3DSchemeItemWgt>(*threads, 0);
    Thread3DSchemeItemInfo t = thread->getSchemeItemInfo();
    t.nSelectObjCount = 1;
    // Objects and a cutter id from the library above are set, so the earlier checks are met and
    // the opening tool is the one thing missing.
    t.lstSelectMashID = {"hole"};
    t.cutterID = "thread";
    t.bEnableDrilling = true;
    // The same gap is reported in two ways: validateRequiredInputs returns its text through the
    // pointer, and validateSchemeItems raises a box that starts with the card's title. Both
    // wordings depend on bDrillMethod, true for milling and false for drilling.
    for (const bool milled : {true, false}) {
        t.bDrillMethod = milled;
        thread->setSchemeItemInfo(t);
        EXPECT_FALSE(threads->validateRequiredInputs(&reason));
        EXPECT_EQ(reason, milled ? "Please select a milling opening tool before generating the "
                                   "thread toolpath."
                                 : "Please select a drilling tool before generating the thread "
                                   "toolpath.");
        boxes.boxes.clear();
        EXPECT_FALSE(threads->validateSchemeItems(nullptr));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, QString("3D Thread-1: ") +
                                           (milled ? "Recommended milling opening tool is required."
                                                   : "Recommended opening tool is required."));
    }
}

TEST_F(SchemePageValidation, FinishingOutsideTheRoughedModelsAsksFirst)
{
    // The coverage check needs meshes it can find, so a scene is put in place. SceneView::install
    // is given the address of a local, which is why the test ends by installing null before view
    // goes out of scope.
    HeadlessWorkspace workspace;
    SceneView view;
    view.mainScene = workspace.mainScene.get();
    SceneView::install(&view);
    Mesh* body = meshfixture::boxMesh({0, 0, 0}, {10, 10, 5});
    workspace.mainScene->add(body);
    auto page = makePage(SchemeType::CNC3D, PathType::Pocket3D, true);
    clickAdd(*page);
    clickAdd(*page);
    // The first card's objects are unknown to the scene: never asked about.
    auto* unknown = cardAt<Pocket3DSchemeItemWgt>(*page, 0);
    Pocket3DSchemeItemInfo info = unknown->getSchemeItemInfo();
    // No mesh in the scene has this id. The expected box names card 2 alone, so the first card was
    // passed over.
    info.lstSelectMashID = {"gone"};
    info.nSelectObjCount = 1;
    unknown->setSchemeItemInfo(info);
    auto* finishing = cardAt<Pocket3DSchemeItemWgt>(*page, 1);
    // The record is reused with its count of 1, and just the id changes to that of the box mesh.
    // No rough record holds this id yet, so the card counts as uncovered.
    info.lstSelectMashID = {body->uuid};
    finishing->setSchemeItemInfo(info);
    // Card 0 is active before the question is put, so a move to card 1 can be told from no move at
    // all.
    page->activateSchemeItem(0);

    for (const int answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer);
        boxes.boxes.clear();
        // Both answers run through the same state. No makes the call return false and activates
        // card 1, the one in question; Yes makes it return true and leaves card 0 active.
        boxes.answer(answer);
        EXPECT_EQ(page->confirmPocketFinishingRoughCoverage(nullptr), answer == QMessageBox::Yes);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "Warning");
        EXPECT_TRUE(boxes.boxes[0].text.startsWith("[3D Pocket Finishing-2] contains finishing"));
        EXPECT_EQ(page->activeSchemeItem(), answer == QMessageBox::Yes ? 0 : 1)
            << "No shows the card, Yes goes on";
        // Puts the starting point back for the next pass; after No, card 1 would otherwise still
        // be active and the check for Yes would fail.
        page->activateSchemeItem(0);
    }

    // Covered by a saved rough item: no question.
    Pocket3DSchemeItemInfo rough;
    // Coverage is looked up in the project's rough list by mesh id, so a record with nothing but
    // the id is enough. No answer is set here, as no box is expected.
    rough.lstSelectMashID = {body->uuid};
    project().SchemeInfo3DCNC.lstRoughPocket3DScheme = {rough};
    boxes.boxes.clear();
    EXPECT_TRUE(page->confirmPocketFinishingRoughCoverage(nullptr));
    EXPECT_TRUE(boxes.boxes.empty());
    // The mesh is taken out of the scene before it is deleted, so the scene is not left holding a
    // pointer to freed memory.
    workspace.mainScene->remove(body);
    delete body;
    SceneView::install(nullptr);
}

} // namespace
