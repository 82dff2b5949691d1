#pragma once
// The geometry behind the drag-and-drop list: where the drop line goes for
// a cursor position, and the picture a dragged row shows.

#include <QPixmap>
#include <QRect>
#include <QVector>

class QWidget;

namespace DragDropGeometry {

// The drop line for `pos` (viewport coordinates) over rows with the visual
// rectangles `rows`, top to bottom: a zero-height rectangle whose top edge
// is the line, or a null rectangle when there are no rows.
QRect dropLineRect(const QVector<QRect>& rows, int spacing, const QPoint& pos);

// A picture of `row` for the drag: at least `visual` in size, `ratio` times
// the pixels so it is sharp on dense screens, transparent outside the row.
QPixmap dragPixmap(QWidget* row, const QSize& visual, qreal ratio);

} // namespace DragDropGeometry
