// The tool-number table of the export dialog: its rows, the conflict rule,
// numbers typed into a row's cell (with their questions), automatic
// numbering, the column widths and the hover tint.
#include "tests/support/WaitFor.h"
#include "tests/ui/operations/export/ExportDialogFixture.h"
#include "ui/operations/export/ToolNumberEditWidget.h"
#include "ui/operations/export/ToolNumberRows.h"
#include "ui/operations/export/ToolTableColumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

using exporttest::CutterSpec;

class ToolNumberTable : public exporttest::ExportDialogFixture
{
protected:
    QTableWidget* table() const { return named<QTableWidget>("tableWidget"); }

    // Types `text` into the row's number cell and confirms with Enter.
    void typeNumber(int row, const QString& text)
    {
        ToolNumberEditWidget* cell = dialog->numberWidget(row);
        ASSERT_NE(cell, nullptr);
        QTest::mouseDClick(cell, Qt::LeftButton);
        auto* edit = cell->findChild<QLineEdit*>("ToolNumberEditWidget_lineEdit");
        ASSERT_TRUE(edit->isVisible());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString shownNumber(int row) const
    {
        return dialog->numberWidget(row)->findChild<QLabel*>("ToolNumberEditWidget_label")->text();
    }
};

TEST_F(ToolNumberTable, OneRowPerToolOfTheCheckedToolpathsWithTheirTexts)
{
    operation(0, "Rough", PathState::Success,
              {{"a", "Flat 6", 1, 3}, {"b", "Ball 3", 0, 4}, {"", "Odd", 9, 5}});
    operation(0, "NoTools", PathState::Success);
    open();
    const ToolNumberRows& rows = dialog->tableRows();
    ASSERT_EQ(table()->rowCount(), 3);
    EXPECT_EQ(rows.toolTypeTexts, std::vector<QString>({"Flat End", "Ball Nose", "Flat End"}));
    EXPECT_EQ(rows.identityKeys, std::vector<QString>({"a", "b", "Odd|9"}));
    EXPECT_EQ(rows.toolIndices, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(table()->item(1, 1)->text(), "Ball 3");
    EXPECT_EQ(table()->item(1, 2)->text(), "Rough");
    EXPECT_EQ(table()->item(2, 3)->text(), "Flat End");
    EXPECT_EQ(shownNumber(1), "4");
    EXPECT_EQ(table()->rowHeight(0), 32);
    const QStringList texts = {"Ball Nose", "Flat End",          "V-Bit",
                               "Engraving", "Bull Nose",         "Drill",
                               "Thread",    "Tapered Ball Nose", "Flat End"};
    for (int code = 0; code <= 8; ++code)
        EXPECT_EQ(toolTypeText(code), texts[code]) << code;
}

TEST_F(ToolNumberTable, ConflictsAreDifferentCuttersOnOneNumber)
{
    struct Case
    {
        const char* what;
        QList<CutterSpec> cutters;
        bool conflict;
    };
    const Case cases[] = {
        {"same cutter twice", {{"a", "Flat 6", 1, 3}, {"a", "Flat 6", 1, 3}}, false},
        {"a third cutter on 3",
         {{"a", "Flat 6", 1, 3}, {"a", "Flat 6", 1, 3}, {"b", "Ball 3", 0, 3}},
         true},
        {"equal names and types, other ids", {{"a", "Flat 6", 1, 3}, {"b", "Flat 6", 1, 3}}, false},
        {"equal names, other types", {{"a", "Flat 6", 1, 3}, {"b", "Flat 6", 0, 3}}, true},
        {"two cutters on 0", {{"a", "Flat 6", 1, 0}, {"b", "Ball 3", 0, 0}}, true},
        {"different numbers", {{"a", "Flat 6", 1, 1}, {"b", "Ball 3", 0, 2}}, false},
        {"no rows", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.resetProjectInfo();
        dialog.reset();
        for (int i = 0; i < c.cutters.size(); ++i)
            operation(0, QString("Op%1").arg(i), PathState::Success, {c.cutters[i]});
        open();
        EXPECT_EQ(dialog->hasDuplicateToolNumber(), c.conflict);
    }
}

TEST_F(ToolNumberTable, ANumberUsedByThreeToolpathsAsksWithTheCountAndNoRestoresIt)
{
    Paths* a = operation(0, "[T3]A", PathState::Success, {{"p", "Flat 6", 1, 3}});
    operation(0, "[T3]B", PathState::Success, {{"p", "Flat 6", 1, 3}});
    Paths* unchecked = operation(1, "[T3]C", PathState::Success, {{"p", "Flat 6", 1, 3}});
    open();
    QSignalSpy told(dialog.get(), &ExportPathsWidget::sigUpdatePathListInfo);

    script.answer(QMessageBox::No);
    typeNumber(0, "5");
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "This change will update the tool number in 3 toolpaths "
                                    "using the same tool. Do you want to continue?");
    EXPECT_EQ(shownNumber(0), "3");
    EXPECT_EQ(a->getTools()[0]->getToolNumber(), 3);
    EXPECT_EQ(told.count(), 0);
    EXPECT_FALSE(manager.getIsProjectChanged());

    script.answer(QMessageBox::Yes);
    typeNumber(0, "5");
    EXPECT_EQ(a->getTools()[0]->getToolNumber(), 5);
    EXPECT_EQ(unchecked->getTools()[0]->getToolNumber(), 5);
    EXPECT_EQ(unchecked->getPathName(), "[T5]C");
    EXPECT_EQ(shownNumber(1), "5");
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(manager.getIsProjectChanged());
}

TEST_F(ToolNumberTable, AnOccupiedNumberAsksFirstAndZeroNeverAsksIt)
{
    // Cutter p in two toolpaths, cutter q on 4.
    Paths* a = operation(0, "A", PathState::Success, {{"p", "Flat 6", 1, 3}});
    Paths* b = operation(0, "B", PathState::Success, {{"p", "Flat 6", 1, 3}});
    operation(0, "C", PathState::Success, {{"q", "Ball 3", 0, 4}});
    open();
    const QString occupied =
        "Different tools are using the same tool number. Do you want to continue?";
    const QString cascade = "This change will update the tool number in 2 toolpaths using the "
                            "same tool. Do you want to continue?";

    // No to the first question ends it there.
    script.answer(QMessageBox::No);
    typeNumber(0, "4");
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, occupied);
    EXPECT_EQ(a->getTools()[0]->getToolNumber(), 3);
    EXPECT_EQ(shownNumber(0), "3");

    // Yes, then the count question; No to it changes nothing either.
    script.answer(QMessageBox::Yes);
    script.answer(QMessageBox::No);
    typeNumber(0, "4");
    ASSERT_EQ(script.boxes.size(), 3u);
    EXPECT_EQ(script.boxes[1].text, occupied);
    EXPECT_EQ(script.boxes[2].text, cascade);
    EXPECT_EQ(b->getTools()[0]->getToolNumber(), 3);

    // 0 is never occupied: only the count question.
    script.answer(QMessageBox::Yes);
    typeNumber(0, "0");
    ASSERT_EQ(script.boxes.size(), 4u);
    EXPECT_EQ(script.boxes[3].text, cascade);
    EXPECT_EQ(a->getTools()[0]->getToolNumber(), 0);
    EXPECT_EQ(b->getTools()[0]->getToolNumber(), 0);
    EXPECT_EQ(shownNumber(1), "0");
}

TEST_F(ToolNumberTable, AnEmptiedCellKeepsItsNumber)
{
    Paths* a = operation(0, "A", PathState::Success, {{"p", "Flat 6", 1, 3}});
    open();
    typeNumber(0, "");
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(shownNumber(0), "3");
    EXPECT_EQ(a->getTools()[0]->getToolNumber(), 3);
    EXPECT_FALSE(manager.getIsProjectChanged());
}

TEST_F(ToolNumberTable, AutomaticNumberingCountsCuttersInTheOrderOfTheirFirstRow)
{
    Paths* p1 = operation(0, "[T7]P1", PathState::Success, {{"P", "Flat 6", 1, 7}});
    Paths* q = operation(0, "[T7]Q", PathState::Success, {{"Q", "Ball 3", 0, 7}});
    Paths* p2 = operation(0, "[T7]P2", PathState::Success, {{"P", "Flat 6", 1, 7}});
    Paths* r = operation(0, "[T9]R", PathState::Success, {{"R", "Drill 4", 5, 9}});
    Paths* elsewhere = operation(1, "[T7]Elsewhere", PathState::Success, {{"P", "Flat 6", 1, 7}});
    open();
    tree()->topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(dialog->getPathsListSelected().size(), 4);

    // Closed without an answer: no, nothing renumbered.
    script.answer(0);
    dialog->on_actionAutoAssign_triggered();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Auto Assign");
    EXPECT_EQ(q->getTools()[0]->getToolNumber(), 7);
    EXPECT_FALSE(manager.getIsProjectChanged());

    QSignalSpy told(dialog.get(), &ExportPathsWidget::sigUpdatePathListInfo);
    script.answer(QMessageBox::Yes);
    dialog->on_actionAutoAssign_triggered();
    EXPECT_EQ(p1->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(q->getTools()[0]->getToolNumber(), 2);
    EXPECT_EQ(p2->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(r->getTools()[0]->getToolNumber(), 3);
    EXPECT_EQ(elsewhere->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(q->getPathName(), "[T2]Q");
    EXPECT_EQ(elsewhere->getPathName(), "[T1]Elsewhere");
    EXPECT_EQ(dialog->getPathsListSelected().size(), 4);
    EXPECT_EQ(tree()->topLevelItem(0)->child(1)->text(0), "#2 [T2]Q");
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(manager.getIsProjectChanged());
}

TEST_F(ToolNumberTable, WritingRowsBackFindsEachRowsOwnOperationAndTool)
{
    // A copy shares its source's name; each keeps its own cutter's number.
    Paths* source = operation(0, "[T1]Pocket", PathState::Success, {{"a", "Flat 6", 1, 1}});
    Paths* copy = operation(0, "[T1]Pocket", PathState::Success, {{"b", "Flat 6", 1, 2}});
    open();
    dialog->updateToolNumbers();
    EXPECT_EQ(source->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(copy->getTools()[0]->getToolNumber(), 2);
    EXPECT_EQ(copy->getPathName(), "[T2]Pocket");
    EXPECT_TRUE(manager.getIsProjectChanged());
}

TEST(ToolNumberTableColumns, ExtraWidthGoesToToolNameAndADeficitIsTakenInOrder)
{
    struct Case
    {
        int viewport;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {530, {80, 150, 150, 150}}, {700, {80, 320, 150, 150}}, {480, {80, 100, 150, 150}},
        {400, {80, 80, 90, 150}},   {330, {80, 80, 80, 90}},    {320, {80, 80, 80, 80}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitColumnWidths({80, 150, 150, 150}, c.viewport, 80), c.expected) << c.viewport;
    EXPECT_EQ(resizeColumnPair(150, 150, 200, 80), std::make_pair(200, 100));
    EXPECT_EQ(resizeColumnPair(150, 150, 260, 80), std::make_pair(220, 80));
    EXPECT_EQ(resizeColumnPair(150, 150, 20, 80), std::make_pair(80, 220));
}

TEST_F(ToolNumberTable, TheColumnsFillTheViewportAndADragMovesWidthBetweenNeighbours)
{
    operation(0, "A", PathState::Success, {{"p", "Flat 6", 1, 3}});
    open();
    QTableWidget* view = table();
    auto total = [view] {
        int sum = 0;
        for (int c = 0; c < 4; ++c)
            sum += view->columnWidth(c);
        return sum;
    };
    EXPECT_EQ(total(), view->viewport()->width());
    // 80 unless the header text needs more (see the test below).
    QHeaderView* header = view->horizontalHeader();
    const int numberHeader =
        header->fontMetrics().horizontalAdvance(QStringLiteral("Tool Number")) +
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    EXPECT_EQ(view->columnWidth(0), std::max(80, numberHeader));
    EXPECT_EQ(view->columnWidth(2), 150);

    const int name = view->columnWidth(1);
    const int path = view->columnWidth(2);
    view->horizontalHeader()->resizeSection(1, name - 40);
    EXPECT_EQ(view->columnWidth(1), name - 40);
    EXPECT_EQ(view->columnWidth(2), path + 40);
    EXPECT_EQ(view->columnWidth(3), 150);
    EXPECT_EQ(total(), view->viewport()->width());
}

TEST_F(ToolNumberTable, TheNumberColumnIsNeverNarrowerThanItsHeaderText)
{
    // A larger program font: at 80 pixels the header would read "Tool Numbe".
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPixelSize(22);
    QApplication::setFont(large);
    operation(0, "A", PathState::Success, {{"p", "Flat 6", 1, 3}});
    open();
    QHeaderView* header = table()->horizontalHeader();
    const int textWidth = header->fontMetrics().horizontalAdvance(QStringLiteral("Tool Number"));
    EXPECT_GT(textWidth, 80);
    EXPECT_GE(table()->columnWidth(0), textWidth);
    QApplication::setFont(usual);
}

TEST_F(ToolNumberTable, HoveringARowTintsItsNumberCellAndShowsItsEditButton)
{
    operation(0, "A", PathState::Success, {{"p", "Flat 6", 1, 3}, {"q", "Ball 3", 0, 4}});
    open();
    QWidget* viewport = table()->viewport();
    const QRect nameCell = table()->visualRect(table()->model()->index(1, 2));
    QMouseEvent move(QEvent::MouseMove, nameCell.center(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    ASSERT_EQ(dialog->hoverRow(), 1);
    ToolNumberEditWidget* cell = dialog->numberWidget(1);
    EXPECT_EQ(cell->styleSheet(),
              ".ToolNumberEditWidget {  background-color: rgb(229, 243, 255);}");
    EXPECT_TRUE(cell->findChild<QToolButton*>("ToolNumberEditWidget_editBtn")->isVisible());
    EXPECT_TRUE(dialog->numberWidget(0)->styleSheet().isEmpty());

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(dialog->hoverRow(), -1);
    EXPECT_TRUE(cell->styleSheet().isEmpty());
    EXPECT_FALSE(cell->findChild<QToolButton*>("ToolNumberEditWidget_editBtn")->isVisible());
}

// A long table makes the number cells of the rows in view, and each other
// one as it comes into view: every row shown has its own number in a cell
// on its cell, tinted when selected, and an edit there goes to that row.
TEST_F(ToolNumberTable, RowsScrolledIntoViewHaveTheirOwnNumberCells)
{
    constexpr int kOperations = 60;
    for (int p = 0; p < kOperations; ++p)
        operation(0, QStringLiteral("Op %1").arg(p), PathState::Success,
                  {{QStringLiteral("c%1").arg(p), QStringLiteral("Flat %1").arg(p), 1, p + 1}});
    open();
    QTableWidget* t = table();
    ASSERT_EQ(t->rowCount(), kOperations);
    ASSERT_TRUE(testwait::pumpUntil("the table scrolls",
                                    [t] { return t->verticalScrollBar()->maximum() > 0; }));
    const auto cellsInViewTrue = [&](const char* where) {
        const int first = t->rowAt(0);
        const int bottom = t->rowAt(t->viewport()->height() - 1);
        const int last = bottom < 0 ? t->rowCount() - 1 : bottom;
        ASSERT_GE(first, 0) << where;
        for (int r = first; r <= last; ++r) {
            auto* cell = qobject_cast<ToolNumberEditWidget*>(t->cellWidget(r, 0));
            ASSERT_NE(cell, nullptr) << where << " row " << r;
            EXPECT_EQ(cell->findChild<QLabel*>("ToolNumberEditWidget_label")->text(),
                      QString::number(r + 1))
                << where << " row " << r;
            EXPECT_TRUE(cell->isVisible()) << where << " row " << r;
        }
    };
    cellsInViewTrue("at the top");

    // A click on the first row, then page by page to the end: the last row
    // is selected and in view.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                      t->visualRect(t->model()->index(0, 2)).center());
    for (int page = 0; page < kOperations && t->currentRow() < kOperations - 1; ++page)
        QTest::keyClick(t, Qt::Key_PageDown);
    ASSERT_EQ(t->currentRow(), kOperations - 1);
    cellsInViewTrue("at the end");
    ASSERT_TRUE(testwait::pumpUntil("the last cell sits on its cell", [&] {
        return t->cellWidget(kOperations - 1, 0)->geometry() ==
               t->visualRect(t->model()->index(kOperations - 1, 0));
    }));
    EXPECT_EQ(dialog->numberWidget(kOperations - 1)->styleSheet(),
              ".ToolNumberEditWidget {  background-color: rgb(229, 243, 255);}");
    EXPECT_TRUE(dialog->numberWidget(kOperations - 2)->styleSheet().isEmpty());

    // Half way by the scroll bar, as a drag of its handle moves it.
    t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum() / 2);
    cellsInViewTrue("half way");

    typeNumber(kOperations - 1, "77");
    EXPECT_EQ(dialog->tableRows().number(kOperations - 1), 77);
    EXPECT_EQ(dialog->tableRows().number(kOperations - 2), kOperations - 1);
    EXPECT_EQ(shownNumber(kOperations - 1), "77");
}

} // namespace
