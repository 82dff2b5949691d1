// Batch numbering: the rows of the assignment dialog, its size, the
// number cell's edit cycle, the hover highlight, the mapping it hands
// back, and the export dialog applying it across the project.
#include "tests/support/WaitFor.h"
#include "tests/ui/operations/export/ExportDialogFixture.h"
#include "ui/operations/export/ToolNumberAssignDialog.h"
#include "ui/operations/export/ToolNumberEditWidget.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace {

// Checks batch numbering first on the assignment dialog alone and then through the export dialog.
// The dialog is built from parallel lists of names, types, numbers and keys, and folds them into
// one row per cutter. Simulated mouse and key events edit a row's number cell, and confirming the
// dialog turns the cells into a mapping from key to number, while cancelling leaves that mapping
// empty. The closing test runs the same edit inside a scripted modal box and follows the mapping
// into the project's tools, names and table.
std::vector<QString> texts(std::initializer_list<const char*> list)
{
    std::vector<QString> result;
    for (const char* text : list)
        result.emplace_back(QString::fromUtf8(text));
    return result;
}

QTableWidget* assignTable(QDialog& dialog)
{
    return dialog.findChild<QTableWidget*>("ToolNumberAssignTable");
}

// The object names are the link between these helpers and the widget. findChild gives null for any
// other name, so a rename there has to be repeated here.
QLineEdit* lineOf(ToolNumberEditWidget& cell)
{
    return cell.findChild<QLineEdit*>("ToolNumberEditWidget_lineEdit");
}
QString labelOf(ToolNumberEditWidget& cell)
{
    return cell.findChild<QLabel*>("ToolNumberEditWidget_label")->text();
}
QToolButton* buttonOf(ToolNumberEditWidget& cell)
{
    return cell.findChild<QToolButton*>("ToolNumberEditWidget_editBtn");
}

TEST(BatchAssign, EachCutterOnceWithItsFirstNumberAndFallbackKeys)
{
    // Five entries fold into three rows. Key "a" stands at positions 0, 1 and 3, so its row keeps
    // the first number, 4, and drops 5 and 6. Position 2 has an empty key and position 4 has none,
    // as the key list is one shorter; both fall back to name and type, giving "Flat 3|Flat End"
    // and "Odd|V-Bit". The number "x" cannot be read and becomes 0.
    ToolNumberAssignDialog dialog(texts({"Flat 6", "Flat 6", "Flat 3", "Flat 6", "Odd"}),
                                  texts({"Flat End", "Flat End", "Flat End", "Flat End", "V-Bit"}),
                                  texts({"4", "5", "2", "6", "x"}), nullptr,
                                  texts({"a", "a", "", "a"}));
    QTableWidget* table = assignTable(dialog);
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 1)->text(), "Flat 6 Flat End");
    EXPECT_EQ(table->item(1, 1)->text(), "Flat 3 Flat End");
    EXPECT_EQ(labelOf(*dialog.editWidget(0)), "4");
    EXPECT_EQ(labelOf(*dialog.editWidget(2)), "0");

    // Confirm without changes hands every key back with its number.
    dialog.findChild<QPushButton*>("btnMain_Confirm")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QMap<QString, int> expected = {{"a", 4}, {"Flat 3|Flat End", 2}, {"Odd|V-Bit", 0}};
    EXPECT_EQ(dialog.getToolNumberMapping(), expected);
}

TEST(BatchAssign, CancelHandsBackAnEmptyMapping)
{
    ToolNumberAssignDialog dialog(texts({"Flat 6"}), texts({"Flat End"}), texts({"4"}), nullptr,
                                  texts({"a"}));
    QPushButton* cancel = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "Cancel")
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.getToolNumberMapping().isEmpty());
}

