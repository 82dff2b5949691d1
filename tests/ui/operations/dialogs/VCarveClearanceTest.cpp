// The V-carve dialog's clearance tools: an engraving cutter shown by its
// tip with the library's step-over share turned into millimetres, loaded
// tools shown as stored, typed values written into the current entry only,
// moves and deletes that keep the tree and the tool list in step, and the
// order Calculate writes them in.
#include "tests/ui/operations/dialogs/VCarveDialogKit.h"

#include <QLocale>

namespace {

using vcarvekit::VCarveKit;

// Each test starts with the V-bit handed in, clearing switched on and no clearance entry, so the
// first tool added becomes row 0 of the tree.
class VCarveClearance : public VCarveKit
{
protected:
    void SetUp() override
    {
        // The signal hands its slot's return value back to the dialog, and 0 means the operation
        // was accepted.
        QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [](Paths*) { return 0; });
        handIn();
        useClearanceTools(true);
    }
    // A top-level item is one tool and its children hold that tool's values: 1 is the feed, 4 the
    // tool number, 5 the diameter, 6 the step-over. The row and index must exist, as Qt returns
    // null for a missing item.
    QString child(int row, int index) const
    {
        return tree()->topLevelItem(row)->child(index)->text(0);
    }
    // Formats through the default locale, as the form does, so 0.08 is expected as "0,080" where
    // the decimal sign is a comma.
    static QString mm(double value) { return QLocale().toString(value, 'f', 3); }
    bool upEnabled() const { return in<QToolButton>("toolButton_move_up")->isEnabled(); }
    bool downEnabled() const { return in<QToolButton>("toolButton_move_down")->isEnabled(); }
    // Reads the ids from the list behind the tree; set beside entryNames(), which reads the tree
    // itself, it shows whether the two agree.
    QStringList listIds() const
    {
        QStringList ids;
        for (const Tool& tool : dialog.clearanceTools()->listTools())
            ids << tool.getId();
        return ids;
    }
};

} // namespace

TEST_F(VCarveClearance, AnEngravingCutterShowsItsTipAndItsStepOverInMillimetres)
{
    EXPECT_TRUE(in("pushButton_help_clearn")->isHidden()); // it has nothing to show
    addTool("Engraver"); // tip 0.2, diameter 3.175, step over 40 %
    EXPECT_EQ(text("label_tool_clearn"), "Engraver");
    EXPECT_EQ(text("label_data_diameter_clearn"), mm(0.2));
    // 40 % of the 0.2 tip gives 0.08; taken from the 3.175 diameter it would be 1.27.
    EXPECT_EQ(text("lineEdit_step_over_clearn"), mm(0.08));
    EXPECT_EQ(child(0, 5), mm(3.175));
    EXPECT_EQ(child(0, 6), mm(0.08));
    EXPECT_EQ(child(0, 7), "3");

    addTool("Flat 3"); // a flat end takes its share of its diameter
    EXPECT_EQ(text("label_data_diameter_clearn"), mm(3.0));
    EXPECT_EQ(text("lineEdit_step_over_clearn"), mm(1.2));
    clickEntry(0);
    EXPECT_EQ(text("label_data_diameter_clearn"), mm(0.2));
}

TEST_F(VCarveClearance, ALoadedToolShowsItsStepOverAsStored)
{
    auto* flat = new Tool;
    flat->setId(QStringLiteral("flat3"));
    flat->setToolName(QStringLiteral("Flat 3"));
    flat->setToolType(1);
    flat->setDiameter(3.0);
    flat->setStepOver(1.5); // millimetres, as Calculate stored it
    flat->setToolNumber(3);
    carve.appendTool(flat);
    dialog.setPathInfo(&carve);
    // The operation's first tool is the V-bit, so only the one appended after it becomes an entry.
    EXPECT_EQ(entryNames(), QStringList{"Flat 3"});
    // Taken as a percentage of the 3 mm diameter, the stored 1.5 would turn into 0.045.
    EXPECT_EQ(text("lineEdit_step_over_clearn"), mm(1.5));
    EXPECT_EQ(text("lineEdit_tool_number_clearn"), "3");
    EXPECT_FALSE(upEnabled());
    EXPECT_FALSE(downEnabled());
}

