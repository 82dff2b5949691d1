// The 3D thread card over STEP face records, an arranged cutter library and
// scripted thread, drill-opening and hole-milling recommenders: the hole
// metrics, requests that are not made, the turn to a milled opening, the
// restored drill, the drilling switch, the choose type and the count shown.

#include "tests/recommend/strategies/StrategyLibrary.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/schemes/cards/StepRecordScene.h"

#include "cad/step/selection/DisplayCounts.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/Thread3DSchemeItemWgt.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace strategytest;
using steprecords::bore;
using steprecords::flat;

namespace {

using Ids = std::vector<std::string>;

// The tool is its own single alternative, so the slot gets one entry.
ToolRecommendationResponse offer(const Tool& tool)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {RecommendedToolResult{tool, {tool}, QString(), QString()}};
    return response;
}

// Fills the list of reasons, not the message. The drill text passed in by the tests must not reach
// the user, and the tests check that through the recorded boxes.
ToolRecommendationResponse noTool(const QString& reason)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::NoMatchingTool;
    response.failure.toolpathName = QStringLiteral("3D Thread");
    response.failure.reasons = QStringList{reason};
    return response;
}

// The recommenders are static on the card class and capture this fixture. Cards are locals of the
// tests, so they are destroyed before the fixture and its answers.
class Thread3DItemCard : public testing::Test
{
protected:
    Thread3DItemCard()
    {
        m6 = cutter("m6", 6, 6, 6, {}, 30);
        // The 5.0 is the pilot hole that ties the tools together: it is shown as "5.00mm", sent as
        // pilotDiameter, and matched by the drill d5.
        m6.setDrillDiameter(5.0);
        drill5 = cutter("d5", 5, 5, 5, {}, 30);
        flat3 = cutter("f3", 1, 3, 3, {}, 30);
        // A saved card holds tool ids and not tools, so the cutters have to be in the library
        // before a record naming "m6" or "d5" is restored.
        library.official({group("g", "Cutters", "", {m6, drill5, flat3})});
        threadAnswer = offer(m6);
        drillAnswer = offer(drill5);
        // The thread and drill answers are read from members at each call and can be changed by a
        // test. The milling one answers with flat3 whatever it is asked, and the last one returns
        // a default respecification.
        Thread3DSchemeItemWgt::setRecommenders(
            {[this](const Thread2DRecommendParams& p) {
                 threadRequests.push_back(p);
                 return threadAnswer;
             },
             [this](const Thread2DRecommendParams& p) {
                 drillRequests.push_back(p);
                 return drillAnswer;
             },
             [this](Feature3DRecommendParams& p) {
                 millingRequests.push_back(p);
                 return offer(flat3);
             },
             [](const Thread2DRecommendParams&) { return ThreadRespecification(); }});
        plate = scene.boredPlate();
    }
    // Removes the recommenders that point to this fixture, which the static would otherwise keep
    // after its end.
    ~Thread3DItemCard() override { Thread3DSchemeItemWgt::setRecommenders({}); }

    QRadioButton* radio(QWidget& card, const char* name)
    {
        return card.findChild<QRadioButton*>(QLatin1String(name));
    }
    // The user's choice of `faces` on the plate, ended and committed.
    void choose(Thread3DSchemeItemWgt& card, std::vector<int32_t> faces, Mesh* mesh = nullptr)
    {
        mesh = mesh ? mesh : plate;
        // The four steps follow the order of a real choice: the session opens, the faces are put
        // into the selection, the session ends, and the result is committed. The faces are set
        // between start and end so that the card finds them when the choice ends. The whole
        // sequence leads to one thread request, as the tests' counts show.
        emit card.chooser()->sigStartChooseObj({}, card.chooser(), 3);
        StepFaceSelection::restoreStepFaceSelectionMapToScene({{mesh->uuid, faces}});
        emit card.chooser()->sigEndChooseObj(false);
        emit card.chooser()->sigChooseResultCommitted({mesh->uuid}, 1);
    }

    steprecords::StepRecordScene scene;
    ArrangedLibrary library;
    ModalScript boxes;
    Mesh* plate = nullptr;
    Tool m6, drill5, flat3;
    // Both start as successful answers. A test that wants a failure assigns it before the choice
    // or the restore that asks.
    ToolRecommendationResponse threadAnswer;
    ToolRecommendationResponse drillAnswer;
    std::vector<Thread2DRecommendParams> threadRequests;
    std::vector<Thread2DRecommendParams> drillRequests;
    std::vector<Feature3DRecommendParams> millingRequests;
};

} // namespace