TEST(BatchAssign, AtMostFiveRowsShowAndTheSeparateBarOnlyBeyondThem)
{
    // The two counts lie on either side of the limit of five. Three rows give a table of 3 * 32 +
    // 40 = 136 pixels plus the frame; six give 5 * 32 + 40 = 200 plus the frame, and the sixth row
    // needs the bar.
    for (int count : {3, 6}) {
        SCOPED_TRACE(count);
        std::vector<QString> names, types, numbers, keys;
        for (int i = 0; i < count; ++i) {
            names.push_back(QString("Cutter %1").arg(i));
            types.push_back("Flat End");
            numbers.push_back(QString::number(i + 1));
            keys.push_back(QString("k%1").arg(i));
        }
        ToolNumberAssignDialog dialog(names, types, numbers, nullptr, keys);
        // The dialog has to be shown before the bar is checked, because a child of a hidden window
        // never counts as visible.
        dialog.show();
        QTableWidget* table = assignTable(dialog);
        const int shown = std::min(count, 5);
        EXPECT_EQ(table->height(), shown * 32 + 2 * table->frameWidth() + 40);
        auto* bar = dialog.findChild<QScrollBar*>("ToolNumberAssignScrollBar");
        EXPECT_EQ(bar->isVisible(), count > 5);
        // The size is the same for both counts: extra rows scroll and do not enlarge the dialog.
        EXPECT_EQ(dialog.size(), QSize(400, 270));
        EXPECT_EQ(dialog.windowTitle(), "Batch Assign");
    }
}

TEST(BatchAssign, EnterStoresTheNumberAndEscapeRestoresIt)
{
    ToolNumberAssignDialog dialog(texts({"Flat 6", "Ball 3"}), texts({"Flat End", "Ball Nose"}),
                                  texts({"4", "5"}), nullptr, texts({"a", "b"}));
    dialog.show();
    ToolNumberEditWidget& first = *dialog.editWidget(0);
    // The spy separates a stored number from a discarded one: Return must add one emission and
    // Escape none.
    QSignalSpy changed(&first, &ToolNumberEditWidget::valueChanged);

    QTest::mouseDClick(&first, Qt::LeftButton);
    ASSERT_TRUE(first.isEditing());
    // One Backspace is enough to empty the field, because the old number has a single digit.
    QTest::keyClick(lineOf(first), Qt::Key_Backspace);
    QTest::keyClicks(lineOf(first), "7");
    QTest::keyClick(lineOf(first), Qt::Key_Return);
    EXPECT_FALSE(first.isEditing());
    EXPECT_EQ(labelOf(first), "7");
    // This is an assertion and not an expectation, because the next line reads the first emission
    // and would be out of range without it.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 7);

    QTest::mouseDClick(&first, Qt::LeftButton);
    QTest::keyClicks(lineOf(first), "9");
    QTest::keyClick(lineOf(first), Qt::Key_Escape);
    EXPECT_EQ(labelOf(first), "7");
    EXPECT_EQ(changed.count(), 1);

    // Only two digits get in.
    QTest::mouseDClick(&first, Qt::LeftButton);
    // The old number is 7, yet the field ends as "12" and not "71". Typing therefore replaces the
    // old number, and the third digit is what the limit rejects.
    QTest::keyClicks(lineOf(first), "123");
    EXPECT_EQ(lineOf(first)->text(), "12");
    QTest::keyClick(lineOf(first), Qt::Key_Escape);

    dialog.findChild<QPushButton*>("btnMain_Confirm")->click();
    // The mapping carries the edited 7 for the first cutter and the untouched 5 for the second, so
    // confirming collects all rows and not just the changed ones.
    EXPECT_EQ(dialog.getToolNumberMapping().value("a"), 7);
    EXPECT_EQ(dialog.getToolNumberMapping().value("b"), 5);
}

