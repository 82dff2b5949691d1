/*
 * Decides what a wheel event does. Events not synthesised by the system are passed on, unless a
 * menu or popup swallows them. Synthesised scrolling moves the camera only when no touch sequence
 * is active; during one it is compared with the finger motion to learn which way the deltas point.
 * After touch or a popup, a quiet time swallows the rest of the stream so that it does not move
 * the camera.
 */
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "workspace/view/ViewInputState.h"

namespace {

constexpr qint64 kWheelQuietStepMs = 150;
// A synthesised scroll gesture with no event for this long has ended.
constexpr qint64 kTrackpadWheelIdleMs = 250;
// Finger and scroll sums must both reach this before the direction is
// judged, and agree or disagree this clearly.
constexpr double kCalibrationMinLength = 6.0;
constexpr double kCalibrationMinCosine = 0.8;

double vectorLength(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

} // namespace

// Pixel deltas are preferred; otherwise the angle, given in eighths of a degree, is turned into
// degrees, so 120 becomes 15.
QPointF ViewInputState::synthesizedTrackpadWheelDelta(QWheelEvent* event) const
{
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull())
        return QPointF(pixels);
    return QPointF(event->angleDelta()) / 8.0;
}

void ViewInputState::trackWheelInvertedFlag(bool inverted)
{
    // The user changed the scrolling preference: what was learned is void.
    if (wheelDirectionSampled && inverted != lastWheelInverted) {
        wheelDirectionCalibrated = false;
        resetSynthesizedWheelDirectionSamples();
    }
    wheelDirectionSampled = true;
    lastWheelInverted = inverted;
}

// Called after finger motion as well as after scrolling, since either sum may be the last to grow
// long enough. A result is kept until the inversion flag changes.
void ViewInputState::updateSynthesizedWheelDirectionCalibration()
{
    if (wheelDirectionCalibrated)
        return;
    const double motion = vectorLength(pairMotionSum);
    const double deltas = vectorLength(wheelDeltaSum);
    if (motion < kCalibrationMinLength || deltas < kCalibrationMinLength)
        return;
    // The length check above also rules out a division by zero. Finger motion (0, 10) against
    // deltas (0, -8) gives -1 and thus the sign -1; angles between about 37 and 143 degrees decide
    // nothing and more samples are gathered.
    const double cosine = QPointF::dotProduct(pairMotionSum, wheelDeltaSum) / (motion * deltas);
    if (std::abs(cosine) < kCalibrationMinCosine)
        return;
    wheelDirectionSign = cosine >= 0.0 ? 1.0 : -1.0;
    wheelDirectionCalibrated = true;
}

void ViewInputState::observeSynthesizedWheelDirection(QWheelEvent* event)
{
    if (!pairActive || touchSuppressed || contextMenuCaptured)
        return;
    // Begin, end and momentum events are left out, so the sum holds only scrolling that goes with
    // the fingers.
    if (event->phase() != Qt::NoScrollPhase && event->phase() != Qt::ScrollUpdate)
        return;
    trackWheelInvertedFlag(event->inverted());
    const QPointF delta = synthesizedTrackpadWheelDelta(event);
    if (!delta.isNull())
        wheelDeltaSum += delta;
    updateSynthesizedWheelDirectionCalibration();
}

void ViewInputState::handleSynthesizedTrackpadWheel(QWheelEvent* event)
{
    if (!host.hasApplication() || !host.hasCamera())
        return;
    const QPointF delta = synthesizedTrackpadWheelDelta(event);
    if (delta.isNull())
        return;
    // Must run before the sign is chosen, because a changed flag voids the calibration. Without
    // one, the event's own inversion flag gives the sign.
    trackWheelInvertedFlag(event->inverted());
    const double sign =
        wheelDirectionCalibrated ? wheelDirectionSign : (event->inverted() ? -1.0 : 1.0);
    moveCamera(trackpadWheelRotate, delta * sign);
}

