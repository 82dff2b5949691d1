// Recommendations put into a card's tool slot and cutter selector, fresh
// or keeping the cutter the user chose, without the selector's signals.
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

Tool namedTool(const QString& id, const QString& name, int feed = 100)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    tool.setFeedrate(feed);
    tool.setMaterialPropertyId(id + "-data");
    return tool;
}

RecommendedToolResult resultOf(const Tool& tool, const QList<Tool>& alternatives)
{
    RecommendedToolResult result;
    result.tool = tool;
    result.alternatives = alternatives;
    return result;
}

ToolRecommendationResponse succeeded(const RecommendedToolResult& result)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {result};
    return response;
}

// Every signal a card listens to, counted.
struct SelectorSignals
{
    explicit SelectorSignals(CutterCmbWgt& selector)
        : index(&selector, qOverload<int>(&QComboBox::currentIndexChanged)),
          text(&selector, &QComboBox::currentTextChanged),
          edit(&selector, &QComboBox::editTextChanged)
    {
    }
    int total() const { return index.count() + text.count() + edit.count(); }
    QSignalSpy index;
    QSignalSpy text;
    QSignalSpy edit;
};

const Tool a = namedTool("a", "Flat 6");
const Tool b = namedTool("b", "Flat 3");

TEST(ToolSlotFilling, FreshRecommendations)
{
    CutterCmbWgt selector;
    SelectorSignals heard(selector);
    Tool slot = namedTool("old", "Old cutter");

    // A tool with an id but no name and no alternatives is no recommendation.
    Tool nameless;
    ToolSlotHelper::applyFresh(&selector, resultOf(nameless, {}), slot);
    EXPECT_TRUE(slot.getToolName().isEmpty());
    EXPECT_FALSE(selector.inRecommendationMode());
    EXPECT_EQ(selector.count(), 1);

    ToolSlotHelper::applyFresh(&selector, resultOf(a, {a, b}), slot);
    EXPECT_EQ(slot.getId(), "a");
    EXPECT_EQ(selector.count(), 2); // the recommended cutter is listed once
    EXPECT_EQ(selector.currentIndex(), 0);

    // Without a recommended id the first alternative leads.
    Tool none = a;
    none.setId("");
    ToolSlotHelper::applyFresh(&selector, resultOf(none, {b, a}), slot);
    EXPECT_EQ(slot.getId(), "b");
    EXPECT_EQ(selector.itemData(0).toString(), "b");

    // A failed response clears; a missing selector leaves the slot alone.
    ToolRecommendationResponse failed;
    failed.status = ToolRecommendationStatus::NoMatchingTool;
    ToolSlotHelper::applyFresh(nullptr, resultOf(a, {a}), slot);
    EXPECT_EQ(slot.getId(), "b");
    ToolSlotHelper::applyFresh(&selector, failed, slot);
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(slot));
    EXPECT_EQ(selector.currentText(), "None");
    EXPECT_EQ(heard.total(), 0);
    EXPECT_FALSE(selector.signalsBlocked());
}

TEST(ToolSlotFilling, RestoringKeepsTheChosenCutter)
{
    CutterCmbWgt selector;
    SelectorSignals heard(selector);

    // Listed: stays selected, with the slot copy's cutting data.
    Tool slot = namedTool("b", "Flat 3", 777);
    ToolSlotHelper::applyAndRestore(&selector, succeeded(resultOf(a, {a, b})), slot);
    EXPECT_EQ(selector.currentIndex(), 1);
    EXPECT_EQ(slot.getId(), "b");
    EXPECT_EQ(slot.getFeedrate(), 777);
    EXPECT_EQ(selector.getCurrentTool().getMaterialPropertyId(), "b-data");

    // Not listed: shown as a custom cutter outside the list, slot unchanged.
    Tool mine = namedTool("mine", "My engraver");
    ToolSlotHelper::applyAndRestore(&selector, succeeded(resultOf(a, {a, b})), mine);
    EXPECT_EQ(selector.currentIndex(), -1);
    EXPECT_EQ(selector.currentText(), "My engraver");
    ASSERT_NE(selector.lineEdit(), nullptr);
    EXPECT_TRUE(selector.lineEdit()->isReadOnly());
    EXPECT_EQ(mine.getId(), "mine");
    EXPECT_EQ(selector.count(), 2);

    // No persisted cutter: the recommendation fills the slot.
    Tool empty;
    ToolSlotHelper::applyAndRestore(&selector, resultOf(a, {a}), empty);
    EXPECT_EQ(empty.getId(), "a");
    EXPECT_EQ(heard.total(), 0);
}

TEST(ToolSlotFilling, FailedResponsesWithEmptyAndPersistedSlots)
{
    ToolRecommendationResponse failed;
    failed.status = ToolRecommendationStatus::EmptyLibrary;
    CutterCmbWgt selector;
    Tool filled;
    ToolSlotHelper::applyFresh(&selector, resultOf(a, {a, b}), filled);
    SelectorSignals heard(selector);

    Tool empty;
    const QString emptyId = empty.getId();
    ToolSlotHelper::applyAndRestore(&selector, failed, empty);
    EXPECT_EQ(empty.getId(), emptyId);
    EXPECT_EQ(selector.currentIndex(), 0); // untouched
    EXPECT_EQ(selector.getCurrentTool().getId(), "a");

    Tool mine = namedTool("mine", "My engraver");
    ToolSlotHelper::applyAndRestore(&selector, failed, mine);
    EXPECT_EQ(selector.currentText(), "My engraver");
    EXPECT_EQ(selector.getCurrentTool().getId(), "mine");
    EXPECT_EQ(mine.getId(), "mine");

    // A selector the card had blocked stays blocked.
    selector.blockSignals(true);
    ToolSlotHelper::applyAndRestore(&selector, succeeded(resultOf(a, {a})), mine);
    EXPECT_TRUE(selector.signalsBlocked());
    selector.blockSignals(false);
    EXPECT_EQ(heard.total(), 0);
}

} // namespace
