// The export dialog's tool-number table: rows from the checked toolpaths,
// number cells, hover tint, column widths and the numbering commands.
#include "ui/operations/export/ExportPathsWidget.h"

#include "model/Paths.h"
#include "model/Tool.h"
#include "model/ToolNumberService.h"
#include "project/ProjectManager.h"
#include "ui/operations/export/BorderDelegate.h"
#include "ui/operations/export/ExportPathsForm.h"
#include "ui/operations/export/NumberCellTable.h"
#include "ui/operations/export/ToolNumberAssignDialog.h"
#include "ui/operations/export/ToolNumberEditWidget.h"
#include "ui/operations/export/ToolTableColumns.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTableRowHeight = 32;

// Makes a read-only text item; the caller passes it to setItem, which takes ownership. Column 0
// gets one with empty text, since its number is shown by the widget laid over the cell.
QTableWidgetItem* plainCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

} // namespace

// Expects the form's table to have its four columns and their header items already, because the
// header text of column 0 is read here to size it.
void ExportPathsWidget::setupToolTable()
{
    QTableWidget* table = form->tableWidget;
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(kTableRowHeight);
    QHeaderView* header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // This floor is read back through minimumSectionSize() when columns are fitted or dragged, so
    // changing it here changes those limits too.
    header->setMinimumSectionSize(80);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The number column starts at 80 but never narrower than its own header
    // text: with a larger program font "Tool Number" would lose its end.
    header->ensurePolished();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int numberHeader =
        header->fontMetrics().horizontalAdvance(table->horizontalHeaderItem(0)->text()) +
        2 * margin;
    const int widths[] = {std::max(80, numberHeader), 150, 150, 150};
    // The starting widths are set before sectionResized is connected; otherwise each call would
    // reach resizeTableColumn and shift the neighbouring column as if the user had dragged it.
    for (int column = 0; column < 4; ++column)
        table->setColumnWidth(column, widths[column]);
    // With no horizontal scroll bar, columns wider than the viewport would be out of reach, which
    // is why updateHeaderWidth refits them on each viewport resize.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, move events arrive only while a button is held, and the hovered row would
    // not follow the pointer.
    table->setMouseTracking(true);
    table->viewport()->setMouseTracking(true);
    table->viewport()->setAttribute(Qt::WA_Hover, true);
    table->viewport()->installEventFilter(this);
    // The delegate gets the address of hoveredRow, not its value, so a change of hover needs a
    // repaint but no call to the delegate.
    delegate = new BorderDelegate(table, &hoveredRow);
    table->setItemDelegate(delegate);
    connect(header, &QHeaderView::sectionResized, this, &ExportPathsWidget::resizeTableColumn);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { makeNumberCellsInView(); });
}

// Returns null for a row outside the table. A row that has its cell gets that same one back, so
// asking twice does not replace the widget or lose its connections.
ToolNumberEditWidget* ExportPathsWidget::numberWidget(int row)
{
    if (row < 0 || row >= form->tableWidget->rowCount())
        return nullptr;
    if (ToolNumberEditWidget* edit = numberCellOf(*form->tableWidget, row))
        return edit;
    return makeNumberCell(row);
}

// A number cell is a widget of its own under the program's style sheet,
// dozens of times dearer to make and polish than a row of text: a table of
// hundreds of rows makes the cells of the rows in view, and each further
// one as it scrolls into view or is asked for.
ToolNumberEditWidget* ExportPathsWidget::makeNumberCell(int r)
{
    QTableWidget* table = form->tableWidget;
    auto* edit = new ToolNumberEditWidget(table);
    // The value is set before valueChanged is connected, so filling in the cell is not taken for
    // an edit by the user.
    edit->setValue(rows.number(r));
    edit->setRowContext(r, table);
    QPointer<ToolNumberEditWidget> guard(edit);
    // The captured row index stays right because UpdateTableWidget discards all cells whenever it
    // redraws the rows. Example: row number 5, the user enters 7 and refuses the question; the
    // cell is set back to 5, and if that reports a change, 5 equals the row's number and the
    // handler stops. The guard is needed because the cell may be deleted while a question box is
    // open.
    connect(edit, &ToolNumberEditWidget::valueChanged, this, [this, r, guard](int value) {
        if (value == rows.number(r))
            return;
        // Refused: the cell shows the row's number again. Applied: the
        // table was rebuilt and this cell is on its way out.
        if (!applyTableToolNumberChange(r, value) && guard)
            guard->setValue(rows.number(r));
    });
    connect(edit, &ToolNumberEditWidget::mouseEntered, this,
            [this, r] { onEditWidgetMouseEntered(r); });
    connect(edit, &ToolNumberEditWidget::mouseLeft, this, [this, r] { onEditWidgetMouseLeft(r); });
    table->setCellWidget(r, 0, edit);
    // Comes after setCellWidget, since the tint looks the cell up through the table and would find
    // nothing before.
    updateCellWidgetBg(r);
    return edit;
}

