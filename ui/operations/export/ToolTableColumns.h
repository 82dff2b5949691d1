#pragma once
// Column widths of the tool-number table, kept to the viewport's width:
// extra width goes to "Tool Name"; a deficit is taken from Tool Name, Path
// Name, Tool Type and Tool Number in that order, none below the minimum.
// Dragging a border moves width between the two columns beside it only.

#include <utility>
#include <vector>

// The four widths fitted to `viewportWidth`.
std::vector<int> fitColumnWidths(std::vector<int> widths, int viewportWidth, int minimum);

// A column dragged from `oldSize` to `newSize` beside a neighbour of
// `neighbourWidth`: the column's and the neighbour's new widths, same sum.
std::pair<int, int> resizeColumnPair(int oldSize, int neighbourWidth, int newSize, int minimum);
