#pragma once
// The surface an overlay renderer serves, seen through the few things the
// renderer asks of it: its size and pixel ratio, whether its window is
// active, its events and its cursor. Where the pointer is comes from the
// surface's events, not from the display.

#include <QPoint>
#include <QSize>
#include <Qt>

class QObject;

namespace QtImGui {

class WindowWrapper
{
public:
    virtual ~WindowWrapper() = default;
    virtual void installEventFilter(QObject* filter) = 0;
    // Logical pixels.
    virtual QSize size() const = 0;
    virtual double devicePixelRatio() const = 0;
    virtual bool isActive() const = 0;
    // The object whose events the renderer reads.
    virtual QObject* object() = 0;
    virtual void setCursorShape(Qt::CursorShape shape) = 0;
    // Moves the system pointer to a surface point.
    virtual void setCursorPos(const QPoint& local) = 0;
};

} // namespace QtImGui
