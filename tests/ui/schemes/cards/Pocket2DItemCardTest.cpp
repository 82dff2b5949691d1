// The 2D pocket card over a headless workspace with drawn shapes and a
// scripted pocket recommender: how results map onto its main and clean-up
// slots, the fresh and restoring layouts, the earlier choices it adopts or
// discards, and the measures taken from the shapes just chosen.

#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/workspace/FeatureScene.h"

#include "recommend/Graph2DRecommendParams.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/base/ToolListWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace featurescene;

namespace {

Tool pocketTool(const QString& id)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(QStringLiteral("Cutter ") + id);
    return tool;
}

// The first id becomes the recommended tool and the whole list its candidates: m6 and m8 give m6
// with both on offer. Taking the value at 0 yields a default tool for an empty list, where asking
// for the first element would be invalid.
RecommendedToolResult pocketResult(const QString& role, const QString& operation,
                                   const QList<QString>& ids)
{
    QList<Tool> candidates;
    for (const QString& id : ids)
        candidates.append(pocketTool(id));
    return RecommendedToolResult{candidates.value(0), candidates, role, operation};
}

ToolRecommendationResponse pocketAnswer(const QList<RecommendedToolResult>& results)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = results;
    return response;
}

const QString mainRole = QStringLiteral("roughing_main_tool");
const QString cleanupRole = QStringLiteral("cleanup_small_tool");

// Reads what the slots show, while recordIds reads what the card would save. Tests compare both,
// because the widgets and the record could drift apart.
QStringList slotIds(Pocket2DSchemeItemWgt& card)
{
    QStringList ids;
    for (int i = 0; i < card.toolList()->getCutterCount(); ++i)
        ids << card.toolList()->getIndexCutter(i)->getCurrentTool().getId();
    return ids;
}

// An empty slot shows up in slotIds as an entry but adds no tool to the record, so the two lists
// need not have the same length.
QStringList recordIds(const Pocket2DSchemeItemWgt& card)
{
    QStringList ids;
    for (const Tool& tool : card.getSchemeItemInfo().lstTools)
        ids << tool.getId();
    return ids;
}

// Each test drives a card whose recommender is replaced by a function that stores the request and
// returns the prepared answer. The recommender is set on the card's class and so shared by all
// cards, which is why the fixture installs it before any card exists and removes it afterwards.
class Pocket2DItemCard : public testing::Test
{
protected:
    Pocket2DItemCard()
    {
        // The answer is read at the time of the call, so a test may replace it between two cards
        // or between two requests of one card.
        Pocket2DSchemeItemWgt::setRecommender([this](const Graph2DRecommendParams& params) {
            requests.push_back(params);
            return answer;
        });
        plate = scene.outline(rectangleRing(40.0f, 30.0f));
        hole = scene.outline(circleRing(3.0f, 64, glm::vec3(60.0f, 0.0f, 0.0f)));
        small = scene.outline(circleRing(1.5f, 64, glm::vec3(90.0f, 0.0f, 0.0f)));
        ids = {plate->uuid};
    }
    // The installed function captures this fixture and must not outlive it.
    ~Pocket2DItemCard() override { Pocket2DSchemeItemWgt::setRecommender(nullptr); }

    // The order of the ids matters, since a restoring card fills its slots in that order. The end
    // depth of 2 is the value a later depth change has to differ from.
    Pocket2DSchemeItemInfo savedWith(const QList<QString>& toolIds) const
    {
        Pocket2DSchemeItemInfo record;
        record.nSelectObjCount = 1;
        record.lstSelectMashID = ids;
        record.endDepth = 2.0;
        for (const QString& id : toolIds)
            record.lstTools.append(pocketTool(id));
        return record;
    }

    // Declared before the facade because members are initialised in this order, and the facade has
    // to be fetched after the scene has reset the workspace.
    FeatureScene scene;
    // The workspace the cards choose from and measure in: the one the
    // scene's reset leaves.
    Interaction* facade = Interaction::getInstance();
    Mesh* plate = nullptr;
    Mesh* hole = nullptr;
    Mesh* small = nullptr;
    std::vector<std::string> ids;
    std::vector<Graph2DRecommendParams> requests;
    // Each result has a second candidate, so a saved m8 or c3 can be told from the m6 and c2 that
    // a fresh recommendation picks.
    ToolRecommendationResponse answer = pocketAnswer(
        {pocketResult(mainRole, "", {"m6", "m8"}), pocketResult(cleanupRole, "", {"c2", "c3"})});
    ModalScript boxes;
};

} // namespace

