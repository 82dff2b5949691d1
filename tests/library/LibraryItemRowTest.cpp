/*
 * Drives the library list's row widget through its buttons, its editor and its timer, and checks
 * what it shows and signals. Spies record the signals, and the timer behind a finished edit is
 * fired by hand, so no test waits for it. Most tests use a row standing alone. The last one lets
 * the list widget build the rows through its factory, so an added name travels from the group
 * row's button through the new row's editor and timer to the list's own signal.
 */
#include "library/ui/MaterialItemWidget.h"
#include "tests/support/ModalScript.h"
#include "widgets/ExpandableListWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The name must be the object name of a button in the row: findChild gives null otherwise, and the
// callers use the result at once.
QPushButton* button(const MaterialItemWidget& row, const char* name)
{
    return row.findChild<QPushButton*>(name);
}

// Which of add, edit and delete are shown, as "aed" with '-' for hidden.
std::string shownButtons(const MaterialItemWidget& row)
{
    std::string shown;
    // isHidden reads the button's own flag, so it works on a row that was not shown; isVisible
    // would be false for all three there.
    shown += button(row, "btnAdd")->isHidden() ? '-' : 'a';
    shown += button(row, "btnEdit")->isHidden() ? '-' : 'e';
    shown += button(row, "btnDelete")->isHidden() ? '-' : 'd';
    return shown;
}

void fire(QTimer* timer)
{
    // An idle timer means the key press started nothing. Stopping it before the direct call keeps
    // the event loop from delivering the same timeout again.
    ASSERT_TRUE(timer->isActive());
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

} // namespace

TEST(LibraryItemRow, ButtonKindsShowAndHideTogether)
{
    MaterialItemWidget row("   ", "Oak", false);
    EXPECT_EQ(shownButtons(row), "---");
    struct Case
    {
        int kind;
        bool visible;
        std::string shown;
    };
    // The cases run in order on one row, each from the state the last one left. Kind 7 leaves
    // "-ed" standing, and hiding with kind 0 then also takes away the edit and delete buttons that
    // kind 1 had shown.
    const Case cases[] = {{0, true, "a--"},  {1, true, "-ed"},  {7, false, "-ed"},
                          {0, false, "---"}, {1, false, "---"}, {0, true, "a--"}};
    for (const Case& c : cases) {
        row.setButtonVisible(c.kind, c.visible);
        EXPECT_EQ(shownButtons(row), c.shown) << c.kind << " " << c.visible;
    }
    QSignalSpy adds(&row, &MaterialItemWidget::sigAddItem);
    button(row, "btnAdd")->click();
    ASSERT_EQ(adds.count(), 1);
    EXPECT_EQ(adds.at(0).at(0).toInt(), 0);

    MaterialItemWidget group("", "Wood", false);
    for (QLabel* label : group.findChildren<QLabel*>())
        EXPECT_TRUE(label->isHidden());
    for (QLabel* label : row.findChildren<QLabel*>())
        EXPECT_FALSE(label->isHidden());
}

TEST(LibraryItemRow, FinishedEditGoesOut100msLaterWithItsFlag)
{
    MaterialItemWidget row("   ", "Oak", false);
    row.show();
    QLineEdit* edit = row.findChild<QLineEdit*>();
    QTimer* timer = row.findChild<QTimer*>();
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->isEnabled());
    QSignalSpy finished(&row, &MaterialItemWidget::siglineEditEditFinshed);

    // The flag given when editing starts has to come back as the signal's second argument. The
    // second pass shows that the true of the first is not remembered; takeFirst empties the spy
    // for it.
    for (bool addFlag : {true, false}) {
        if (addFlag)
            row.sltEditLineEdit(true);
        else
            button(row, "btnEdit")->click(); // the row's own edit: flag false
        ASSERT_FALSE(edit->isReadOnly());
        EXPECT_TRUE(edit->isEnabled());
        edit->setText(addFlag ? "Beech" : "Ash");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(timer->interval(), 100);
        EXPECT_TRUE(finished.isEmpty());
        fire(timer);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_FALSE(edit->isEnabled());
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.takeFirst(), (QVariantList{addFlag ? "Beech" : "Ash", addFlag}));
    }
}

TEST(LibraryItemRow, DeleteAsksAndGoesAheadOnlyOnOk)
{
    MaterialItemWidget row("   ", "Oak", false);
    QSignalSpy deletes(&row, &MaterialItemWidget::sigDeleteItem);
    ModalScript script;
    script.answer(QMessageBox::Cancel);
    script.answer(0); // closed without a button
    script.answer(QMessageBox::Ok);
    for (int i = 0; i < 3; ++i)
        button(row, "btnDelete")->click();
    EXPECT_EQ(deletes.count(), 1);
    ASSERT_EQ(script.boxes.size(), 3u);
    EXPECT_EQ(script.boxes[0].title, "Information");
    EXPECT_EQ(script.boxes[0].text,
              "This will permanently delete the group and all its data. This action cannot be "
              "undone. Delete it?");
    EXPECT_EQ(script.boxes[0].buttons.size(), 2);
}

TEST(LibraryItemRow, MaterialListAddsAndRenamesThroughRealRows)
{
    ExpandableListWidget list;
    list.setMaterialListFlag(true);
    // Set before the first item, so that the rows are MaterialItemWidgets, which the static_casts
    // below rely on.
    list.setRowFactory(MaterialItemWidget::rowFactory());
    list.addTopLevelItem("Wood", "g1");
    list.addSubItem("Wood", "Oak", "id1", true);
    list.show();
    QSignalSpy finished(&list, &ExpandableListWidget::sigEditFinshed);

    auto* group = static_cast<MaterialItemWidget*>(list.itemWidget(list.item(0)));
    list.onItemClicked(list.item(0));
    ASSERT_EQ(list.count(), 2);
    button(*group, "btnAdd")->click();
    ASSERT_EQ(list.count(), 3);
    // The new row follows the group at 0 and Oak at 1, and is already being edited.
    auto* added = static_cast<MaterialItemWidget*>(list.itemWidget(list.item(2)));
    QLineEdit* edit = added->findChild<QLineEdit*>();
    EXPECT_EQ(edit->text(), "NEW Wood");
    ASSERT_FALSE(edit->isReadOnly());
    edit->setText("Walnut");
    QTest::keyClick(edit, Qt::Key_Return);
    fire(added->findChild<QTimer*>());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), "g1");
    EXPECT_EQ(finished.at(0).at(2).toString(), "Walnut");
    EXPECT_TRUE(finished.at(0).at(3).toBool());
}