// Makes the missing cells from the first to the last visible row; cells that scroll out of view
// are kept until the next rebuild.
void ExportPathsWidget::makeNumberCellsInView()
{
    QTableWidget* table = form->tableWidget;
    const int count = table->rowCount();
    if (count == 0)
        return;
    const int first = std::max(0, table->rowAt(0));
    const int bottom = table->rowAt(table->viewport()->height() - 1);
    // rowAt gives -1 below the last row. With 5 rows of 32 pixels in a viewport 300 high,
    // rowAt(299) is -1 and last becomes 4; with 100 unscrolled rows in a viewport 320 high,
    // rowAt(319) is 9 and only rows 0 to 9 get cells.
    const int last = bottom < 0 ? count - 1 : bottom;
    for (int r = first; r <= last; ++r)
        if (!numberCellOf(*table, r))
            makeNumberCell(r);
}

void ExportPathsWidget::clearTableData()
{
    rows.clear();
    setPathsListSelected({});
}

// The order is fixed: the checks are collected first, the rows are built from checkedList, and the
// table is drawn from the rows.
void ExportPathsWidget::UpdateTableWidgetNew()
{
    collectSelectedPathsFromTree();
    rows = collectToolNumberRows(checkedList);
    UpdateTableWidget();
}

// Redraws from the rows as they stand, without reading the tree, so a caller that has edited the
// rows itself keeps those edits.
void ExportPathsWidget::UpdateTableWidget()
{
    QTableWidget* table = form->tableWidget;
    {
        // Keeps the table's own signals, such as cellChanged, quiet while it is half filled.
        const QSignalBlocker blocker(table);
        // Going through zero rows drops the old number cells, so new ones are made with the
        // current numbers and row indices.
        table->setRowCount(0);
        table->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            const auto i = static_cast<size_t>(r);
            table->setItem(r, 0, plainCell(QString()));
            table->setItem(r, 1, plainCell(rows.toolNames[i]));
            table->setItem(r, 2, plainCell(rows.pathNames[i]));
            table->setItem(r, 3, plainCell(rows.toolTypeTexts[i]));
            table->setRowHeight(r, kTableRowHeight);
        }
    }
    table->viewport()->updateGeometry();
    table->viewport()->update();
    fixToolNumberCellWidgets();
    // The second pass runs from the event loop, when pending layout work may have moved the cells
    // that the first pass placed.
    QTimer::singleShot(0, this, [this] { fixToolNumberCellWidgets(); });
}

void ExportPathsWidget::fixToolNumberCellWidgets()
{
    // Cells are made before placing, because placing only moves widgets that exist.
    makeNumberCellsInView();
    placeNumberCells(*form->tableWidget);
}

void ExportPathsWidget::updateCellWidgetBg(int row)
{
    // A row without its cell yet gets its tint when the cell is made.
    ToolNumberEditWidget* edit = numberCellOf(*form->tableWidget, row);
    if (!edit)
        return;
    QTableWidget* table = form->tableWidget;
    // Hover and selection share one tint, so a selected row keeps it when the pointer moves away.
    const bool selected = table->selectionModel()->isRowSelected(row, QModelIndex());
    const QString sheet =
        row == hoveredRow || selected
            ? QStringLiteral(".ToolNumberEditWidget {  background-color: rgb(229, 243, 255);}")
            : QString();
    // Setting a sheet repolishes the cell even when it is the same one.
    if (edit->styleSheet() != sheet)
        edit->setStyleSheet(sheet);
}

void ExportPathsWidget::updateHoverHighlight(int row)
{
    moveHoveredRow(*form->tableWidget, hoveredRow, row, [this](int r) { updateCellWidgetBg(r); });
}

// The row left is ignored and the cursor is asked instead: moving from the number cell of row 2 to
// the tool name beside it still gives row 2, so the highlight stays without flicker.
void ExportPathsWidget::onEditWidgetMouseLeft(int)
{
    updateHoverHighlight(rowUnderCursor(*form->tableWidget));
}

