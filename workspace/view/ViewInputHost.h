#pragma once

#include <QPoint>
#include <QtGlobal>

#include <functional>

// What the view's input state needs of the widget and the workspace. The
// widget answers from Qt and its Application; tests answer with a fake clock,
// a queue of single-shot callbacks and counters, with no window and no GL.
class ViewInputHost
{
public:
    virtual ~ViewInputHost() = default;

    // --- the widget ---
    // Milliseconds of the widget's clock, started with the widget.
    virtual qint64 nowMs() const = 0;
    virtual bool clockStarted() const = 0;
    // A queued callback on the view after `ms` milliseconds (a single-shot
    // timer with the view as context).
    virtual void singleShot(int ms, std::function<void()> callback) = 0;
    // The keyboard state as the windowing system reports it now, not as the
    // event carried it.
    virtual Qt::KeyboardModifiers keyboardModifiers() const = 0;
    // A popup widget of the application (a menu) is showing.
    virtual bool popupShowing() const = 0;
    // Sends the view its own context-menu event, synchronously: the menu runs
    // inside this call.
    virtual void sendContextMenuEvent(const QPoint& pos, const QPoint& globalPos,
                                      Qt::KeyboardModifiers modifiers) = 0;
    // The render-rate policy, evaluated before most input.
    virtual void updateRenderRate() = 0;
    // One repaint request.
    virtual void requestRepaint() = 0;
    // The widget's device pixel ratio as an integer.
    virtual int devicePixelRatio() const = 0;
    // Maps a widget point to the screen.
    virtual QPoint mapToGlobal(const QPoint& pos) const = 0;

    // --- the view's signals ---
    virtual void emitUpdateSelectAxisId() = 0;
    virtual void emitUpdateZoomCursor(int value) = 0;

    // --- the workspace: nothing of it exists before the first initializeGL ---
    virtual bool hasApplication() const = 0;
    virtual bool hasCamera() const = 0;
    virtual void inputMouse(int x, int y, int button, int action) = 0;
    virtual void inputMouseScroll(int delta) = 0;
    virtual void inputKeyboard(int key, int action) = 0;
    virtual void setApplicationModifiers(bool shift, bool control, bool alt) = 0;
    virtual void setApplicationShift(bool shift) = 0;
    // 0 select, 1 pan, 5 rotate, 6 zoom.
    virtual int leftButtonMode() const = 0;
    virtual void toHomeForCoordinate() = 0;
    virtual void touchedZoomAt(float factor) = 0;
    virtual void touchedRotate(float dx, float dy) = 0;
    virtual void touchedPan(float dx, float dy) = 0;
};
