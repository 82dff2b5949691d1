/*
 * Connects the window-free input and pacing code to a real widget. MainWidget owns one object of
 * each class and passes it to RenderPacing or ViewInputState, which then reach the widget through
 * the base interface. Both keep plain references to the view, so neither may outlive it.
 */
#pragma once
// What the view's input state and frame pacing need of the widget, answered
// from Qt and the widget's Application.

#include "workspace/view/RenderPacing.h"
#include "workspace/view/ViewInputHost.h"

#include <QBasicTimer>

class MainWidget;

// Drives the view's own QBasicTimer: the timer is borrowed, and the view is the object that
// receives its ticks.
class MainWidgetRenderTimer : public RenderTimerSink
{
public:
    MainWidgetRenderTimer(QBasicTimer& timer, MainWidget& view) : timer(timer), view(view) {}
    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override;

private:
    QBasicTimer& timer;
    MainWidget& view;
};

class MainWidgetInputHost : public ViewInputHost
{
public:
    // Called from the view's own constructor, so it only stores the reference: `app` is still null
    // and the view is not fully built.
    explicit MainWidgetInputHost(MainWidget& view) : view(view) {}

    qint64 nowMs() const override;
    bool clockStarted() const override;
    void singleShot(int ms, std::function<void()> callback) override;
    Qt::KeyboardModifiers keyboardModifiers() const override;
    bool popupShowing() const override;
    void sendContextMenuEvent(const QPoint& pos, const QPoint& globalPos,
                              Qt::KeyboardModifiers modifiers) override;
    void updateRenderRate() override;
    void requestRepaint() override;
    int devicePixelRatio() const override;
    QPoint mapToGlobal(const QPoint& pos) const override;
    void emitUpdateSelectAxisId() override;
    void emitUpdateZoomCursor(int value) override;
    bool hasApplication() const override;
    bool hasCamera() const override;
    void inputMouse(int x, int y, int button, int action) override;
    void inputMouseScroll(int delta) override;
    void inputKeyboard(int key, int action) override;
    void setApplicationModifiers(bool shift, bool control, bool alt) override;
    void setApplicationShift(bool shift) override;
    int leftButtonMode() const override;
    void toHomeForCoordinate() override;
    void touchedZoomAt(float factor) override;
    void touchedRotate(float dx, float dy) override;
    void touchedPan(float dx, float dy) override;

private:
    MainWidget& view;
};
