/*
 * Passes the overlay's surface calls on to the widget; the QPointer turns null when the widget is
 * destroyed, and each call tests it first.
 */
#include "ui/view3d/QWidgetWindowWrapper.h"

#include <QCursor>

namespace QtImGui {

void QWidgetWindowWrapper::installEventFilter(QObject* filter)
{
    if (widget)
        widget->installEventFilter(filter);
}

QSize QWidgetWindowWrapper::size() const
{
    // QSize() is invalid, -1 by -1, not zero.
    return widget ? widget->geometry().size() : QSize();
}

double QWidgetWindowWrapper::devicePixelRatio() const
{
    return widget ? widget->devicePixelRatioF() : 1.0;
}

bool QWidgetWindowWrapper::isActive() const
{
    return widget && widget->isActiveWindow();
}

void QWidgetWindowWrapper::setCursorShape(Qt::CursorShape shape)
{
    if (widget)
        widget->setCursor(QCursor(shape));
}

void QWidgetWindowWrapper::setCursorPos(const QPoint& local)
{
    if (!widget)
        return;
    // QCursor works in screen coordinates, so the local point is mapped first.
    QCursor::setPos(widget->mapToGlobal(local));
    widget->setCursor(widget->cursor());
}

} // namespace QtImGui
