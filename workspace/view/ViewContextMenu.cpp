#include <QContextMenuEvent>

#include <algorithm>

#include "workspace/view/ViewInputState.h"

namespace {

// After the view shows a menu, a native right click this close to it and
// this soon is the system's echo of the same click.
constexpr qint64 kMenuEchoMs = 500;
constexpr int kMenuEchoDistancePx = 12;
// Scroll events right after a menu belong to the click that opened it.
constexpr qint64 kMenuWheelQuietMs = 150;
// A deferred menu waits this long at most for the right button's release,
// looking at it every so often.
constexpr qint64 kRightReleaseWaitMs = 1000;
constexpr int kRightReleasePollMs = 250;
// While fingers are down or another popup shows, the menu retries soon.
constexpr int kMenuRetryMs = 25;

} // namespace

bool ViewInputState::shouldSuppressNativeRightClick(const QPoint& globalPos) const
{
    // 0 means no menu was scheduled yet; a clock reading of 0 right after the
    // start must not swallow a click near the screen origin.
    if (!host.clockStarted() || suppressRightClickUntil == 0)
        return false;
    if (host.nowMs() > suppressRightClickUntil)
        return false;
    const QPoint d = globalPos - suppressRightClickGlobalPos;
    const qint64 squared = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
    return squared <= qint64(kMenuEchoDistancePx) * kMenuEchoDistancePx;
}

void ViewInputState::scheduleDeferredContextMenu(const QPoint& pos, const QPoint& globalPos,
                                                 Qt::KeyboardModifiers modifiers)
{
    if (contextMenuScheduled)
        return;
    const qint64 now = host.nowMs();
    rightReleasePending = false;
    rightReleaseDeadline = 0;
    contextMenuScheduled = true;
    contextMenuPos = pos;
    contextMenuGlobalPos = globalPos;
    contextMenuModifiers = modifiers;
    suppressRightClickGlobalPos = globalPos;
    suppressRightClickUntil = now + kMenuEchoMs;
    wheelQuietUntil = std::max(wheelQuietUntil, now + kMenuWheelQuietMs);
    wheelSuppressed = true;
    resetSynthesizedTrackpadWheelGesture();
    resetNativeZoomGesture();
    host.singleShot(0, [this] { dispatchDeferredContextMenu(); });
}

void ViewInputState::dispatchDeferredContextMenu()
{
    if (!contextMenuScheduled)
        return;
    if (touchActive || hasActivePopup()) {
        host.singleShot(kMenuRetryMs, [this] { dispatchDeferredContextMenu(); });
        return;
    }
    contextMenuScheduled = false;
    dispatchingContextMenu = true;
    contextMenuOpen = true;
    host.sendContextMenuEvent(contextMenuPos, contextMenuGlobalPos, contextMenuModifiers);
    dispatchingContextMenu = false;
    contextMenuOpen = false;
    wheelSuppressed = true;
    resetSynthesizedTrackpadWheelGesture();
    resetNativeZoomGesture();
    wheelQuietUntil = std::max(wheelQuietUntil, host.nowMs() + kMenuWheelQuietMs);
}

void ViewInputState::deferContextMenuUntilRightRelease(const QPoint& pos, const QPoint& globalPos,
                                                       Qt::KeyboardModifiers modifiers)
{
    rightReleasePending = true;
    rightReleaseDeadline = host.nowMs() + kRightReleaseWaitMs;
    contextMenuPos = pos;
    contextMenuGlobalPos = globalPos;
    contextMenuModifiers = modifiers;
    host.singleShot(kRightReleasePollMs, [this] { processPendingContextMenuRelease(); });
}

void ViewInputState::showPendingContextMenu()
{
    rightReleasePending = false;
    scheduleDeferredContextMenu(contextMenuPos, contextMenuGlobalPos, contextMenuModifiers);
}

void ViewInputState::processPendingContextMenuRelease()
{
    if (!rightReleasePending)
        return;
    if (touchSequenceStale())
        resetTouchGesture();
    const qint64 now = host.nowMs();
    const bool deadlinePassed = now > rightReleaseDeadline;
    const int wait =
        int(std::min<qint64>(std::max<qint64>(rightReleaseDeadline - now, 1), kRightReleasePollMs));
    if (touchActive) {
        if (deadlinePassed) {
            rightButtonDown = false;
            host.singleShot(kMenuRetryMs, [this] { processPendingContextMenuRelease(); });
        } else {
            host.singleShot(wait, [this] { processPendingContextMenuRelease(); });
        }
        return;
    }
    if (deadlinePassed) {
        rightButtonDown = false;
        showPendingContextMenu();
    } else if (rightButtonDown) {
        host.singleShot(wait, [this] { processPendingContextMenuRelease(); });
    } else {
        showPendingContextMenu();
    }
}

InputRoute ViewInputState::contextMenuEvent(QContextMenuEvent* event)
{
    if (dispatchingContextMenu) {
        // The view's own menu event: let the page open its menu.
        dispatchingContextMenu = false;
        return InputRoute::PassOn;
    }
    if (rightReleasePending) {
        captureContextMenuEvent(event->pos(), event->globalPos(), event->modifiers());
        if (host.nowMs() > rightReleaseDeadline) {
            rightButtonDown = false;
            processPendingContextMenuRelease();
        }
        event->accept();
        return InputRoute::Consumed;
    }
    if (touchSequenceStale())
        resetTouchGesture();
    if (touchActive) {
        if (!touchSuppressed) {
            resetTwoFingerPairGesture();
            captureContextMenuEvent(event->pos(), event->globalPos(), event->modifiers());
        }
        event->accept();
        return InputRoute::Consumed;
    }
    if (shouldSuppressNativeRightClick(event->globalPos())) {
        event->accept();
        return InputRoute::Consumed;
    }
    return InputRoute::PassOn;
}