InputRoute ViewInputState::routeWheelEvent(QWheelEvent* event)
{
    const qint64 now = host.nowMs();
    if (rightReleasePending) {
        // Past the deadline the button is taken as released, so a lost release cannot block the
        // wheel for good.
        if (now > rightReleaseDeadline) {
            rightButtonDown = false;
            processPendingContextMenuRelease();
        }
        event->accept();
        return InputRoute::Consumed;
    }
    const bool synthesized = event->source() == Qt::MouseEventSynthesizedBySystem;
    if (hasActivePopup()) {
        if (synthesized) {
            // Marks the stream as muted, so that scrolling begun over a popup does not move the
            // camera once the popup closes.
            wheelSuppressed = true;
            wheelQuietUntil = std::max(wheelQuietUntil, now + kWheelQuietStepMs);
            resetSynthesizedTrackpadWheelGesture();
        }
        event->accept();
        return InputRoute::Consumed;
    }
    if (!synthesized)
        return InputRoute::PassOn;

    event->accept();
    // A touch sequence that went stale is dropped, and this event goes on as ordinary scrolling.
    if (touchSequenceStale()) {
        resetTouchGesture();
    } else if (touchActive) {
        // The fingers move the camera; their scrolling only teaches the
        // direction.
        observeSynthesizedWheelDirection(event);
        return InputRoute::Consumed;
    }

    const Qt::ScrollPhase phase = event->phase();
    if (trackpadWheelActive && lastTrackpadWheelTime != 0 &&
        now - lastTrackpadWheelTime > kTrackpadWheelIdleMs)
        resetSynthesizedTrackpadWheelGesture();

    if (wheelSuppressed) {
        // Only an event that can start a gesture lifts the mute, and only after both quiet times;
        // an update belongs to the old stream.
        if ((phase == Qt::NoScrollPhase || phase == Qt::ScrollBegin) &&
            now > touchWheelQuietUntil && now >= wheelQuietUntil) {
            wheelSuppressed = false;
            touchWheelQuietUntil = 0;
            resetSynthesizedTrackpadWheelGesture();
        } else if (phase == Qt::ScrollEnd) {
            wheelSuppressed = false;
            resetSynthesizedTrackpadWheelGesture();
            return InputRoute::Consumed;
        } else {
            // Each swallowed event extends the quiet time: one at 1000 ms mutes until 1150,
            // another at 1100 until 1250. The stream has to pause before it counts again.
            wheelQuietUntil = std::max(wheelQuietUntil, now + kWheelQuietStepMs);
            return InputRoute::Consumed;
        }
    }

    const bool rotate = shiftHeld(event->modifiers());
    switch (phase) {
    case Qt::NoScrollPhase:
        if (now <= touchWheelQuietUntil || now < wheelQuietUntil)
            break;
        // Without phases each event is a gesture of its own, so Shift is read every time and the
        // state is reset right after.
        trackpadWheelRotate = rotate;
        handleSynthesizedTrackpadWheel(event);
        lastTrackpadWheelTime = now;
        resetSynthesizedTrackpadWheelGesture();
        break;
    case Qt::ScrollBegin:
    case Qt::ScrollUpdate:
        if (phase == Qt::ScrollBegin)
            resetSynthesizedTrackpadWheelGesture();
        // Shift is fixed for the whole gesture. An update with no active gesture, such as after an
        // idle reset, starts one.
        if (phase == Qt::ScrollBegin || !trackpadWheelActive) {
            trackpadWheelActive = true;
            trackpadWheelRotate = rotate;
        }
        handleSynthesizedTrackpadWheel(event);
        lastTrackpadWheelTime = now;
        break;
    case Qt::ScrollEnd:
    case Qt::ScrollMomentum:
        // A fling's momentum never moves the camera.
        resetSynthesizedTrackpadWheelGesture();
        break;
    }
    return InputRoute::Consumed;
}
