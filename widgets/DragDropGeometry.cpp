/*
 * Pure calculations on the rectangles and sizes passed in; no state is kept between calls.
 */
#include "widgets/DragDropGeometry.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace DragDropGeometry {

QRect dropLineRect(const QVector<QRect>& rows, int spacing, const QPoint& pos)
{
    if (rows.isEmpty())
        return QRect();
    const int n = rows.size();
    int r = n;
    for (int i = 0; i < n; ++i) {
        const QRect& rect = rows[i];
        // The upper half of a row, or the gap above it, means before that row. With rows at 0..39
        // and 50..89, y = 45 gives r = 1 and a line at (39 + 50 + 1) / 2 = 45.
        if (pos.y() < (rect.top() + rect.bottom()) / 2) {
            r = i;
            break;
        }
        if (pos.y() <= rect.bottom()) {
            r = i + 1;
            break;
        }
    }
    const int half = std::max(spacing, 0) / 2;
    QRect span;
    int y = 0;
    if (r == 0) {
        span = rows.first();
        y = span.top() - half;
    } else if (r < n) {
        span = rows[r];
        y = (rows[r - 1].bottom() + rows[r].top() + 1) / 2;
    } else {
        span = rows.last();
        y = span.bottom() + half + 1;
    }
    // A bottom of y - 1 makes the height zero, as QRect's bottom edge is inclusive.
    return QRect(QPoint(span.left(), y), QPoint(span.right(), y - 1));
}

QPixmap dragPixmap(QWidget* row, const QSize& visual, qreal ratio)
{
    const QSize size = row->size().expandedTo(visual);
    QPixmap pixmap(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
    // Set before rendering so the row paints in logical units: 100x40 at 1.5 fills 150x60 pixels.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    row->render(&pixmap, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return pixmap;
}

} // namespace DragDropGeometry
