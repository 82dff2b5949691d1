/*
 * Returns gesture state to idle in groups, and records or tests the state that context menus
 * depend on. Resetting a touch sequence includes its two-finger pair, and both the pair and
 * trackpad-wheel resets end by setting the workspace's Shift again from the live keyboard.
 */
#include "workspace/view/ViewInputState.h"

// A touch sequence with no event for this long is left over from a gesture
// whose end never arrived.
static constexpr qint64 kStaleTouchSequenceMs = 1200;

void ViewInputState::resetTwoFingerPairGesture()
{
    pairLastA = pairLastB = pairStartA = pairStartB = QPointF();
    pairLastCentroid = pairStartCentroid = QPointF();
    pairLastDistance = pairStartDistance = 0.0;
    twoFingerMode = 0;
    pairActive = false;
    twoFingerRotate = false;
    pairIdA = pairIdB = -1;
    pairSampleCount = 0;
    syncApplicationShiftState();
}

// Also drops a captured menu, so a caller that still wants it must read contextMenuCaptured first.
// A menu already waiting under rightReleasePending or contextMenuScheduled is left alone.
void ViewInputState::resetTouchGesture()
{
    touchPoints.clear();
    resetTwoFingerPairGesture();
    touchActive = false;
    contextMenuCaptured = false;
    pairSeen = false;
    sequenceDisturbed = false;
    touchSuppressed = false;
    tapCandidate = false;
}

void ViewInputState::resetSynthesizedTrackpadWheelGesture()
{
    trackpadWheelActive = false;
    trackpadWheelRotate = false;
    lastTrackpadWheelTime = 0;
    syncApplicationShiftState();
}

void ViewInputState::resetNativeZoomGesture()
{
    nativeZoomActive = false;
    nativeZoomEngaged = false;
    nativeZoomAccumulated = 0.0;
    lastNativeZoomTime = 0;
}

void ViewInputState::syncApplicationShiftState()
{
    if (host.hasApplication())
        host.setApplicationShift(host.keyboardModifiers().testFlag(Qt::ShiftModifier));
}

void ViewInputState::resetSynthesizedWheelDirectionSamples()
{
    pairMotionSum = QPointF();
    wheelDeltaSum = QPointF();
}

void ViewInputState::captureContextMenuEvent(const QPoint& pos, const QPoint& globalPos,
                                             Qt::KeyboardModifiers modifiers)
{
    contextMenuCaptured = true;
    contextMenuPos = pos;
    contextMenuGlobalPos = globalPos;
    contextMenuModifiers = modifiers;
}

bool ViewInputState::touchSequenceStale() const
{
    // The comparison is strict: 1200 ms of silence still counts as live, 1201 ms as stale.
    return touchActive && host.nowMs() - lastTouchEventTime > kStaleTouchSequenceMs;
}

bool ViewInputState::hasActivePopup() const
{
    // contextMenuOpen covers the view's own menu while dispatchDeferredContextMenu is inside its
    // synchronous send.
    return contextMenuOpen || host.popupShowing();
}