TEST_F(Pocket2DItemCard, ResultsMapOntoTheMainAndCleanUpPositionsByRoleOrOperation)
{
    struct Case
    {
        const char* name;
        QList<RecommendedToolResult> results;
        QString main;
        QString cleanup;
    };
    for (const Case& c : {
             // The cases cover the rules one at a time. In the second the clean-up result comes
             // first, which shows that the place in the list does not decide the slot. In the
             // third the role says main and the operation says clean-up, and the result goes to
             // the main slot only.
             Case{"by role",
                  {pocketResult(mainRole, "", {"a"}), pocketResult(cleanupRole, "", {"b"})},
                  "a",
                  "b"},
             Case{"by operation",
                  {pocketResult("other", "2d_pocket_cleanup", {"b"}),
                   pocketResult("", "2d_pocket_roughing", {"a"})},
                  "a",
                  "b"},
             Case{"the main role wins over the operation",
                  {pocketResult(mainRole, "2d_pocket_cleanup", {"a"})},
                  "a",
                  ""},
             Case{"the last match wins",
                  {pocketResult(mainRole, "", {"a"}), pocketResult(mainRole, "", {"z"})},
                  "z",
                  ""},
             Case{"others are ignored", {pocketResult("finishing", "3d", {"q"})}, "", ""},
         }) {
        // Index 0 is the main position and index 1 the clean-up. A position that no result matches
        // keeps a tool with an empty id and no alternatives.
        const auto positions = Pocket2DSchemeItemWgt::buildPocketToolSlots(pocketAnswer(c.results));
        EXPECT_EQ(positions[0].tool.getId(), c.main) << c.name;
        EXPECT_EQ(positions[1].tool.getId(), c.cleanup) << c.name;
        if (c.cleanup.isEmpty()) {
            EXPECT_TRUE(positions[1].alternatives.isEmpty()) << c.name;
        }
    }
}

TEST_F(Pocket2DItemCard, AFreshRecommendationGivesOneOrTwoSlots)
{
    // With one object passed in, the constructor asks for a recommendation itself, and each slot
    // takes the first candidate of its result.
    Pocket2DSchemeItemWgt both("2D Pocket-1", 1, ids, {}, facade, nullptr);
    EXPECT_EQ(slotIds(both), (QStringList{"m6", "c2"}));
    EXPECT_EQ(recordIds(both), (QStringList{"m6", "c2"}));
    EXPECT_EQ(requests.back().toolpathName, "2D Pocket-1");
    EXPECT_EQ(both.chooser()->getChooseType(), Card2DPocket);

    // The answer has to change before the next card is built, because its constructor asks
    // straight away. Without a clean-up result there is no second slot, not even an empty one.
    answer = pocketAnswer({pocketResult(mainRole, "", {"m6"})});
    Pocket2DSchemeItemWgt mainOnly("2D Pocket-2", 1, ids, {}, facade, nullptr);
    EXPECT_EQ(slotIds(mainOnly), QStringList{"m6"});

    // A failed fresh recommendation leaves one empty slot and no tools.
    answer = ToolRecommendationResponse();
    answer.status = ToolRecommendationStatus::NoMatchingTool;
    Pocket2DSchemeItemWgt failed("2D Pocket-3", 1, ids, {}, facade, nullptr);
    EXPECT_EQ(failed.toolList()->getCutterCount(), 1);
    EXPECT_TRUE(failed.getSchemeItemInfo().lstTools.isEmpty());
    EXPECT_EQ(boxes.boxes.size(), 1u) << "the constructor notifies at once";
}

TEST_F(Pocket2DItemCard, RestoredToolsComeBackSlotBySlot)
{
    struct Case
    {
        const char* name;
        QList<QString> saved;
        QStringList shown;
    };
    for (const Case& c : {
             Case{"one saved tool", {"m8"}, {"m8"}},
             Case{"two saved tools", {"m8", "c3"}, {"m8", "c3"}},
             Case{"three: the third offered by the clean-up",
                  {"m6", "c2", "c3"},
                  {"m6", "c2", "c3"}},
             Case{"three: the third offered by none", {"m6", "c2", "x9"}, {"m6", "c2", "x9"}},
         }) {
        // The card starts without objects, so its slots come from the restored record. The number
        // of saved tools decides the number of slots, even though the answer offers a main and a
        // clean-up tool each time. The x9 is among no candidates and is still kept.
        Pocket2DSchemeItemWgt card("2D Pocket-1", 0, {}, {}, facade, nullptr);
        card.setSchemeItemInfo(savedWith(c.saved));
        EXPECT_EQ(slotIds(card), c.shown) << c.name;
        EXPECT_EQ(recordIds(card), c.shown) << c.name;
    }
    EXPECT_TRUE(boxes.boxes.empty()) << "a restore is silent";
}

TEST_F(Pocket2DItemCard, TheThirdRestoredSlotListsTheResultThatOffersItsTool)
{
    Pocket2DSchemeItemWgt card("2D Pocket-1", 0, {}, {}, facade, nullptr);
    // The c3 is a candidate of the clean-up result, so the third slot lists that result's tools
    // and c2 is found there. An id that no result offers, such as x9 below, falls back to the main
    // result's list with m8.
    card.setSchemeItemInfo(savedWith({"m6", "c2", "c3"}));
    CutterCmbWgt* third = card.toolList()->getIndexCutter(2);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->containsInRecommendationList("c2")) << "the clean-up's candidates";

    Pocket2DSchemeItemWgt other("2D Pocket-2", 0, {}, {}, facade, nullptr);
    other.setSchemeItemInfo(savedWith({"m6", "c2", "x9"}));
    EXPECT_TRUE(other.toolList()->getIndexCutter(2)->containsInRecommendationList("m8"))
        << "the main result's";
}

