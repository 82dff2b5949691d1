/*
 * Computes window and box positions from rectangles alone; it keeps no state and moves nothing
 * itself. The rectangles given to one call must share one coordinate system, and the result is in
 * that system too.
 */
#include "app/window/ScreenPlacement.h"

#include <algorithm>

namespace ScreenPlacement {

QPoint windowCentre(const QRect& geometry)
{
    return QPoint((geometry.left() + geometry.right()) / 2,
                  (geometry.top() + geometry.bottom()) / 2);
}

QRect fitToScreen(const QRect& geometry, const QRect& available)
{
    QRect result(geometry.topLeft(), QSize(std::min(geometry.width(), available.width()),
                                           std::min(geometry.height(), available.height())));
    if (!available.contains(result)) {
        // For an area from 0 to 1919 and a window 800 wide, right minus left is 799, so x is 959 -
        // 399 = 560.
        const int x =
            (available.left() + available.right()) / 2 - (result.right() - result.left()) / 2;
        const int y =
            (available.top() + available.bottom()) / 2 - (result.bottom() - result.top()) / 2;
        result.moveTopLeft(QPoint(x, y));
    }
    return result;
}

QPoint boxUnderButton(const QRect& button, const QSize& boxSize, const QRect& available)
{
    int x = button.left() + button.width() - boxSize.width();
    x = std::max(x, available.left());
    // The right limit comes last and wins: in an area from 0 to 99, a box 120 wide starts at 99 -
    // 120 = -21.
    x = std::min(x, available.right() - boxSize.width());
    int y = button.top() + button.height();
    y = std::max(y, available.top());
    y = std::min(y, available.bottom() - boxSize.height());
    return QPoint(x, y);
}

} // namespace ScreenPlacement