TEST(BatchAssign, TheConfirmIconFinishesTheEditOnceAndAnEmptyEntryKeepsTheNumber)
{
    ToolNumberAssignDialog dialog(texts({"Flat 6"}), texts({"Flat End"}), texts({"4"}), nullptr,
                                  texts({"a"}));
    dialog.show();
    ToolNumberEditWidget& cell = *dialog.editWidget(0);
    QSignalSpy changed(&cell, &ToolNumberEditWidget::valueChanged);

    // The pointer's arrival is simulated, so the test does not depend on where the real cursor is.
    // sendEvent delivers at once and does not take ownership, which allows the event to live on
    // the stack.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&cell, &enter);
    ASSERT_TRUE(buttonOf(cell)->isVisible());
    EXPECT_EQ(buttonOf(cell)->toolTip(), "Edit");
    QTest::mouseClick(buttonOf(cell), Qt::LeftButton);
    ASSERT_TRUE(cell.isEditing());
    EXPECT_EQ(buttonOf(cell)->toolTip(), "Confirm");
    QTest::keyClick(lineOf(cell), Qt::Key_Backspace);
    QTest::keyClicks(lineOf(cell), "8");
    // The same button that opened the edit now ends it. The count of 1 below makes sure that one
    // click does not store the number twice.
    QTest::mouseClick(buttonOf(cell), Qt::LeftButton);
    EXPECT_FALSE(cell.isEditing());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(buttonOf(cell)->toolTip(), "Edit");

    // Emptied and confirmed: the number stays, nothing is reported.
    QTest::mouseDClick(&cell, Qt::LeftButton);
    // The field is emptied before Return. The cell then has to fall back to 8, the number stored
    // by the edit above, and not to the original 4 or to 0.
    QTest::keyClick(lineOf(cell), Qt::Key_Backspace);
    ASSERT_TRUE(lineOf(cell)->text().isEmpty());
    QTest::keyClick(lineOf(cell), Qt::Key_Return);
    EXPECT_EQ(labelOf(cell), "8");
    EXPECT_EQ(cell.value(), 8);
    EXPECT_EQ(changed.count(), 1);
}

TEST(BatchAssign, ARowStaysHighlightedFromItsNumberToItsNameUntilThePointerLeaves)
{
    ToolNumberAssignDialog dialog(texts({"Flat 6", "Ball 3"}), texts({"Flat End", "Ball Nose"}),
                                  texts({"4", "5"}), nullptr, texts({"a", "b"}));
    dialog.show();
    QTableWidget* table = assignTable(dialog);
    // The cells must lie exactly over their table squares before any position is used. Until then,
    // a point computed from the table could miss the row, so events are pumped until the geometry
    // matches.
    ASSERT_TRUE(testwait::pumpUntil("the number cells placed", [&] {
        return dialog.editWidget(1)->geometry() == table->visualRect(table->model()->index(1, 0));
    }));
    QWidget* viewport = table->viewport();
    ToolNumberEditWidget& cell = *dialog.editWidget(1);

    QEvent enter(QEvent::Enter);
    // The pointer starts over the number cell, which is a widget of its own, and then moves onto
    // the table's viewport beside it. The hovered row must stay 1 across that border.
    QCoreApplication::sendEvent(&cell, &enter);
    EXPECT_EQ(dialog.hoveredRow(), 1);
    QTest::mouseMove(viewport, table->visualRect(table->model()->index(1, 1)).center());
    EXPECT_EQ(dialog.hoveredRow(), 1);
    EXPECT_EQ(table->item(1, 0)->background().color(), QColor(229, 243, 255));
    EXPECT_TRUE(cell.isRowHovered());

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(dialog.hoveredRow(), -1);
    // The brush is checked by its style because the highlight must be removed altogether, not
    // painted over with another colour.
    EXPECT_EQ(table->item(1, 0)->background().style(), Qt::NoBrush);
    EXPECT_FALSE(cell.isRowHovered());
}