TEST_F(Pocket2DItemCard, AnEarlierMainToolAmongTheCandidatesIsAdopted)
{
    Pocket2DSchemeItemWgt card("2D Pocket-1", 0, {}, {}, facade, nullptr);
    card.setSchemeItemInfo(savedWith({"m8", "c3"}));
    // The new answer puts m5 and c1 first, but the earlier m8 and c3 are still candidates and win
    // over them. Finding m5 in the first slot's list proves that the new candidates arrived and
    // the old list was not simply left alone.
    answer = pocketAnswer(
        {pocketResult(mainRole, "", {"m5", "m8"}), pocketResult(cleanupRole, "", {"c1", "c3"})});
    // The card asks again within this call, so the slots can be checked without waiting and the
    // dirty mark is already gone.
    card.markToolsDirty();
    EXPECT_EQ(slotIds(card), (QStringList{"m8", "c3"}));
    EXPECT_TRUE(card.toolList()->getIndexCutter(0)->containsInRecommendationList("m5"));
    EXPECT_FALSE(card.areToolsDirty());
}

TEST_F(Pocket2DItemCard, TheButtonAndADepthChangeDiscardEarlierChoices)
{
    Pocket2DSchemeItemWgt card("2D Pocket-1", 0, {}, {}, facade, nullptr);
    card.setSchemeItemInfo(savedWith({"m8", "c3", "c2"}));
    card.show();
    // The m8 and c3 are still on offer here, yet the button goes back to the first candidates. The
    // third slot disappears too, because a fresh layout has two at most.
    QTest::mouseClick(card.recommendButton(), Qt::LeftButton);
    EXPECT_EQ(slotIds(card), (QStringList{"m6", "c2"}));

    card.setSchemeItemInfo(savedWith({"m8", "c3"}));
    // Counted after the restore, so that requests made by the restore do not hide a missing or
    // doubled one.
    const std::size_t before = requests.size();
    // The saved depth is 2, so 5 is a real change. It sends one request at once, carrying the new
    // depth, and drops the earlier choices as the button does.
    card.findChild<UnitDoubleSpinBox*>(QStringLiteral("lineEdit_end_depth"))->setValue(5.0);
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().machiningEndDepth, 5.0);
    EXPECT_EQ(slotIds(card), (QStringList{"m6", "c2"}));
}

TEST_F(Pocket2DItemCard, TheMeasuresComeFromTheShapesJustChosen)
{
    // The hole's corner radius must differ from that of all three shapes together. If they were
    // equal, a card that wrongly measured the whole scene would pass as well.
    const float chosenCorner = facade->detectRoundCorner_2D({hole}, false);
    ASSERT_NE(chosenCorner, facade->detectRoundCorner_2D({plate, hole, small}, false))
        << "a telling fixture";
    Pocket2DSchemeItemWgt card("2D Pocket-1", 1, {hole->uuid}, {}, facade, nullptr);
    struct Case
    {
        const char* name;
        std::vector<Mesh*> selected;
    };
    // When shapes are selected they are measured, and with an empty selection the ids held by the
    // chooser button are used. Both routes lead to the hole, so both must give the same values.
    for (const Case& c : {Case{"the selection", {hole}}, Case{"the button's ids", {}}}) {
        scene.scene().selectedMeshes = c.selected;
        const std::size_t before = requests.size();
        // The signal stands in for the end of a choice by the user. The measures are updated
        // within it, while the recommendation that uses them is queued.
        emit card.chooser()->sigEndChooseObj(false);
        EXPECT_EQ(card.getMinCornerRadius(), chosenCorner) << c.name;
        EXPECT_EQ(card.getMinLineSpacing(), facade->detectNarrowDist_2D({hole}, false)) << c.name;
        // The test stops if the request does not arrive, since the last entry would then belong to
        // an earlier pass.
        ASSERT_TRUE(testwait::pumpUntil("the queued refresh",
                                        [&] { return requests.size() == before + 1; }));
        EXPECT_EQ(requests.back().minCornerRadius, chosenCorner) << c.name;
    }

    emit card.chooser()->sigClearChooseObjs();
    // After clearing, -1 marks both measures as not taken. One empty slot stays in place.
    EXPECT_EQ(card.getMinCornerRadius(), -1.0f);
    EXPECT_EQ(card.getMinLineSpacing(), -1.0f);
    EXPECT_EQ(card.toolList()->getCutterCount(), 1);
    EXPECT_TRUE(card.getSchemeItemInfo().lstTools.isEmpty());
}
