#pragma once
// The overlay surface as a widget (the 3D view). The widget may go before
// the shared renderer does: every call then answers as an empty surface.

#include "render/imgui_bridge/QWindowWrapper.h"

#include <QPointer>
#include <QWidget>

namespace QtImGui {

class QWidgetWindowWrapper final : public QWindowWrapper
{
public:
    QWidgetWindowWrapper(ImGuiRenderer* renderer, QWidget* widget)
        : QWindowWrapper(renderer), widget(widget)
    {
    }

    void installEventFilter(QObject* filter) override;
    QSize size() const override;
    double devicePixelRatio() const override;
    bool isActive() const override;
    QObject* object() override { return widget.data(); }
    void setCursorShape(Qt::CursorShape shape) override;
    void setCursorPos(const QPoint& local) override;

private:
    QPointer<QWidget> widget;
};

} // namespace QtImGui
