#pragma once
// What the two tables of number cells share (the export dialog's tool
// table and batch numbering): the cells kept exactly over their column-0
// cells, and the hovered row that follows the pointer, its cell told.

#include <functional>
#include <optional>

class QEvent;
class QTableWidget;
class ToolNumberEditWidget;

ToolNumberEditWidget* numberCellOf(const QTableWidget& table, int row);

// Every row's cell widget placed on its cell.
void placeNumberCells(QTableWidget& table);

// For a pointer event of the table's viewport, the row now hovered (-1
// where there is no cell); nothing for other events.
std::optional<int> hoveredRowOfEvent(const QTableWidget& table, const QEvent& event);

// The row under the cursor inside the viewport, else -1.
int rowUnderCursor(const QTableWidget& table);

// Makes `row` the hovered row (-1 none): the old and the new row's
// backgrounds refreshed and their cells told, the viewport repainted.
void moveHoveredRow(QTableWidget& table, int& hovered, int row,
                    const std::function<void(int)>& refreshBackground);
