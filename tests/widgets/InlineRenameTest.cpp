#include "tests/support/ManualClock.h"
#include "tests/support/WaitForWindow.h"
#include "widgets/SimpleRenameEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A list of two rows, each holding a rename field, with a click clock the
// test moves by hand.
struct RenameList
{
    RenameList()
    {
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.resize(300, 200);
        for (const char* name : {"first", "second"}) {
            auto* item = new QListWidgetItem(&list);
            auto* edit = new SimpleRenameEdit(name);
            edit->setClickClock(clock);
            list.setItemWidget(item, edit);
            items.append(item);
            edits.append(edit);
        }
        list.show();
    }
    // A left press and release on row `row` at clock time `t`.
    void clickAt(int row, qint64 t)
    {
        clock->set(t);
        SimpleRenameEdit* edit = edits[row];
        const QPoint at = edit->rect().center();
        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, at);
    }
    QTimer* timerOf(int row) const { return edits[row]->findChild<QTimer*>(); }
    QLineEdit* editorOf(int row) const { return edits[row]->findChild<QLineEdit*>(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(0);
    QListWidget list;
    QList<QListWidgetItem*> items;
    QList<SimpleRenameEdit*> edits;
};

void fire(QTimer* timer)
{
    ASSERT_TRUE(timer->isActive());
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

} // namespace

TEST(InlineRename, OnlyAnUnhurriedClickOnTheOnlySelectedRowStartsEditing)
{
    RenameList rows;
    rows.clickAt(0, 1000); // selects the row: no editing yet
    EXPECT_TRUE(rows.items[0]->isSelected());
    EXPECT_FALSE(rows.timerOf(0)->isActive());

    rows.clickAt(0, 1200); // within 300 ms of the previous press: a double click
    EXPECT_FALSE(rows.timerOf(0)->isActive());
    rows.clickAt(0, 1400);
    EXPECT_FALSE(rows.timerOf(0)->isActive());

    rows.clickAt(0, 1800);
    ASSERT_TRUE(rows.timerOf(0)->isActive());
    EXPECT_EQ(rows.timerOf(0)->interval(), 500);
    QTest::mouseDClick(rows.edits[0], Qt::LeftButton);
    EXPECT_FALSE(rows.timerOf(0)->isActive());

    rows.clickAt(0, 2500);
    fire(rows.timerOf(0));
    EXPECT_TRUE(rows.editorOf(0)->isVisible());
}

TEST(InlineRename, NeverWithTwoRowsSelectedOrOutsideAList)
{
    RenameList rows;
    rows.items[0]->setSelected(true);
    rows.items[1]->setSelected(true);
    rows.clickAt(1, 1000);
    EXPECT_FALSE(rows.timerOf(1)->isActive());

    SimpleRenameEdit alone("loose");
    const auto clock = std::make_shared<ManualClock>(0);
    alone.setClickClock(clock);
    alone.show();
    for (qint64 t : {1000, 2000, 3000}) {
        clock->set(t);
        QTest::mouseClick(&alone, Qt::LeftButton);
        EXPECT_FALSE(alone.findChild<QTimer*>()->isActive());
    }
}

TEST(InlineRename, FinishingTrimsKeepsOldOnEmptyAndReportsFullNames)
{
    const QString longName = "an exceedingly long object name that never fits";
    struct Case
    {
        QString typed;
        QString result;
    };
    const Case cases[] = {
        {"", longName}, {"   ", longName}, {"  box 2  ", "box 2"}, {longName, longName}};
    for (const Case& c : cases) {
        SimpleRenameEdit edit(longName);
        edit.resize(60, 24);
        edit.show();
        QApplication::setActiveWindow(&edit);
        EXPECT_EQ(edit.text(), longName);
        QSignalSpy changed(&edit, &SimpleRenameEdit::textChanged);
        QSignalSpy finished(&edit, &SimpleRenameEdit::editingFinished);
        edit.startEditing();
        QLineEdit* editor = edit.findChild<QLineEdit*>();
        ASSERT_TRUE(editor->isVisible());
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible()) << c.typed.toStdString();
        EXPECT_EQ(edit.text(), c.result) << c.typed.toStdString();
        ASSERT_EQ(finished.count(), 1) << c.typed.toStdString();
        EXPECT_EQ(finished.at(0).at(0).toString(), longName);
        EXPECT_EQ(finished.at(0).at(1).toString(), c.result);
        EXPECT_EQ(changed.count(), c.result == longName ? 0 : 1) << c.typed.toStdString();
    }
}

TEST(InlineRename, ContextMenuClicksKeepEditingAndOutsidePressesEndIt)
{
    QWidget window;
    window.resize(400, 300);
    auto* edit = new SimpleRenameEdit("part", &window);
    edit->setGeometry(10, 10, 150, 24);
    auto* elsewhere = new QWidget(&window);
    elsewhere->setGeometry(10, 100, 150, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(testwait::windowActive(&window));
    QSignalSpy finished(edit, &SimpleRenameEdit::editingFinished);

    edit->startEditing();
    QLineEdit* editor = edit->findChild<QLineEdit*>();
    QMenu menu;
    menu.addAction("Copy");
    menu.addAction("Paste");
    menu.popup(window.mapToGlobal(QPoint(200, 50)));
    ASSERT_TRUE(testwait::windowExposed(&menu));
    QTest::mouseClick(&menu, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(editor->isVisible());
    menu.close();
    EXPECT_TRUE(finished.isEmpty());

    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_TRUE(editor->isVisible());
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(finished.count(), 1);
}

TEST(InlineRename, LaterFocusLossOrDestructionReportsNothingMore)
{
    // The field alone in its window: the hidden editor keeps the focus
    // after an edit, and loses it when the window goes inactive or closes.
    auto* edit = new SimpleRenameEdit("part");
    edit->resize(120, 24);
    edit->show();
    QApplication::setActiveWindow(edit);
    QSignalSpy finished(edit, &SimpleRenameEdit::editingFinished);
    QSignalSpy changed(edit, &SimpleRenameEdit::textChanged);
    QLineEdit* editor = edit->findChild<QLineEdit*>();

    edit->startEditing();
    editor->setText("bracket");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(finished.count(), 1);
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(finished.count(), 1);

    // Destroyed mid-edit: the field is gone before its editor loses focus.
    QApplication::setActiveWindow(edit);
    edit->startEditing();
    ASSERT_TRUE(editor->hasFocus());
    editor->setText("bolt");
    delete edit;
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(changed.count(), 1);
}
