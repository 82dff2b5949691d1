/*
 * Translates mouse, wheel and key events into workspace input calls, which need the workspace to
 * exist; until then these events are passed on. The right button takes a separate path that works
 * without a workspace: it updates the button and menu state shared with the context-menu code and
 * is never sent as mouse input. Losing focus turns a captured menu into a scheduled or waiting
 * one, while deactivating the window abandons it.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "workspace/view/ViewInputState.h"

namespace {

// The workspace's left-button mode in which the cursor shows zoom in or out.
constexpr int kZoomLeftButtonMode = 6;

constexpr int kMouseActionPress = 1;
constexpr int kMouseActionRelease = 0;
constexpr int kMouseActionMove = -1;

// The left button takes its code from the current mode, so a middle button, always 1, arrives as
// the left button does in pan mode. Right clicks are routed away before this is called.
int workspaceButtonCode(Qt::MouseButton button, int leftButtonMode)
{
    switch (button) {
    case Qt::LeftButton:
        return leftButtonMode;
    case Qt::MiddleButton:
        return 1;
    case Qt::RightButton:
        return 2;
    default:
        return 0;
    }
}

// The workspace works in whole widget pixels, truncated toward zero.
int truncatedX(const QMouseEvent* event)
{
    return int(event->localPos().x());
}
int truncatedY(const QMouseEvent* event)
{
    return int(event->localPos().y());
}

} // namespace

void ViewInputState::syncApplicationModifiers()
{
    syncApplicationModifiers(host.keyboardModifiers());
}

void ViewInputState::syncApplicationModifiers(Qt::KeyboardModifiers held)
{
    host.setApplicationModifiers(held.testFlag(Qt::ShiftModifier),
                                 held.testFlag(Qt::ControlModifier),
                                 held.testFlag(Qt::AltModifier));
}

InputRoute ViewInputState::rightButtonEvent(QMouseEvent* event, bool press)
{
    // A left-over touch sequence must go first, or this click would be taken for part of it and
    // consumed below.
    if (touchSequenceStale())
        resetTouchGesture();
    // An echo is swallowed before the button flags change, so it cannot look like a new press or
    // release. With a menu scheduled at (100, 100), a click at (108, 108) within 500 ms is an echo
    // (64 + 64 = 128, limit 144), while one at (109, 109) gives 162 and goes through.
    if (!touchActive && !rightReleasePending &&
        shouldSuppressNativeRightClick(event->globalPos())) {
        event->accept();
        return InputRoute::Consumed;
    }
    rightButtonDown = press;
    // Together with rightButtonDown this tells a finished click from a button never seen at all,
    // which focusOutEvent relies on.
    rightReleaseSeen = !press;
    if (rightReleasePending) {
        // A new press moves the waiting menu to its own position but does not extend the deadline.
        if (press) {
            contextMenuPos = event->localPos().toPoint();
            contextMenuGlobalPos = event->screenPos().toPoint();
            contextMenuModifiers = event->modifiers();
        } else if (touchActive) {
            // With fingers still down the menu cannot open yet; this call polls again until they
            // lift.
            processPendingContextMenuRelease();
        } else {
            showPendingContextMenu();
        }
        event->accept();
        return InputRoute::Consumed;
    }
    if (!touchActive)
        return InputRoute::PassOn;
    // A right press during a touch sequence is the trackpad clicked with two
    // fingers: the menu opens when the fingers are up.
    if (press && !touchSuppressed) {
        resetTwoFingerPairGesture();
        captureContextMenuEvent(event->localPos().toPoint(), event->screenPos().toPoint(),
                                event->modifiers());
    }
    event->accept();
    return InputRoute::Consumed;
}

InputRoute ViewInputState::mousePressEvent(QMouseEvent* event)
{
    host.updateRenderRate();
    // Handled ahead of the workspace check so that menu state stays correct before the workspace
    // exists.
    if (event->button() == Qt::RightButton)
        return rightButtonEvent(event, true);
    if (!host.hasApplication())
        return InputRoute::PassOn;
    // The click's own modifiers: a Shift or Ctrl held while the keyboard
    // was with a panel reached the view with the click alone.
    syncApplicationModifiers(event->modifiers() | host.keyboardModifiers());
    host.inputMouse(truncatedX(event), truncatedY(event),
                    workspaceButtonCode(event->button(), host.leftButtonMode()), kMouseActionPress);
    if (host.leftButtonMode() == kZoomLeftButtonMode)
        host.emitUpdateZoomCursor(host.keyboardModifiers().testFlag(Qt::AltModifier) ? 1 : 0);
    return InputRoute::Consumed;
}

InputRoute ViewInputState::mouseReleaseEvent(QMouseEvent* event)
{
    host.updateRenderRate();
    if (event->button() == Qt::RightButton)
        return rightButtonEvent(event, false);
    if (!host.hasApplication())
        return InputRoute::PassOn;
    syncApplicationModifiers(event->modifiers() | host.keyboardModifiers());
    host.inputMouse(truncatedX(event), truncatedY(event),
                    workspaceButtonCode(event->button(), host.leftButtonMode()),
                    kMouseActionRelease);
    host.emitUpdateSelectAxisId();
    if (host.leftButtonMode() == kZoomLeftButtonMode)
        host.emitUpdateZoomCursor(host.keyboardModifiers().testFlag(Qt::AltModifier) ? 1 : 0);
    return InputRoute::Consumed;
}

InputRoute ViewInputState::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!host.hasApplication())
        return InputRoute::PassOn;
    // The second press of a double click is not passed on; its release is.
    if (event->button() == Qt::MiddleButton && host.hasCamera())
        host.toHomeForCoordinate();
    return InputRoute::Consumed;
}

InputRoute ViewInputState::mouseMoveEvent(QMouseEvent* event)
{
    host.updateRenderRate();
    if (!host.hasApplication())
        return InputRoute::PassOn;
    // A move carries no button, so -1 fills both the button and the action.
    host.inputMouse(truncatedX(event), truncatedY(event), kMouseActionMove, kMouseActionMove);
    return InputRoute::Consumed;
}

bool ViewInputState::wheelEvent(QWheelEvent* event)
{
    host.updateRenderRate();
    if (!host.hasApplication())
        return false;
    const QPoint angle = event->angleDelta();
    // A purely sideways wheel still scrolls: (120, 0) gives 120, whereas (30, -120) gives -120
    // because y wins whenever it is not zero.
    host.inputMouseScroll(angle.y() != 0 ? angle.y() : angle.x());
    return true;
}

InputRoute ViewInputState::keyPressEvent(QKeyEvent* event)
{
    if (!host.hasApplication())
        return InputRoute::PassOn;
    syncApplicationModifiers();
    host.inputKeyboard(event->key(), kMouseActionPress);
    if (host.leftButtonMode() == kZoomLeftButtonMode)
        host.emitUpdateZoomCursor(host.keyboardModifiers().testFlag(Qt::AltModifier) ? 1 : 0);
    return InputRoute::Consumed;
}

InputRoute ViewInputState::keyReleaseEvent(QKeyEvent* event)
{
    if (!host.hasApplication())
        return InputRoute::PassOn;
    syncApplicationModifiers();
    host.inputKeyboard(event->key(), kMouseActionRelease);
    // Releasing another key while Alt is still held emits nothing, so the cursor keeps its Alt
    // form.
    if (host.leftButtonMode() == kZoomLeftButtonMode &&
        !host.keyboardModifiers().testFlag(Qt::AltModifier))
        host.emitUpdateZoomCursor(0);
    return InputRoute::Consumed;
}

InputRoute ViewInputState::focusOutEvent()
{
    // Read before the resets, because resetTouchGesture clears contextMenuCaptured and the menu
    // would be lost.
    const bool captured = contextMenuCaptured;
    const QPoint pos = contextMenuPos;
    const QPoint globalPos = contextMenuGlobalPos;
    const Qt::KeyboardModifiers modifiers = contextMenuModifiers;
    resetTouchGesture();
    resetSynthesizedTrackpadWheelGesture();
    resetNativeZoomGesture();
    // A menu already waiting or scheduled is not started again, which keeps it to one menu per
    // click.
    if (captured && !rightReleasePending && !contextMenuScheduled) {
        // Only a release actually seen opens the menu at once. If neither press nor release
        // arrived, the first poll, 250 ms later, shows it provided no fingers are down; a button
        // still held delays it until release or past the 1000 ms deadline.
        if (!rightButtonDown && rightReleaseSeen)
            scheduleDeferredContextMenu(pos, globalPos, modifiers);
        else
            deferContextMenuUntilRightRelease(pos, globalPos, modifiers);
    }
    return InputRoute::PassOn;
}

InputRoute ViewInputState::windowDeactivateEvent()
{
    // Queued single shots are not cancelled here; clearing rightReleasePending and
    // contextMenuScheduled makes them return without showing a menu. The echo window in
    // suppressRightClickUntil is kept.
    rightReleaseDeadline = 0;
    contextMenuOpen = false;
    contextMenuCaptured = false;
    rightReleasePending = false;
    rightButtonDown = false;
    rightReleaseSeen = false;
    contextMenuScheduled = false;
    resetTouchGesture();
    resetSynthesizedTrackpadWheelGesture();
    resetNativeZoomGesture();
    return InputRoute::PassOn;
}
