// The tool slot list: its fills, fixed slots, heights, and the user's picks
// and deletions on the slots' own combo boxes and buttons.
#include "ui/schemes/base/ToolListWgt.h"

#include "tests/recommend/strategies/StrategyLibrary.h"
#include "tests/support/ModalScript.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sets just the id and the name. The name matters as much as the id, because the tests below read
// a tool with an empty name as an unfilled slot.
Tool cutter(const QString& id, const QString& name)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    return tool;
}

// The role is left at its default, so a filled slot here differs from another only by its tool and
// alternatives.
RecommendedToolResult recommended(const Tool& tool, const QList<Tool>& alternatives = {})
{
    RecommendedToolResult result;
    result.tool = tool;
    result.alternatives = alternatives;
    return result;
}

QStringList ids(const QList<Tool>& tools)
{
    QStringList out;
    for (const Tool& tool : tools)
        out << tool.getId();
    return out;
}

class ToolSlotList : public testing::Test
{
protected:
    // isVisible() is true only once the top-level widget is shown, so the title and button checks
    // need the list on screen.
    ToolSlotList() { list.show(); }

    QListWidget* rows() { return list.findChild<QListWidget*>("lwCutterList"); }
    QWidget* title() { return list.findChild<QWidget*>("wgtCutterListTitle"); }
    // The alternatives run in a ring: slot 0 holds a and offers b, slot 1 holds b and offers c,
    // slot 2 holds c and offers a. The fill reports the height once, which the counts on heights
    // rely on.
    void fillThree()
    {
        list.setToolList({recommended(a, {b}), recommended(b, {c}), recommended(c, {a})});
    }
    // Opens slot `slot`'s popup and takes entry `entry` with the keys.
    void choose(int slot, int entry)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        CutterCmbWgt* selector = list.getIndexCutter(slot);
        ASSERT_NE(selector, nullptr);
        selector->showPopup();
        QAbstractItemView* view = selector->view();
        // Home makes entry count from the top whichever entry is current: entry 0 needs no Down,
        // entry 1 needs one.
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < entry; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }
    void clickDelete(int slot)
    {
        // The button is there but hidden unless one of the delete-button flags is on, so a test
        // sets a flag before calling this.
        auto* del = list.getIndexCutter(slot)->findChild<QPushButton*>("btnImgDel");
        ASSERT_TRUE(del && del->isVisible());
        QTest::mouseClick(del, Qt::LeftButton);
    }

    const Tool a = cutter("a", "Flat 6");
    const Tool b = cutter("b", "Flat 3");
    const Tool c = cutter("c", "Ball 2");
    ModalScript script;
    ToolListWgt list;
    // The spies take the list's address, so they are declared after it; they are also destroyed
    // before it.
    QSignalSpy heights{&list, &ToolListWgt::sigHeightChanged};
    QSignalSpy tools{&list, &ToolListWgt::sigToolsChanged};
};

} // namespace

// Both ways of filling with nothing, by tools and by ids, must end in the same state. Neither
// counts as a change by the user, so sigToolsChanged stays silent.
TEST_F(ToolSlotList, EmptyFillsHideTheTitleAndReportTheEmptyHeight)
{
    fillThree();
    EXPECT_TRUE(title()->isVisible());
    // This is the row height formula with zero rows: a frame width of 1 gives 4 + 2 = 6. The
    // hidden title adds nothing.
    const int empty = 4 + 2 * rows()->frameWidth();
    list.setToolList({});
    // One report comes from fillThree and one from the empty fill.
    ASSERT_EQ(heights.count(), 2);
    EXPECT_EQ(heights.last().at(0).toInt(), empty);
    EXPECT_FALSE(title()->isVisible());
    EXPECT_EQ(list.getCutterCount(), 0);
    EXPECT_EQ(list.height(), empty);

    fillThree();
    list.setCutterList({});
    EXPECT_EQ(heights.last().at(0).toInt(), empty);
    EXPECT_FALSE(title()->isVisible());
    EXPECT_TRUE(list.getCurToolList().isEmpty());
    EXPECT_EQ(tools.count(), 0);
}

