// The 2D contour card over a headless workspace with drawn outlines and a
// scripted contour recommender: its defaults, cut-through and the depth it
// sends, the records it writes and restores, the side's measures from the
// real detectors, and the refreshes that keep a saved tool.

#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/workspace/FeatureScene.h"

#include "library/ui/CutterInUse.h"
#include "project/ProjectManager.h"
#include "recommend/Graph2DRecommendParams.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace featurescene;

namespace {

Tool cutter(const QString& id, const QString& name)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    return tool;
}

// The first tool is the recommended one and the whole list its alternatives, so the slot lists all
// of them. The list must not be empty, because first() needs an element.
ToolRecommendationResponse recommending(const QList<Tool>& tools)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {RecommendedToolResult{tools.first(), tools, QString(), QString()}};
    return response;
}

class Contour2DItemCard : public testing::Test
{
protected:
    Contour2DItemCard()
    {
        // The stock height is what the end depth shows while cut-through is on, so it has to be
        // set before a test builds its card.
        ProjectManager::getInstance().getProjectInfo().stStockInfo.height = 20.0;
        Contour2DSchemeItemWgt::setRecommender([this](const Graph2DRecommendParams& params) {
            requests.push_back(params);
            // Read at each call, so a test can assign answer midway and the next request gets the
            // new one.
            return answer;
        });
        // Two circles of radius 4 whose gap is 2 outside.
        left = scene.outline(circleRing(4.0f, 64));
        // The centres are 10 apart and each radius is 4, which leaves 10 - 4 - 4 = 2 between the
        // outlines.
        right = scene.outline(circleRing(4.0f, 64, glm::vec3(10.0f, 0.0f, 0.0f)));
        ids = {left->uuid, right->uuid};
    }
    // The recommender is held by the class and its lambda captures this fixture, so it must not
    // stay installed after the test.
    ~Contour2DItemCard() override { Contour2DSchemeItemWgt::setRecommender(nullptr); }

    // A missing child fails the test by name, but null is still returned and the caller goes on
    // with it.
    template <typename T> T* child(QWidget& card, const char* name)
    {
        auto* found = card.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    UnitDoubleSpinBox* endField(QWidget& card)
    {
        return child<UnitDoubleSpinBox>(card, "lineEdit_end_depth");
    }

    FeatureScene scene;
    // The workspace the cards choose from and measure in: the one the
    // scene's reset leaves.
    Interaction* facade = Interaction::getInstance();
    Mesh* left = nullptr;
    Mesh* right = nullptr;
    std::vector<std::string> ids;
    // Each recommendation adds one entry, so the size tells how often the card asked and back()
    // what it sent last.
    std::vector<Graph2DRecommendParams> requests;
    ToolRecommendationResponse answer =
        recommending({cutter("r1", "Flat 2"), cutter("r2", "Flat 3")});
    ModalScript boxes;
};

} // namespace

// Cut-through is on by default, so the end depth shows the stock's 20 and cannot be edited. With
// no objects there is nothing to measure, and both measures read -1.
TEST_F(Contour2DItemCard, ANewCardWithoutObjectsHasTheDefaultsAndAnEmptySlot)
{
    Contour2DSchemeItemWgt card("2D Contour-1", 0, {}, {}, facade, nullptr);
    card.show();
    EXPECT_EQ(child<UnitDoubleSpinBox>(card, "lineEdit_start_depth")->getValue(), 0.0);
    EXPECT_EQ(endField(card)->getValue(), 20.0);
    EXPECT_FALSE(endField(card)->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(card, "chkSwitch_enable_tab")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(card, "chkSwitch_enable_tcut")->isChecked());
    EXPECT_EQ(child<QComboBox>(card, "comboBox")->currentText(), "Outside");
    EXPECT_EQ(card.minCornerRadius(), -1.0f);
    EXPECT_EQ(card.minLineSpacing(), -1.0f);
    EXPECT_TRUE(card.getSchemeItemInfo().lstTools.isEmpty());
    EXPECT_TRUE(requests.empty()) << "nothing to recommend for";
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(card.itemTitle(), "2D Contour-1");
    EXPECT_EQ(card.chooser()->getChooseType(), CardObjects);
}