// The export dialog's "Batch Assign" applies the mapping to every tool of
// each cutter, checked or not.
class BatchAssignFromExport : public exporttest::ExportDialogFixture
{
protected:
    // Call this before the click that opens the menu, and once per test: a second call would save
    // this answerer as the previous one, and the destructor would then restore the wrong one. The
    // name is captured as a bare pointer, so it must outlive the answerer, as a string literal
    // does.
    void chooseMenuAction(const char* objectName)
    {
        previousMenu = ModalSeam::setMenuAnswerer([objectName](QMenu& menu, const QPoint&) {
            for (QAction* action : menu.actions())
                if (action->objectName() == objectName)
                    return action; // the seam triggers it, as a real menu does
            // The cast gives both returns the type QAction*; a plain nullptr would make the
            // lambda's return type ambiguous and stop it compiling.
            return static_cast<QAction*>(nullptr);
        });
    }
    // The answerer is shared state outside the fixture, so the former one is put back for the
    // tests that follow.
    ~BatchAssignFromExport() override { ModalSeam::setMenuAnswerer(std::move(previousMenu)); }

    ModalSeam::MenuAnswerer previousMenu;
};

TEST_F(BatchAssignFromExport, ConfirmRenumbersTheProjectAndCancelChangesNothing)
{
    // The same cutter id "p" is used on two faces and "q" on one. The batch dialog should
    // therefore offer two rows, and a change to the first must reach both faces.
    Paths* a = operation(0, "[T4]A", PathState::Success, {{"p", "Flat 6", 1, 4}});
    Paths* b = operation(0, "[T5]B", PathState::Success, {{"q", "Ball 3", 0, 5}});
    Paths* other = operation(1, "[T4]Other", PathState::Success, {{"p", "Flat 6", 1, 4}});
    open();
    chooseMenuAction("actionBatchAssign");
    QSignalSpy told(dialog.get(), &ExportPathsWidget::sigUpdatePathListInfo);

    // The first round cancels. The step is queued before the click because the box opens, is
    // answered and closes within it.
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        for (QPushButton* button : box.findChildren<QPushButton*>())
            if (button->text() == "Cancel")
                button->click();
        return box.result();
    });
    QTest::mouseClick(named<QPushButton>("btnSetToolNumber"), Qt::LeftButton);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Batch Assign");
    // After Cancel nothing may have happened: the number is the old one, no signal was sent and
    // the project is not marked as changed.
    EXPECT_EQ(a->getTools()[0]->getToolNumber(), 4);
    EXPECT_EQ(told.count(), 0);
    EXPECT_FALSE(manager.getIsProjectChanged());

    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        // The box is shown by the step itself so that the number cell is visible when the
        // simulated input reaches it.
        box.show();
        // The cast relies on the queued menu action having opened the assignment dialog. Queueing
        // another action would make it invalid.
        auto& assign = static_cast<ToolNumberAssignDialog&>(box);
        ToolNumberEditWidget& cell = *assign.editWidget(0);
        QTest::mouseDClick(&cell, Qt::LeftButton);
        QTest::keyClick(lineOf(cell), Qt::Key_Backspace);
        QTest::keyClicks(lineOf(cell), "2");
        QTest::keyClick(lineOf(cell), Qt::Key_Return);
        box.findChild<QPushButton*>("btnMain_Confirm")->click();
        return box.result();
    });
    QTest::mouseClick(named<QPushButton>("btnSetToolNumber"), Qt::LeftButton);
    EXPECT_EQ(a->getTools()[0]->getToolNumber(), 2);
    // This operation lies on the second face, which is not checked when the dialog opens. Its tool
    // changes all the same, and its name follows from "[T4]Other" to "[T2]Other".
    EXPECT_EQ(other->getTools()[0]->getToolNumber(), 2);
    EXPECT_EQ(other->getPathName(), "[T2]Other");
    EXPECT_EQ(b->getTools()[0]->getToolNumber(), 5);
    EXPECT_EQ(dialog->tableRows().toolNumbers, std::vector<QString>({"2", "5"}));
    // Two operations were renumbered, but the listeners are told once for the whole batch.
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(manager.getIsProjectChanged());
}

} // namespace
