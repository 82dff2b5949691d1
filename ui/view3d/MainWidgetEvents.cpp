// The view's event handlers: every event goes to the input state first; what
// it passes on reaches the QOpenGLWidget handlers.
#include "ui/view3d/MainWidget.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>

// A Consumed route returns true before QOpenGLWidget can dispatch the event. Types not listed,
// mouse and key events among them, keep PassOn and reach the handlers below through the base
// class.
bool MainWidget::event(QEvent* e)
{
    InputRoute route = InputRoute::PassOn;
    switch (e->type()) {
    case QEvent::FocusOut:
        route = input->focusOutEvent();
        break;
    case QEvent::WindowDeactivate:
        route = input->windowDeactivateEvent();
        break;
    // A wheel event passed on here comes back through wheelEvent, so the input state is asked
    // about it twice, by two different calls.
    case QEvent::Wheel:
        route = input->routeWheelEvent(static_cast<QWheelEvent*>(e));
        break;
    case QEvent::ContextMenu:
        route = input->contextMenuEvent(static_cast<QContextMenuEvent*>(e));
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        route = input->touchEvent(static_cast<QTouchEvent*>(e));
        break;
    case QEvent::NativeGesture:
        route = input->nativeGestureEvent(static_cast<QNativeGestureEvent*>(e));
        break;
    default:
        break;
    }
    if (route == InputRoute::Consumed)
        return true;
    return QOpenGLWidget::event(e);
}

// The base handler ignores the press, which lets Qt offer it to the parent; a consumed press stops
// at this view.
void MainWidget::mousePressEvent(QMouseEvent* e)
{
    if (input->mousePressEvent(e) == InputRoute::PassOn)
        QOpenGLWidget::mousePressEvent(e);
}

void MainWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (input->mouseReleaseEvent(e) == InputRoute::PassOn)
        QOpenGLWidget::mouseReleaseEvent(e);
}

void MainWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (input->mouseDoubleClickEvent(e) == InputRoute::PassOn)
        QOpenGLWidget::mouseDoubleClickEvent(e);
}

void MainWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (input->mouseMoveEvent(e) == InputRoute::PassOn)
        QOpenGLWidget::mouseMoveEvent(e);
}

// The base handler is not called: false from the input state marks the event ignored, and Qt then
// offers it to the parent.
void MainWidget::wheelEvent(QWheelEvent* e)
{
    if (!input->wheelEvent(e))
        e->ignore();
}

void MainWidget::keyPressEvent(QKeyEvent* e)
{
    if (input->keyPressEvent(e) == InputRoute::PassOn)
        QOpenGLWidget::keyPressEvent(e);
}

void MainWidget::keyReleaseEvent(QKeyEvent* e)
{
    if (input->keyReleaseEvent(e) == InputRoute::PassOn)
        QOpenGLWidget::keyReleaseEvent(e);
}

// Entering or leaving can change cursorOverView, one of the facts the render rate depends on.
void MainWidget::enterEvent(QEvent* e)
{
    updateRenderTimerInterval(false);
    QOpenGLWidget::enterEvent(e);
}

void MainWidget::leaveEvent(QEvent* e)
{
    updateRenderTimerInterval(false);
    QOpenGLWidget::leaveEvent(e);
}

// A drag that carries URLs is accepted, whatever they point to; other drags are ignored.
void MainWidget::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData() && e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        e->ignore();
}

void MainWidget::dropEvent(QDropEvent*)
{
    // Files dropped on the view are not opened here.
}