TEST_F(Contour2DItemCard, CutThroughSwitchesTheEndDepthWithoutItsOwnHandler)
{
    // A count of 2 with both ids is a preselection, which is what triggers the request at
    // construction.
    Contour2DSchemeItemWgt card("2D Contour-1", 2, ids, {}, facade, nullptr);
    card.show();
    ASSERT_EQ(requests.size(), 1u) << "a preselection recommends at construction";
    EXPECT_EQ(requests[0].machiningEndDepth, 20.0);
    EXPECT_EQ(requests[0].objectIds, ids);
    // The slot offers two cutters, yet the record saves only the one chosen.
    EXPECT_EQ(card.getSchemeItemInfo().lstTools.size(), 1);

    auto* cutThrough = child<QCheckBox>(card, "chkSwitch_enable_tcut");
    cutThrough->setFocus();
    // Space toggles the focused check box as a user would, so the card's own handler runs.
    QTest::keyClick(cutThrough, Qt::Key_Space);
    EXPECT_TRUE(endField(card)->isEnabled());
    EXPECT_EQ(endField(card)->getValue(), 3.0);
    // Switching off enables the field and writes 3 into it. If that write also ran the handler for
    // a typed depth, there would be a third request here.
    ASSERT_EQ(requests.size(), 2u) << "one request: the depth handler stayed quiet";
    EXPECT_EQ(requests[1].machiningEndDepth, 3.0);

    QTest::keyClick(cutThrough, Qt::Key_Space);
    EXPECT_FALSE(endField(card)->isEnabled());
    // Switching on again takes the depth from the stock, not from the 3 shown before.
    EXPECT_EQ(endField(card)->getValue(), 20.0);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].machiningEndDepth, 20.0);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Cut-through decides which end depth counts: off keeps the saved 5, on replaces it with the
// stock's 20. A record without the key is treated as on.
TEST_F(Contour2DItemCard, RecordsComeBackWithTheirDepthsAndDefaults)
{
    struct Case
    {
        const char* name;
        QJsonObject json;
        double shownEnd;
        bool enabled;
        float corner;
    };
    // Holds neither the cut-through switch nor a measure, so it stands for a record whose keys are
    // absent.
    const QJsonObject base{{"nSelectObjCount", 0}, {"startDepth", 1.0}, {"endDepth", 5.0}};
    QJsonObject off = base;
    off.insert("cutThrough", false);
    off.insert("minCornerRadius", 1.5);
    QJsonObject on = base;
    on.insert("cutThrough", true);
    for (const Case& c : {Case{"cut-through off", off, 5.0, true, 1.5f},
                          Case{"cut-through on", on, 20.0, false, -1.0f},
                          Case{"keys absent", base, 20.0, false, -1.0f}}) {
        Contour2DSchemeItemInfo record;
        record.fromJson(c.json);
        Contour2DSchemeItemWgt card("2D Contour-1", 0, {}, {}, facade, nullptr);
        card.setSchemeItemInfo(record);
        EXPECT_EQ(endField(card)->getValue(), c.shownEnd) << c.name;
        EXPECT_EQ(endField(card)->isEnabled(), c.enabled) << c.name;
        const Contour2DSchemeItemInfo back = card.getSchemeItemInfo();
        EXPECT_EQ(back.endDepth, c.shownEnd) << c.name;
        EXPECT_EQ(back.startDepth, 1.0) << c.name;
        // The saved radius of 1.5 comes back unmeasured, since the card has no objects; an absent
        // one reads -1.
        EXPECT_EQ(back.minCornerRadius, c.corner) << c.name;
        EXPECT_EQ(back.minLineSpacing, -1.0f) << c.name;
    }
}