TEST_F(VCarveClearance, ATypedFeedChangesOnlyTheCurrentEntry)
{
    addTool("Flat 3");
    addTool("Flat 4");
    // Adding a tool makes it current, so the first entry has to be clicked before typing.
    clickEntry(0);
    type("lineEdit_feedrate_clearn", "777");
    EXPECT_EQ(child(0, 1), "777");
    EXPECT_EQ(child(1, 1), "1200");
    clickEntry(1);
    EXPECT_EQ(text("lineEdit_feedrate_clearn"), "1200");
    clickEntry(0);
    EXPECT_EQ(text("lineEdit_feedrate_clearn"), "777");

    click("btnMainCalculate");
    // The V-bit keeps place 0 and the entries follow in tree order, hence places 1 and 2 below.
    ASSERT_EQ(carve.getTools().size(), 3);
    EXPECT_EQ(carve.getTools().at(1)->getFeedrate(), 777);
    EXPECT_EQ(carve.getTools().at(2)->getFeedrate(), 1200);
    // The library's own values stay on the list's tools.
    EXPECT_EQ(dialog.clearanceTools()->listTools().first().getFeedrate(), 1200);
}

TEST_F(VCarveClearance, MovesSwapTheTreeAndTheListAndCalculateKeepsTheOrder)
{
    addTool("Flat 3");
    addTool("Flat 4");
    EXPECT_TRUE(upEnabled());
    EXPECT_FALSE(downEnabled());
    clickEntry(0);
    EXPECT_FALSE(upEnabled());
    EXPECT_TRUE(downEnabled());

    click("toolButton_move_down");
    EXPECT_EQ(entryNames(), (QStringList{"Flat 4", "Flat 3"}));
    EXPECT_EQ(listIds(), (QStringList{"flat4", "flat3"}));
    EXPECT_EQ(text("label_tool_clearn"), "Flat 3"); // the moved entry
    EXPECT_TRUE(upEnabled());
    EXPECT_FALSE(downEnabled());
    click("btnMainCalculate");
    EXPECT_EQ(toolIds(), (QStringList{"vbit", "flat4", "flat3"}));
    // The numbers in brackets are rebuilt in the new order, 1 then 4 then 3, while the title
    // behind them stays.
    EXPECT_EQ(carve.getPathName(), "[T1,4,3]Logo");

    click("toolButton_move_up");
    EXPECT_EQ(entryNames(), (QStringList{"Flat 3", "Flat 4"}));
    EXPECT_EQ(listIds(), (QStringList{"flat3", "flat4"}));
    EXPECT_FALSE(upEnabled());
    EXPECT_TRUE(downEnabled());
}

TEST_F(VCarveClearance, DeletingTheOnlyEntryLeavesTheVBitAloneWithClearingOn)
{
    click("pushButton_delete");
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.front().title, "note");
    EXPECT_EQ(script.boxes.front().text, "no tool selected");

    addTool("Flat 3");
    click("pushButton_delete");
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.clearanceTools()->count(), 0);
    EXPECT_FALSE(upEnabled());
    EXPECT_FALSE(downEnabled());
    click("btnMainCalculate");
    EXPECT_EQ(toolIds(), QStringList{"vbit"});
    // The flag follows the check box, not the number of entries left.
    EXPECT_TRUE(carve.getEnableClear());
}

TEST_F(VCarveClearance, OfTwoSameNamedEntriesTheSecondIsDeleted)
{
    addTool("Flat 3");
    addTool("Flat 3");
    // The 7 tells the twins apart: a delete by name would take the first and leave the 7 behind.
    type("lineEdit_tool_number_clearn", "7"); // the second, current
    clickEntry(1);
    click("pushButton_delete");
    EXPECT_EQ(entryNames(), QStringList{"Flat 3"});
    EXPECT_EQ(child(0, 4), "3");
    EXPECT_EQ(dialog.clearanceTools()->count(), 1);
    EXPECT_EQ(text("lineEdit_tool_number_clearn"), "3");
}

TEST_F(VCarveClearance, AnEmptiedEntryValueRefusesCalculate)
{
    addTool("Flat 3");
    type("lineEdit_spindle_speed_clearn", QString());
    click("btnMainCalculate");
    ASSERT_FALSE(script.boxes.empty());
    EXPECT_EQ(script.boxes.back().text, "Spindle Speed (Flat 3): enter a number.");
    // The refusal comes before any tool is written, so flat3 has not joined the operation.
    EXPECT_EQ(toolIds(), QStringList{"vbit"}); // as handed in
}
