#pragma once
// The surface an overlay renderer serves, seen through the few things the
// renderer asks of it: its size and pixel ratio, whether its window is
// active, screen-to-surface mapping, its events and its cursor.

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
    virtual QPoint mapFromGlobal(const QPoint& global) const = 0;
    // The object whose events the renderer reads.
    virtual QObject* object() = 0;
    virtual void setCursorShape(Qt::CursorShape shape) = 0;
    // Moves the system pointer to a surface point.
    virtual void setCursorPos(const QPoint& local) = 0;
};

} // namespace QtImGui
