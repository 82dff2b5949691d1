/*
 * Adapts a QWindow to the surface interface the overlay renderer uses, holding it weakly, so the
 * wrapper neither owns nor deletes the window.
 */
#pragma once
// The overlay surface as a bare window.

#include "render/imgui_bridge/QWindowWrapper.h"

#include <QPointer>
#include <QWindow>

namespace QtImGui {

class QWindowWindowWrapper final : public QWindowWrapper
{
public:
    QWindowWindowWrapper(ImGuiRenderer* renderer, QWindow* window)
        : QWindowWrapper(renderer), window(window)
    {
    }

    void installEventFilter(QObject* filter) override;
    QSize size() const override;
    double devicePixelRatio() const override;
    bool isActive() const override;
    // Null once the window is gone.
    QObject* object() override { return window.data(); }
    void setCursorShape(Qt::CursorShape shape) override;
    void setCursorPos(const QPoint& local) override;

private:
    // Clears itself when the window is destroyed, hence the null tests.
    QPointer<QWindow> window;
};

} // namespace QtImGui