TEST_F(ToolSlotList, FillsKeepOneToolPerRowAndGrowTheHeight)
{
    fillThree();
    EXPECT_EQ(list.getCutterCount(), 3);
    EXPECT_EQ(ids(list.getCurToolList()), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(list.getRecommendedToolList().size(), 3);
    const int three = heights.last().at(0).toInt();
    EXPECT_EQ(three, list.height());
    // With a frame width of 1 and a row hint of 30 this is 4 + 2 + 90 = 96, and the whole list is
    // then 25 + 96 = 121.
    EXPECT_EQ(rows()->height(), 4 + 2 * rows()->frameWidth() + 3 * rows()->sizeHintForRow(0));
    EXPECT_EQ(three, 25 + rows()->height());
    // Three rows have the indices 0 to 2; an index past either end yields null, not a neighbouring
    // slot.
    EXPECT_EQ(list.getIndexCutter(3), nullptr);
    EXPECT_EQ(list.getIndexCutter(-1), nullptr);

    // Two more than asked for: nothing added, the height reported again.
    list.ensureFixedSlots(2);
    EXPECT_EQ(list.getCutterCount(), 3);
    EXPECT_EQ(heights.count(), 2);
    EXPECT_EQ(heights.last().at(0).toInt(), three);
    // Asking for zero slots does nothing at all, not even a height report, unlike the call above.
    list.ensureFixedSlots(0);
    EXPECT_EQ(heights.count(), 2);
    EXPECT_EQ(list.getCurToolList().size(), 3);
}

// The reset drops the filled rows and leaves one blank entry in the tools and one in the
// recommendations, so index 0 is valid in both.
TEST_F(ToolSlotList, ResetFixedSlotsLeavesOneEmptySlot)
{
    fillThree();
    list.resetFixedSlots(1);
    ASSERT_EQ(list.getCutterCount(), 1);
    EXPECT_EQ(list.getIndexCutter(0)->currentText(), "None");
    ASSERT_EQ(list.getCurToolList().size(), 1);
    EXPECT_TRUE(list.getCurToolList().at(0).getToolName().isEmpty());
    ASSERT_EQ(list.getRecommendedToolList().size(), 1);
    EXPECT_TRUE(list.getRecommendedToolList().at(0).alternatives.isEmpty());
    EXPECT_TRUE(list.getRecommendedToolList().at(0).role.isEmpty());
    EXPECT_EQ(tools.count(), 0);
}

TEST_F(ToolSlotList, APickInTheSecondSlotReplacesTheSecondTool)
{
    fillThree();
    // Slot 1 lists b and then c, so entry 1 is c. Slot 2 already holds c: the same tool may stand
    // in two slots.
    choose(1, 1);
    ASSERT_EQ(tools.count(), 1);
    EXPECT_EQ(ids(list.getCurToolList()), (QStringList{"a", "c", "c"}));
    EXPECT_EQ(ids(tools.at(0).at(0).value<QList<Tool>>()), (QStringList{"a", "c", "c"}));
}

// The rows, not the stored list, decide what is left after a deletion.
TEST_F(ToolSlotList, DeletingTheFirstOfThreeRebuildsTheToolsFromTheRows)
{
    // The flag is read when a slot is created, so it has to be set before the fill.
    list.setVisibleNewCutterDelButton(true);
    fillThree();
    // This changes the row alone. Dropping entry 0 from the stored tools would give b, c; reading
    // the rows gives b, mine.
    list.getIndexCutter(2)->setCurTool(cutter("mine", "My cutter"));
    clickDelete(0);
    ASSERT_EQ(list.getCutterCount(), 2);
    ASSERT_EQ(tools.count(), 1);
    EXPECT_EQ(ids(list.getCurToolList()), (QStringList{"b", "mine"}));
    // The recommendations are not trimmed along with the rows, so their size can exceed the slot
    // count.
    EXPECT_EQ(list.getRecommendedToolList().size(), 3);
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(ToolSlotList, TheOnlySlotIsKept)
{
    list.resetFixedSlots(1);
    // This setter acts on slots that already exist, so it can follow the reset.
    list.setVisibleCutterDelButton(true);
    clickDelete(0);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tips");
    EXPECT_EQ(script.boxes[0].text, "At least one cutting tool is required.");
    EXPECT_EQ(list.getCutterCount(), 1);
    EXPECT_EQ(tools.count(), 0);
}

TEST_F(ToolSlotList, DeleteButtonsFollowTheNewSlotFlagAndPathBoxesNeverShow)
{
    const auto shows = [this](int slot, const char* name) {
        return list.getIndexCutter(slot)->findChild<QWidget*>(name)->isVisible();
    };
    fillThree();
    list.setVisibleNewCutterDelButton(true);
    EXPECT_FALSE(shows(0, "btnImgDel")); // existing slots keep theirs
    // Three rows exist, so one is added, at index 3, and it takes up the flag set above.
    list.ensureFixedSlots(4);
    EXPECT_TRUE(shows(3, "btnImgDel"));
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(shows(slot, "chkIsShowCutter")) << slot;
    list.setVisibleCutterDelButton(false);
    EXPECT_FALSE(shows(3, "btnImgDel"));
}

// Restored relief tools can be fewer than the rows: the rows beyond keep
// their tools instead of reading past the list.
TEST_F(ToolSlotList, FewerToolsThanRowsLeaveTheLaterRowsAlone)
{
    fillThree();
    const int before = heights.count();
    // One tool reaches row 0 only; rows 1 and 2 keep b and c. The stored tools stay a, b, c, yet
    // the height is reported once more.
    list.ChangeCurToolList({c});
    EXPECT_EQ(list.getIndexCutter(0)->getCurrentTool().getId(), "c");
    EXPECT_EQ(list.getIndexCutter(1)->getCurrentTool().getId(), "b");
    EXPECT_EQ(list.getIndexCutter(2)->getCurrentTool().getId(), "c");
    EXPECT_EQ(list.getIndexCutter(1)->currentText(), "Flat 3");
    EXPECT_EQ(ids(list.getCurToolList()), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(heights.count(), before + 1);
    list.ChangeCurToolList({});
    EXPECT_EQ(list.getIndexCutter(0)->getCurrentTool().getId(), "c");
}

// A pick in a later "+" row pads the tools up to that row, so entry i stays
// the tool of row i.
TEST_F(ToolSlotList, APickInALaterAddedRowPadsTheToolsUpToItsRow)
{
    list.setToolList({recommended(a)});
    list.setVisibleBtnAddKnifeTool(true);
    auto* add = list.findChild<QPushButton*>("btnAddKnifeTool");
    ASSERT_TRUE(add->isVisible());
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(list.getCutterCount(), 3);
    EXPECT_EQ(list.getIndexCutter(2)->currentText(), "None");
    // Added rows do not lengthen the tools: three rows stand beside one tool until something is
    // picked.
    EXPECT_EQ(list.getCurToolList().size(), 1);

    // The blank current tool leaves the row unchosen while b and c become entries 0 and 1.
    list.getIndexCutter(2)->setToolGroup(Tool(), {b, c});
    choose(2, 1);
    ASSERT_EQ(tools.count(), 1);
    const QList<Tool> now = list.getCurToolList();
    // The pick in row 2 grows the list from one to three: a, a blank for row 1, then c.
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(now.at(0).getId(), "a");
    EXPECT_TRUE(now.at(1).getToolName().isEmpty());
    EXPECT_EQ(now.at(2).getId(), "c");

    // The row between takes its own place.
    list.getIndexCutter(1)->setToolGroup(Tool(), {b});
    choose(1, 0);
    EXPECT_EQ(ids(list.getCurToolList()), (QStringList{"a", "b", "c"}));
}

namespace {

// Stored cutter ids: each row lists its cutter's library group; an id the
// library does not know still gets its row, so rows and tools stay aligned.
TEST(ToolSlotListFromIds, EachIdGetsARowListingItsGroup)
{
    using strategytest::cuttingData;
    using strategytest::group;
    strategytest::ArrangedLibrary library;
    // Hides the file's own cutter helper, passing 1 as the second argument and the diameter twice.
    const auto cutter = [](const QString& id, double diameter, const QList<ToolProperties>& data) {
        return strategytest::cutter(id, 1, diameter, diameter, data);
    };
    const ToolProperties alu = cuttingData("p-alu", "alu", 1000);
    library.official(
        {group("root", "Official", "", {}),
         group("g-flat", "Flat", "root", {cutter("f6", 6, {alu}), cutter("f4", 4, {alu})})});
    ToolListWgt list;
    QSignalSpy tools(&list, &ToolListWgt::sigToolsChanged);
    list.setToolList({recommended(cutter("f6", 6, {}))});
    // The middle id is unknown to the library; without a row of its own, f6 would slide to index
    // 1.
    list.setCutterList({"f4", "gone", "f6"});
    ASSERT_EQ(list.getCutterCount(), 3);
    const QList<Tool> now = list.getCurToolList();
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(now.at(0).getId(), "f4");
    EXPECT_TRUE(now.at(1).getToolName().isEmpty());
    EXPECT_EQ(now.at(2).getId(), "f6");

    CutterCmbWgt* first = list.getIndexCutter(0);
    EXPECT_EQ(first->count(), 2);
    // The group lists f6 before f4, so f4 is entry 1. The row shows the whole group with the
    // stored cutter selected.
    EXPECT_EQ(first->getCurIndex(), 1);
    EXPECT_EQ(first->currentText(), "name f4");
    CutterCmbWgt* unknown = list.getIndexCutter(1);
    EXPECT_EQ(unknown->count(), 1);
    EXPECT_EQ(unknown->itemText(0), "None");
    EXPECT_EQ(unknown->currentText(), "None");
    EXPECT_EQ(list.getRecommendedToolList().size(), 1); // left as it was
    EXPECT_EQ(tools.count(), 0);
}

} // namespace