TEST_F(Thread3DItemCard, ANewCardDrillsWithEmptySlots)
{
    Thread3DSchemeItemWgt card("3D Thread-1", 0, {}, QString(), QString(), nullptr, nullptr);
    card.show();
    EXPECT_TRUE(radio(card, "rbnDrill")->isChecked());
    EXPECT_FALSE(radio(card, "rbnMilling")->isChecked());
    EXPECT_TRUE(card.findChild<QCheckBox*>("chkSwitch_enableDrilling")->isChecked());
    // isVisible needs the window itself to be shown, hence the show() above.
    EXPECT_TRUE(card.findChild<QWidget*>("widgetEnableDrilling")->isVisible());
    EXPECT_FALSE(ToolSlotHelper::isValidTool(card.threadToolSlot()->getCurrentTool()));
    EXPECT_FALSE(ToolSlotHelper::isValidTool(card.drillToolSlot()->getCurrentTool()));
    EXPECT_EQ(card.pilotHoleText(), "no thread mill chosen");
    EXPECT_TRUE(threadRequests.empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Thread3DItemCard, CloseDiametersCountOnceAndHolesWithoutOneCountForNothing)
{
    // ⌀8 deep 10, ⌀6 deep 4, ⌀6.04 deep 12, and a bore too small to be a
    // hole, deep 20.
    Mesh* part =
        scene.stepMesh({bore(1, 0, 4, 0, 10), bore(2, 20, 3, 6, 10), bore(3, 40, 3.02, -2, 10),
                        bore(4, 60, 0.001, -10, 10), flat(5, 10)});
    // Depth is the distance between a bore's two ends, so -2 to 10 gives 12 for the third one.
    Thread3DSchemeItemWgt card("3D Thread-1", 0, {}, QString(), QString(), nullptr, nullptr);
    choose(card, {1, 2, 3, 4}, part);
    // 6.04 lies close enough to 6 to count as the same diameter, so three real holes give two
    // entries, in ascending order and not in the order of the faces.
    EXPECT_EQ(card.diameters(), (QList<double>{6.0, 8.0}));
    EXPECT_DOUBLE_EQ(card.minDiameter(), 6.0);
    // The depth of 12 comes from the 6.04 hole: merging its diameter does not drop its depth. The
    // tiny bore's 20 is left out along with its diameter.
    EXPECT_DOUBLE_EQ(card.maxDepth(), 12.0);
    EXPECT_FALSE(card.noValidClosedHole());
    ASSERT_EQ(threadRequests.size(), 1u);
    EXPECT_EQ(threadRequests[0].holeDiameters, (QList<double>{6.0, 8.0}));
    EXPECT_DOUBLE_EQ(threadRequests[0].machiningDepth, 12.0);
    EXPECT_TRUE(threadRequests[0].internalDiameterWindow);
    EXPECT_EQ(threadRequests[0].toolpathName, "3D Thread");
    // The pilot hole of the thread mill just recommended, m6, and not a measured hole.
    EXPECT_EQ(card.pilotHoleText(), "5.00mm");
    ASSERT_EQ(drillRequests.size(), 1u) << "the opening follows the thread mill";
    EXPECT_DOUBLE_EQ(drillRequests[0].pilotDiameter, 5.0);
    const Thread3DSchemeItemInfo info = card.getSchemeItemInfo();
    // The record takes the tools by id, which is what a later restore looks up.
    EXPECT_EQ(info.cutterID, "m6");
    EXPECT_EQ(info.drillID, "d5");
}

TEST_F(Thread3DItemCard, FacesWithoutAClosedHoleAskNothing)
{
    Thread3DSchemeItemWgt card("3D Thread-1", 0, {}, QString(), QString(), nullptr, nullptr);
    // Face 4 of the plate gives the card no closed hole to measure, so neither recommender has a
    // diameter to work with. The card stays silent instead of explaining an empty slot.
    choose(card, {4});
    EXPECT_TRUE(card.noValidClosedHole());
    EXPECT_DOUBLE_EQ(card.maxDepth(), 0.0);
    EXPECT_TRUE(threadRequests.empty());
    EXPECT_TRUE(drillRequests.empty());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(ToolSlotHelper::isValidTool(card.threadToolSlot()->getCurrentTool()));
}

TEST_F(Thread3DItemCard, NoFittingDrillTurnsToAMilledOpeningSilently)
{
    drillAnswer = noTool("No drill tool matches pre-drill diameter and flute length requirements.");
    Thread3DSchemeItemWgt card("3D Thread-1", 0, {}, QString(), QString(), nullptr, nullptr);
    QSignalSpy support(&card, &Thread3DSchemeItemWgt::sigUpdateSupport);
    // One choice runs the whole chain: the thread mill m6 is found, the drill for its 5 mm hole is
    // refused, the card moves the radio button itself and then asks for a milling cutter.
    choose(card, {1});
    EXPECT_EQ(drillRequests.size(), 1u);
    EXPECT_TRUE(radio(card, "rbnMilling")->isChecked());
    EXPECT_FALSE(radio(card, "rbnDrill")->isChecked());
    ASSERT_EQ(millingRequests.size(), 1u);
    // The radius of 3 is not half of the 5 mm pilot hole, which would be 2.5. The depth of 10 is
    // passed on from the chosen face.
    EXPECT_FLOAT_EQ(millingRequests[0].minCornerRadius, 3.0f);
    EXPECT_DOUBLE_EQ(millingRequests[0].machiningDepth, 10.0);
    EXPECT_EQ(card.drillToolSlot()->getCurrentTool().getId(), "f3");
    EXPECT_TRUE(boxes.boxes.empty()) << "the drill failure is never shown";
    // The card changed the method by itself, yet the supports are told exactly once.
    EXPECT_EQ(support.count(), 1);
    // Despite its name, true stands for the milled opening and false for the drill.
    EXPECT_TRUE(card.getSchemeItemInfo().bDrillMethod);
}

TEST_F(Thread3DItemCard, ARestoredDrillStaysWhenTheFreshAnswerFails)
{
    drillAnswer = noTool("No drill tool matches pre-drill diameter and flute length requirements.");
    Thread3DSchemeItemWgt card("3D Thread-1", 0, {}, QString(), QString(), nullptr, nullptr);
    // The same failing drill answer as after a user's choice, but reached through a record. Here
    // the saved drill wins, the method stays on drilling and no milling cutter is asked for.
    Thread3DSchemeItemInfo saved;
    saved.stepmesh_face_selection_map = {{plate->uuid, {1}}};
    saved.lstSelectMashID = {plate->uuid};
    saved.nSelectObjCount = 1;
    saved.cutterID = "m6";
    saved.drillID = "d5";
    saved.bDrillMethod = false;
    card.setSchemeItemInfo(saved);
    EXPECT_TRUE(radio(card, "rbnDrill")->isChecked());
    EXPECT_EQ(card.drillToolSlot()->getCurrentTool().getId(), "d5");
    EXPECT_EQ(card.threadToolSlot()->getCurrentTool().getId(), "m6");
    EXPECT_TRUE(millingRequests.empty());
    const Thread3DSchemeItemInfo back = card.getSchemeItemInfo();
    EXPECT_EQ(back.drillID, "d5");
    EXPECT_EQ(back.cutterID, "m6");
    EXPECT_EQ(back.stepmesh_face_selection_map, saved.stepmesh_face_selection_map);
}

TEST_F(Thread3DItemCard, WithoutAThreadToolOnlyTheMilledOpeningAsksAndSaysWhy)
{
    threadAnswer = noTool("No threading tool meets the following conditions.");
    Thread3DSchemeItemWgt card("3D Thread-1", 0, {}, QString(), QString(), nullptr, nullptr);
    card.show();
    choose(card, {1});
    // The failed thread recommendation may already have opened a box during the choice. Emptying
    // the list makes the count below cover the click alone.
    boxes.boxes.clear();
    EXPECT_TRUE(drillRequests.empty()) << "no pilot diameter, no drill";
    EXPECT_FALSE(ToolSlotHelper::isValidTool(card.drillToolSlot()->getCurrentTool()));

    // Clicks near the left edge, on the button's indicator. A radio button stretched by its layout
    // does not react over its whole width, so its centre could miss.
    QTest::mouseClick(radio(card, "rbnMilling"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    ASSERT_TRUE(radio(card, "rbnMilling")->isChecked());
    // Unlike the drill, the milled opening is asked for without a pilot diameter, and the box then
    // tells the user why that diameter is missing.
    EXPECT_EQ(millingRequests.size(), 1u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(
        "Pre-drill diameter is unavailable. Select a thread tool first."))
        << boxes.boxes[0].text.toStdString();
}

TEST_F(Thread3DItemCard, TheDrillingSwitchRefreshesOnceAndKeepsTheDrillWhenOff)
{
    Thread3DSchemeItemWgt card("3D Thread-1", 0, {}, QString(), QString(), nullptr, nullptr);
    card.show();
    choose(card, {1});
    ASSERT_EQ(card.drillToolSlot()->getCurrentTool().getId(), "d5");
    QSignalSpy support(&card, &Thread3DSchemeItemWgt::sigUpdateSupport);
    auto* drilling = card.findChild<QCheckBox*>("chkSwitch_enableDrilling");
    // The choice has already asked for a drill, so the switch is measured against this count: off
    // adds nothing, on adds exactly one.
    const std::size_t before = drillRequests.size();
    QTest::mouseClick(drilling, Qt::LeftButton, Qt::NoModifier, QPoint(6, drilling->height() / 2));
    ASSERT_FALSE(drilling->isChecked());
    EXPECT_EQ(support.count(), 1);
    EXPECT_EQ(drillRequests.size(), before);
    // Switching off keeps the drill in the record, so the tool is not lost while the opening is
    // disabled.
    EXPECT_EQ(card.getSchemeItemInfo().drillID, "d5");
    EXPECT_FALSE(card.getSchemeItemInfo().bEnableDrilling);

    QTest::mouseClick(drilling, Qt::LeftButton, Qt::NoModifier, QPoint(6, drilling->height() / 2));
    EXPECT_EQ(support.count(), 2);
    EXPECT_EQ(drillRequests.size(), before + 1);
}

TEST_F(Thread3DItemCard, AChoiceStartsAsTypeOneAndShowsItsDisplayUnits)
{
    Thread3DSchemeItemWgt card("3D Thread-1", 0, {}, QString(), QString(), nullptr, nullptr);
    std::vector<int> starts;
    QObject::connect(&card, &SchemeItemCardBase::sigStartChooseObj,
                     [&starts](Ids, QWidget*, int type) { starts.push_back(type); });
    // Whatever type the button passes, the card sends its own start signal on with 1.
    for (const int given : {0, 3, 7})
        emit card.chooser()->sigStartChooseObj({}, card.chooser(), given);
    // Checked before the next choose(), which emits a start of its own and would add a fourth
    // entry.
    EXPECT_EQ(starts, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(StepFaceSelection::stepFaceChooseState().chooseSessionKind,
              StepFaceSelection::StepFaceChooseSessionKind::ThreadHole);

    choose(card, {1, 2, 4});
    const StepFaceSelectionMap chosen{{plate->uuid, {1, 2, 4}}};
    // The expected number comes from the same counting function the display uses, so the test ties
    // the card to display units and not to the three faces given.
    const int units = StepFaceSelection::countStepFaceSelectionDisplayUnits(chosen, true);
    EXPECT_EQ(card.chooser()->getObjCount(), units);
    EXPECT_EQ(card.getSchemeItemInfo().nSelectObjCount, units);
    // One mesh id although three faces were chosen; the faces are kept in the selection map.
    EXPECT_EQ(card.getSchemeItemInfo().lstSelectMashID, Ids{plate->uuid});
}

// A card saved with its mill told another thread opens with that mill told
// it (the pilot hole its own); the answer failing on opening keeps it, and
// the card writes the told thread back.
TEST_F(Thread3DItemCard, AToldThreadComesBackWithItsMill)
{
    // With the recommendation failing, the mill in the slot can come from the saved id alone.
    threadAnswer = noTool("No thread mill the project's collets hold fits the hole.");
    Thread3DSchemeItemWgt card("3D Thread-1", 0, {}, QString(), QString(), nullptr, nullptr);
    Thread3DSchemeItemInfo saved;
    saved.stepmesh_face_selection_map = {{plate->uuid, {1}}};
    saved.lstSelectMashID = {plate->uuid};
    saved.nSelectObjCount = 1;
    saved.bEnableDrilling = false;
    saved.cutterID = "m6";
    // The told pilot hole, 6.8, differs from the 5.0 the library holds for m6, so the text
    // "6.80mm" proves that the told values are laid over the library's tool.
    saved.toldNominal = 8.0;
    saved.toldPitch = 1.25;
    saved.toldPilot = 6.8;
    card.setSchemeItemInfo(saved);
    const Tool shown = card.threadToolSlot()->getCurrentTool();
    EXPECT_EQ(shown.getId(), "m6");
    EXPECT_DOUBLE_EQ(shown.getThreadSpecification(), 8.0);
    EXPECT_DOUBLE_EQ(shown.getPitch(), 1.25);
    EXPECT_EQ(card.pilotHoleText(), QStringLiteral("6.80mm"));
    // The told values have to survive the round trip, or the next opening would show m6 with its
    // own 5 mm hole again.
    const Thread3DSchemeItemInfo back = card.getSchemeItemInfo();
    EXPECT_EQ(back.cutterID, "m6");
    EXPECT_DOUBLE_EQ(back.toldNominal, 8.0);
    EXPECT_DOUBLE_EQ(back.toldPitch, 1.25);
    EXPECT_DOUBLE_EQ(back.toldPilot, 6.8);
    EXPECT_TRUE(boxes.boxes.empty());
}
