/*
 * Forwards each overlay request to a window that may already be destroyed; without it, requests do
 * nothing and queries give neutral answers.
 */
#include "render/imgui_bridge/QWindowWindowWrapper.h"

#include <QCursor>

namespace QtImGui {

void QWindowWindowWrapper::installEventFilter(QObject* filter)
{
    if (window)
        window->installEventFilter(filter);
}

QSize QWindowWindowWrapper::size() const
{
    // An invalid size, -1 by -1, when the window is gone.
    return window ? window->size() : QSize();
}

double QWindowWindowWrapper::devicePixelRatio() const
{
    return window ? window->devicePixelRatio() : 1.0;
}

bool QWindowWindowWrapper::isActive() const
{
    return window && window->isActive();
}

void QWindowWindowWrapper::setCursorShape(Qt::CursorShape shape)
{
    if (window)
        window->setCursor(QCursor(shape));
}

void QWindowWindowWrapper::setCursorPos(const QPoint& local)
{
    if (!window)
        return;
    // QCursor::setPos expects screen coordinates, not window ones.
    QCursor::setPos(window->mapToGlobal(local));
    window->setCursor(window->cursor());
}

} // namespace QtImGui