bool ExportPathsWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The filter can be called when there is no form, hence the check. Events are only observed
    // here and still go on to the base class.
    QTableWidget* table = form ? form->tableWidget : nullptr;
    if (table && watched == table->viewport()) {
        switch (event->type()) {
        case QEvent::Resize:
            updateHeaderWidth();
            // A filter runs before the viewport handles the event itself, so the cells are placed
            // again once the resize has been processed.
            QTimer::singleShot(0, this, [this] { fixToolNumberCellWidgets(); });
            break;
        case QEvent::LayoutRequest:
            QTimer::singleShot(0, this, [this] { fixToolNumberCellWidgets(); });
            break;
        default:
            // An empty result means the event says nothing about hover and the row stays; -1 is a
            // real answer and clears the highlight.
            if (const std::optional<int> row = hoveredRowOfEvent(*table, *event))
                updateHoverHighlight(*row);
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ExportPathsWidget::updateHeaderWidth()
{
    QTableWidget* table = form->tableWidget;
    QHeaderView* header = table->horizontalHeader();
    const int width = table->viewport()->width();
    const int minimum = header->minimumSectionSize();
    // With four columns and a minimum of 80, a viewport under 320 cannot hold them all, so the
    // widths are left alone.
    if (columnAdjustGuard || width < table->columnCount() * minimum)
        return;
    std::vector<int> widths;
    for (int column = 0; column < table->columnCount(); ++column)
        widths.push_back(table->columnWidth(column));
    const std::vector<int> fitted = fitColumnWidths(widths, width, minimum);
    // Each setColumnWidth emits sectionResized; the guard stops resizeTableColumn from answering
    // it by changing the neighbour.
    columnAdjustGuard = true;
    for (int column = 0; column < static_cast<int>(fitted.size()); ++column)
        if (fitted[static_cast<size_t>(column)] != widths[static_cast<size_t>(column)])
            table->setColumnWidth(column, fitted[static_cast<size_t>(column)]);
    columnAdjustGuard = false;
    fixToolNumberCellWidgets();
}

void ExportPathsWidget::resizeTableColumn(int logicalIndex, int oldSize, int newSize)
{
    if (oldSize == newSize || columnAdjustGuard)
        return;
    QTableWidget* table = form->tableWidget;
    const int last = table->columnCount() - 1;
    // The column to the right gives or takes the space, except for the last one, which uses its
    // left: dragging column 1 adjusts 2, and dragging 3 also adjusts 2.
    const int neighbour = logicalIndex == last ? logicalIndex - 1 : logicalIndex + 1;
    if (neighbour < 0)
        return;
    // The dragged column already has its new size here, so its width before the drag must come
    // from oldSize.
    const auto [width, neighbourWidth] =
        resizeColumnPair(oldSize, table->columnWidth(neighbour), newSize,
                         table->horizontalHeader()->minimumSectionSize());
    columnAdjustGuard = true;
    table->setColumnWidth(logicalIndex, width);
    table->setColumnWidth(neighbour, neighbourWidth);
    columnAdjustGuard = false;
    QTimer::singleShot(0, this, [this] {
        fixToolNumberCellWidgets();
        form->tableWidget->viewport()->update();
    });
}

void ExportPathsWidget::on_tableWidget_currentCellChanged(int currentRow, int, int previousRow, int)
{
    // Either index can be -1, when there was no current cell or there is none now.
    if (previousRow >= 0)
        updateCellWidgetBg(previousRow);
    if (currentRow >= 0)
        updateCellWidgetBg(currentRow);
}

// Returns true only once the number has been set. A bad row or any answer but Yes returns false
// with the project untouched, and the cell's handler then restores the old number.
bool ExportPathsWidget::applyTableToolNumberChange(int row, int number)
{
    if (row < 0 || row >= rows.size())
        return false;
    const auto i = static_cast<size_t>(row);
    const QString key = rows.identityKeys[i];
    if (ToolNumberService::isOccupiedByOther(key, number, nullptr) &&
        MyMessageBox::question(this, tr("Tips"),
                               tr("Different tools are using the same tool number. Do you want "
                                  "to continue?"),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::NoButton) != QMessageBox::Yes)
        return false;
    // A local tool carries the row's key and the wanted number into the preview, so the toolpaths
    // affected are known before anything is set. One toolpath goes through without this question;
    // three are named in it as 3.
    Tool probe;
    probe.setId(key);
    probe.setToolName(rows.toolNames[i]);
    probe.setToolNumber(number);
    const ToolNumberPreview preview = ToolNumberService::previewNumberChanges({probe}, nullptr);
    if (preview.affectedPaths.size() > 1 &&
        MyMessageBox::question(this, tr("Tips"),
                               tr("This change will update the tool number in %1 toolpaths using "
                                  "the same tool. Do you want to continue?")
                                   .arg(preview.affectedPaths.size()),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::NoButton) != QMessageBox::Yes)
        return false;
    ToolNumberService::cascadeSetNumber(key, number);
    afterNumbersChanged();
    return true;
}

// Keys are tool identity keys. It neither asks nor refreshes, so callers get consent first and
// call afterNumbersChanged afterwards.
void ExportPathsWidget::applyNumbers(const QMap<QString, int>& numbers)
{
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        ToolNumberService::cascadeSetNumber(it.key(), it.value());
}

void ExportPathsWidget::afterNumbersChanged()
{
    ProjectManager::getInstance().setIsProjectChanged(true);
    // The table goes first because it reads the checks from the tree, which the next call
    // rebuilds. The number cells are replaced here, so a cell's handler must not rely on its cell
    // afterwards.
    UpdateTableWidgetNew();
    UpdateTreeWidgetNew(false);
    emit sigUpdatePathListInfo();
}

void ExportPathsWidget::onShowToolNumMenu()
{
    QPushButton* button = form->btnSetToolNumber;
    // Opens the menu above the button: with the button's top at 600, a menu 60 high and a spacing
    // of 6, it starts at 534.
    const QPoint at = button->mapToGlobal(QPoint(0, 0)) -
                      QPoint(0, toolNumberMenu->sizeHint().height() + form->rightColumn->spacing());
    ModalSeam::execMenu(*toolNumberMenu, at);
}

void ExportPathsWidget::on_actionAutoAssign_triggered()
{
    if (rows.isEmpty())
        return;
    // Closing the box is no, never consent to overwrite the numbers.
    if (MyMessageBox::warning(this, tr("Auto Assign"),
                              tr("The current tool number settings will be overwritten after "
                                 "reset. Are you sure you want to continue?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::NoButton) != QMessageBox::Yes)
        return;
    applyNumbers(automaticNumbers(rows));
    afterNumbersChanged();
}

void ExportPathsWidget::on_actionBatchAssign_triggered()
{
    if (rows.isEmpty())
        return;
    // The lists run in parallel, one entry per row, and the identity keys let the result be
    // applied per tool.
    ToolNumberAssignDialog dialog(rows.toolNames, rows.toolTypeTexts, rows.toolNumbers, this,
                                  rows.identityKeys);
    if (ModalSeam::execDialog(dialog) != QDialog::Accepted)
        return;
    applyNumbers(dialog.getToolNumberMapping());
    afterNumbersChanged();
}

// Works from the rows to the project, by operation id and tool index. Rows whose operation is
// gone, or whose index no longer points at a tool, are skipped.
void ExportPathsWidget::updateToolNumbers()
{
    // Rows name their operation and tool: copies share an operation's name.
    QList<Paths*> changed;
    const QList<Paths*> all = ToolNumberService::collectAllPaths();
    for (int r = 0; r < rows.size(); ++r) {
        const auto i = static_cast<size_t>(r);
        Paths* path = nullptr;
        for (Paths* candidate : all)
            if (candidate->getId() == rows.pathIds[i]) {
                path = candidate;
                break;
            }
        if (!path)
            continue;
        const QList<Tool*> tools = path->getTools();
        const int index = rows.toolIndices[i];
        if (index < 0 || index >= tools.size() || !tools[index])
            continue;
        tools[index]->setToolNumber(rows.number(r));
        // A toolpath with several tools has several rows but is listed once, so its name is
        // refreshed once, after all its numbers are set.
        if (!changed.contains(path))
            changed.append(path);
    }
    for (Paths* path : changed) {
        ToolNumberService::refreshPathNamePrefix(path);
        path->setTools(path->getTools());
        // The new names are copied into the rows because UpdateTableWidget below draws from them
        // and does not collect them again.
        for (int r = 0; r < rows.size(); ++r)
            if (rows.pathIds[static_cast<size_t>(r)] == path->getId())
                rows.pathNames[static_cast<size_t>(r)] = path->getPathName();
    }
    if (!changed.isEmpty())
        ProjectManager::getInstance().setIsProjectChanged(true);
    UpdateTableWidget();
    UpdateTreeWidgetNew(false);
    emit sigUpdatePathListInfo();
}
