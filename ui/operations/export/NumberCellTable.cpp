/*
 * Finds, places and highlights the number widgets in column 0 of a table, keeping no state of its
 * own. Callers turn a viewport event or the cursor position into a row and hand it to
 * moveHoveredRow, which updates the index they own. Rows without a widget are skipped, so cells
 * may be made late.
 */
#include "ui/operations/export/NumberCellTable.h"

#include "ui/operations/export/ToolNumberEditWidget.h"

#include <QCursor>
#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QTableWidget>

ToolNumberEditWidget* numberCellOf(const QTableWidget& table, int row)
{
    return qobject_cast<ToolNumberEditWidget*>(table.cellWidget(row, 0));
}

void placeNumberCells(QTableWidget& table)
{
    for (int r = 0; r < table.rowCount(); ++r)
        if (QWidget* widget = table.cellWidget(r, 0)) {
            const QRect cell = table.visualRect(table.model()->index(r, 0));
            if (widget->geometry() != cell)
                widget->setGeometry(cell);
        }
}

std::optional<int> hoveredRowOfEvent(const QTableWidget& table, const QEvent& event)
{
    QPoint at;
    switch (event.type()) {
    case QEvent::MouseMove:
        at = static_cast<const QMouseEvent&>(event).localPos().toPoint();
        break;
    case QEvent::HoverMove:
        at = static_cast<const QHoverEvent&>(event).posF().toPoint();
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        return -1;
    default:
        return std::nullopt;
    }
    // The space below the last row has no valid index and so counts as no row.
    const QModelIndex index = table.indexAt(at);
    return index.isValid() ? index.row() : -1;
}

int rowUnderCursor(const QTableWidget& table)
{
    const QWidget* viewport = table.viewport();
    const QPoint at = viewport->mapFromGlobal(QCursor::pos());
    if (!viewport->rect().contains(at))
        return -1;
    const QModelIndex index = table.indexAt(at);
    return index.isValid() ? index.row() : -1;
}

void moveHoveredRow(QTableWidget& table, int& hovered, int row,
                    const std::function<void(int)>& refreshBackground)
{
    if (row == hovered)
        return;
    const int old = hovered;
    // Stored before the callbacks run, since they may read this index: going from row 2 to 5, row
    // 2 must already count as left when its background is refreshed.
    hovered = row;
    if (old >= 0) {
        refreshBackground(old);
        if (ToolNumberEditWidget* cell = numberCellOf(table, old))
            cell->setRowHovered(false);
    }
    if (row >= 0) {
        refreshBackground(row);
        if (ToolNumberEditWidget* cell = numberCellOf(table, row))
            cell->setRowHovered(true);
    }
    table.viewport()->update();
}