TEST_F(Contour2DItemCard, TheSideChoosesWhatTheDetectorsMeasure)
{
    const std::vector<Mesh*> meshes{left, right};
    struct Case
    {
        const char* side;
        float corner;
        float spacing;
    };
    // The flag tells the detectors the side: false for Inside, true for Outside. The expected
    // values come from the same workspace the card measures in.
    const float insideCorner = facade->detectRoundCorner_2D(meshes, false);
    // If both sides gave the same radius, a card measuring the wrong side would still pass.
    ASSERT_NE(insideCorner, facade->detectRoundCorner_2D(meshes, true)) << "a telling fixture";
    Contour2DSchemeItemWgt card("2D Contour-1", 2, ids, {}, facade, nullptr);
    auto* side = child<QComboBox>(card, "comboBox");
    // A new card starts on Outside, so this order makes each step a real change. Setting a combo
    // box to the index it already has emits no change, and no request would follow.
    for (const Case& c : {Case{"Inside", insideCorner, facade->detectNarrowDist_2D(meshes, false)},
                          Case{"On Vector", -1.0f, -1.0f},
                          Case{"Outside", facade->detectRoundCorner_2D(meshes, true),
                               facade->detectNarrowDist_2D(meshes, true)}}) {
        const std::size_t before = requests.size();
        side->setCurrentIndex(side->findText(QLatin1String(c.side)));
        ASSERT_EQ(requests.size(), before + 1) << c.side;
        // On Vector has no side to measure, so both values sent are -1.
        EXPECT_EQ(requests.back().minCornerRadius, c.corner) << c.side;
        EXPECT_EQ(requests.back().minLineSpacing, c.spacing) << c.side;
        EXPECT_EQ(card.getSchemeItemInfo().contourPosition, side->currentIndex());
    }
}

TEST_F(Contour2DItemCard, AChoiceEndingOnAnEmptySelectionKeepsTheMeasuresButRecommends)
{
    Contour2DSchemeItemWgt card("2D Contour-1", 2, ids, {}, facade, nullptr);
    // This side yields a corner radius, the circles' own 4. It is also the second request, after
    // the one at construction.
    child<QComboBox>(card, "comboBox")->setCurrentIndex(1);
    scene.scene().selectedMeshes = {left, right};
    emit card.chooser()->sigEndChooseObj(false);
    // The measure is up to date as soon as the signal returns; only the recommendation waits for
    // the event loop.
    const float measured = card.minCornerRadius();
    EXPECT_NEAR(measured, 4.0f, 0.01f);
    ASSERT_TRUE(testwait::pumpUntil("the queued refresh", [&] { return requests.size() == 3; }));

    // An empty selection has nothing to measure, so the former values stay and go out with the
    // next request.
    scene.scene().selectedMeshes.clear();
    QSignalSpy ended(&card, &SchemeItemCardBase::sigEndChooseObj);
    emit card.chooser()->sigEndChooseObj(true);
    ASSERT_EQ(ended.size(), 1);
    // The card passes the button's flag on unchanged.
    EXPECT_TRUE(ended[0][0].toBool());
    EXPECT_EQ(card.minCornerRadius(), measured);
    EXPECT_EQ(requests.size(), 3u) << "not before the event loop turns";
    ASSERT_TRUE(testwait::pumpUntil("the second refresh", [&] { return requests.size() == 4; }));
    EXPECT_EQ(requests.back().minCornerRadius, measured);
}

// A refresh must take up the new stock and yet leave the cutter alone. The scripted answer leads
// with r1 and the record holds r2, so a slot that simply took the answer would show r1.
TEST_F(Contour2DItemCard, MarkingToolsDirtyReadsTheStockAgainAndKeepsTheSavedTool)
{
    Contour2DSchemeItemInfo record;
    record.nSelectObjCount = 2;
    record.lstSelectMashID = ids;
    record.lstTools = {cutter("r2", "Flat 3")};
    Contour2DSchemeItemWgt card("2D Contour-1", 0, {}, {}, facade, nullptr);
    card.setSchemeItemInfo(record);
    EXPECT_EQ(card.getSchemeItemInfo().lstTools.first().getId(), "r2") << "restored, not r1";

    // Changing the stock does not reach the card by itself; marking the tools dirty is what makes
    // it read the height again.
    ProjectManager::getInstance().getProjectInfo().stStockInfo.height = 30.0;
    const std::size_t before = requests.size();
    card.markToolsDirty();
    ASSERT_EQ(requests.size(), before + 1);
    // The record left cut-through at its default, so the end depth follows the stock from 20 to
    // 30, in the request and in the field.
    EXPECT_EQ(requests.back().machiningEndDepth, 30.0);
    EXPECT_EQ(endField(card)->getValue(), 30.0);
    EXPECT_EQ(card.getSchemeItemInfo().lstTools.first().getId(), "r2");
    // The refresh has already run when markToolsDirty returns, so the mark is gone again.
    EXPECT_FALSE(card.areToolsDirty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Contour2DItemCard, ClearingTheChoiceEmptiesTheSlotAndTheMeasures)
{
    Contour2DSchemeItemWgt card("2D Contour-1", 2, ids, {}, facade, nullptr);
    child<QComboBox>(card, "comboBox")->setCurrentIndex(1);
    // Without a measure and a tool to begin with, the checks after the clear would pass on a card
    // that does nothing.
    ASSERT_GT(card.minCornerRadius(), 0.0f);
    ASSERT_FALSE(card.getSchemeItemInfo().lstTools.isEmpty());
    QSignalSpy cleared(&card, &SchemeItemCardBase::sigClearChooseObj);
    emit card.chooser()->sigClearChooseObjs();
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(card.minCornerRadius(), -1.0f);
    EXPECT_EQ(card.minLineSpacing(), -1.0f);
    EXPECT_TRUE(card.getSchemeItemInfo().lstTools.isEmpty());
    // The slot still returns a tool object, but not one that counts as a selection to save.
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(card.toolSlot()->getCurrentTool()));
}

