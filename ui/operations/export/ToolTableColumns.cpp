/*
 * Works out column widths from plain integers, without touching a widget.
 */
#include "ui/operations/export/ToolTableColumns.h"

#include <algorithm>
#include <numeric>

std::vector<int> fitColumnWidths(std::vector<int> widths, int viewportWidth, int minimum)
{
    if (widths.size() < 4)
        return widths;
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    int delta = viewportWidth - total;
    if (delta >= 0) {
        widths[1] += delta;
        return widths;
    }
    // Widths 100, 150, 150, 100 in 400 with minimum 80 lack 100: column 1 gives 70, column 2 the
    // other 30.
    for (const size_t column : {size_t(1), size_t(2), size_t(3), size_t(0)}) {
        const int spare = std::max(0, widths[column] - minimum);
        const int taken = std::min(spare, -delta);
        widths[column] -= taken;
        delta += taken;
        if (delta >= 0)
            break;
    }
    return widths;
}

std::pair<int, int> resizeColumnPair(int oldSize, int neighbourWidth, int newSize, int minimum)
{
    const int pair = oldSize + neighbourWidth;
    // 100 beside 80, dragged to 170 with minimum 40, becomes 140 and 40.
    const int width = std::max(minimum, std::min(newSize, pair - minimum));
    return {width, pair - width};
}
