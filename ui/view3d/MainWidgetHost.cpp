/*
 * Answers what the input state and the frame pacing ask, from Qt and from the view's private
 * `clock` and `app`. Calls run both ways: MainWidget hands events to ViewInputState, which calls
 * back here to reach the Application, its camera or the view's signals. The input and camera
 * forwarding calls use their pointers unchecked, so hasApplication or hasCamera must hold first.
 */
#include "ui/view3d/MainWidgetHost.h"

#include "render/core/Camera.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QTimer>

#include <glm/vec2.hpp>

// The ticks arrive at the view's timerEvent, which compares the timer id. Starting a running timer
// restarts it with the new interval.
void MainWidgetRenderTimer::start(int intervalMs)
{
    timer.start(intervalMs, &view);
}

void MainWidgetRenderTimer::stop()
{
    timer.stop();
}

bool MainWidgetRenderTimer::isActive() const
{
    return timer.isActive();
}

qint64 MainWidgetInputHost::nowMs() const
{
    // elapsed() is undefined on a clock that was not started, so 0 stands in; clockStarted tells
    // the two zeros apart.
    return view.clock.isValid() ? view.clock.elapsed() : 0;
}

bool MainWidgetInputHost::clockStarted() const
{
    return view.clock.isValid();
}

void MainWidgetInputHost::singleShot(int ms, std::function<void()> callback)
{
    // With the view as context, the callback is dropped if the view is destroyed before the time
    // is up.
    QTimer::singleShot(ms, &view, std::move(callback));
}

Qt::KeyboardModifiers MainWidgetInputHost::keyboardModifiers() const
{
    return QGuiApplication::queryKeyboardModifiers();
}

bool MainWidgetInputHost::popupShowing() const
{
    return QApplication::activePopupWidget() != nullptr;
}

void MainWidgetInputHost::sendContextMenuEvent(const QPoint& pos, const QPoint& globalPos,
                                               Qt::KeyboardModifiers modifiers)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, globalPos, modifiers);
    // sendEvent returns only after delivery, so the local event lives long enough; it passes
    // through MainWidget::event and so re-enters the input state.
    QCoreApplication::sendEvent(&view, &event);
}

void MainWidgetInputHost::updateRenderRate()
{
    view.updateRenderTimerInterval(false);
}

void MainWidgetInputHost::requestRepaint()
{
    view.update();
}

int MainWidgetInputHost::devicePixelRatio() const
{
    // The result is a whole number, so a fractional ratio loses its fraction.
    return view.devicePixelRatio();
}

QPoint MainWidgetInputHost::mapToGlobal(const QPoint& pos) const
{
    return view.mapToGlobal(pos);
}

void MainWidgetInputHost::emitUpdateSelectAxisId()
{
    emit view.updateSelectAxisId();
}

void MainWidgetInputHost::emitUpdateZoomCursor(int value)
{
    emit view.update_zoom_cursor(value);
}

bool MainWidgetInputHost::hasApplication() const
{
    return view.app != nullptr;
}

bool MainWidgetInputHost::hasCamera() const
{
    return view.app && view.app->camera;
}

void MainWidgetInputHost::inputMouse(int x, int y, int button, int action)
{
    view.app->inputMouse(x, y, button, action);
}

void MainWidgetInputHost::inputMouseScroll(int delta)
{
    view.app->inputMouseScroll(delta);
}

void MainWidgetInputHost::inputKeyboard(int key, int action)
{
    view.app->inputKeyboard(key, action);
}

void MainWidgetInputHost::setApplicationModifiers(bool shift, bool control, bool alt)
{
    if (!view.app)
        return;
    view.app->shiftDown = shift;
    view.app->controlDown = control;
    view.app->altDown = alt;
}

void MainWidgetInputHost::setApplicationShift(bool shift)
{
    if (view.app)
        view.app->shiftDown = shift;
}

int MainWidgetInputHost::leftButtonMode() const
{
    // 0 is also the answer when there is no Application.
    return view.app ? view.app->mouseMode : 0;
}

void MainWidgetInputHost::toHomeForCoordinate()
{
    view.app->camera->toHomeForCoordinate();
}

void MainWidgetInputHost::touchedZoomAt(float factor)
{
    view.app->camera->touchedZoomAt(factor);
}

void MainWidgetInputHost::touchedRotate(float dx, float dy)
{
    view.app->camera->touchedRotate(glm::vec2(dx, dy));
}

void MainWidgetInputHost::touchedPan(float dx, float dy)
{
    view.app->camera->touchedPan(glm::vec2(dx, dy));
}