TEST_F(Contour2DItemCard, AToolPickedInTheSlotIsTheRecordsOnlyTool)
{
    Contour2DSchemeItemWgt card("2D Contour-1", 2, ids, {}, facade, nullptr);
    card.show();
    CutterCmbWgt* slot = card.toolSlot();
    ASSERT_EQ(slot->count(), 2);
    slot->setFocus();
    // Down on a closed combo box moves the choice by one entry, from r1 to r2, without opening the
    // popup.
    QTest::keyClick(slot, Qt::Key_Down);
    const QList<Tool> saved = card.getSchemeItemInfo().lstTools;
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].getId(), "r2");

    // Recommending again with nothing usable empties the slot, loudly.
    answer = ToolRecommendationResponse();
    answer.status = ToolRecommendationStatus::NoMatchingTool;
    QTest::mouseClick(card.recommendButton(), Qt::LeftButton);
    // Even the user's own pick goes when the recommendation finds nothing.
    EXPECT_TRUE(card.getSchemeItemInfo().lstTools.isEmpty());
    // The button reports the failure in a box, whereas the silent requests of the other tests
    // leave none.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tool Recommendation");
}

// A card not generated yet counts as a user of the cutter it holds when
// the library deletes one: the question names it, and the card loses the
// cutter as an operation's card does, its slot saying which was deleted.
// A cutter only offered in its list is not held; a closed card is no user.
TEST_F(Contour2DItemCard, ACutterDeletedInTheLibraryLeavesTheCardThatHeldIt)
{
    Contour2DSchemeItemWgt card("2D Contour-1", 2, ids, {}, facade, nullptr);
    card.show();
    CutterCmbWgt* slot = card.toolSlot();
    ASSERT_EQ(slot->count(), 2);
    slot->setFocus();
    QTest::keyClick(slot, Qt::Key_Down);
    // The first card now holds r2 and merely lists r1, which the questions below depend on.
    ASSERT_EQ(card.getSchemeItemInfo().lstTools.value(0).getId(), "r2");
    {
        // Lives in its own block, so that closing it before the next check ends its use of r1.
        Contour2DSchemeItemWgt other("2D Contour-2", 2, ids, {}, facade, nullptr);
        ASSERT_EQ(other.currentTool().getId(), "r1");
        // The first card offers r1 as well but is not named, because it holds r2.
        EXPECT_EQ(CutterInUse::operationsUsing("r1"), QStringList{"2D Contour-2"});
    }
    EXPECT_TRUE(CutterInUse::operationsUsing("r1").isEmpty());
    EXPECT_EQ(CutterInUse::operationsUsing("r2"), QStringList{"2D Contour-1"});

    // A tool built anew with the same id and name is enough; it need not be the object the card
    // holds.
    CutterInUse::instance().forget(cutter("r2", "Flat 3"));
    EXPECT_FALSE(card.holdsCutter("r2"));
    EXPECT_TRUE(CutterInUse::operationsUsing("r2").isEmpty());
    // Holds for an empty list too: the deleted cutter must not be saved, whatever else is.
    for (const Tool& kept : card.getSchemeItemInfo().lstTools)
        EXPECT_NE(kept.getId(), "r2");
    EXPECT_TRUE(card.currentTool().getToolName().isEmpty());
    // The slot's text is now a notice, not a cutter's name, so the current tool, whose name is
    // empty, tells whether one is chosen.
    EXPECT_EQ(slot->currentText(), "\"Flat 3\" deleted: choose a cutter");
}
