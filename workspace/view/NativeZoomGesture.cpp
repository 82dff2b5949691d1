/*
 * Turns the platform's native pinch events into camera zoom. Values add up until they leave a dead
 * zone; from then on each one zooms by itself until the gesture ends, pauses too long or is
 * displaced by touch, a popup or muted scrolling.
 */
#include <QNativeGestureEvent>

#include <cmath>

#include "workspace/view/ViewInputState.h"

namespace {

// Zoom values summing to less than this are a resting hand.
constexpr double kNativeZoomDeadZone = 0.05;
// A pause this long ends the zoom gesture.
constexpr qint64 kNativeZoomRestartMs = 500;

} // namespace

InputRoute ViewInputState::nativeGestureEvent(QNativeGestureEvent* event)
{
    const qint64 now = host.nowMs();
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        nativeZoomAccumulated = 0.0;
        nativeZoomActive = true;
        nativeZoomEngaged = false;
        lastNativeZoomTime = now;
        return InputRoute::PassOn;
    case Qt::ZoomNativeGesture: {
        event->accept();
        // Touch input zooms by itself, so acting here as well would apply one pinch twice.
        if (touchActive || hasActivePopup() || rightReleasePending || now < wheelQuietUntil) {
            resetNativeZoomGesture();
            return InputRoute::Consumed;
        }
        // Also covers zoom events that arrive without a begin event.
        if (!nativeZoomActive || now - lastNativeZoomTime > kNativeZoomRestartMs) {
            nativeZoomAccumulated = 0.0;
            nativeZoomActive = true;
            nativeZoomEngaged = false;
        }
        resetSynthesizedTrackpadWheelGesture();
        lastNativeZoomTime = now;
        double v = event->value();
        if (!nativeZoomEngaged) {
            nativeZoomAccumulated += v;
            if (std::abs(nativeZoomAccumulated) < kNativeZoomDeadZone)
                return InputRoute::Consumed;
            nativeZoomEngaged = true;
            // Only the part beyond the dead zone counts, so the zoom starts without a jump: 0.03
            // then 0.04 sum to 0.07 and zoom by 0.02.
            v = nativeZoomAccumulated > 0.0 ? nativeZoomAccumulated - kNativeZoomDeadZone
                                            : nativeZoomAccumulated + kNativeZoomDeadZone;
        }
        if (host.hasApplication() && host.hasCamera() && std::abs(v) > 1e-12) {
            host.touchedZoomAt(float(touchZoomFactor(1.0 + v)));
            host.requestRepaint();
        }
        return InputRoute::Consumed;
    }
    case Qt::EndNativeGesture: {
        // Read before the reset; an end is consumed only if the gesture had engaged.
        const bool engaged = nativeZoomEngaged;
        resetNativeZoomGesture();
        if (!engaged)
            return InputRoute::PassOn;
        event->accept();
        return InputRoute::Consumed;
    }
    default:
        return InputRoute::PassOn;
    }
}
