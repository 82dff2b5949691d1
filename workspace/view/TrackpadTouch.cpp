/*
 * Turns touch events into camera motion or a context menu request. touchEvent opens, restarts or
 * closes a sequence, gathers the fingers still down and hands exactly two of them to
 * handleTwoFingerGesture. That anchors the pair, waits until the motion is clearly a zoom or a pan
 * or rotate, and then applies it step by step. finishTouchSequence judges whether the sequence was
 * a tap. The state lives in ViewInputState and is shared with the wheel and native zoom handlers,
 * which hold back while touchActive is set.
 */
#include <QLineF>

#include <algorithm>
#include <cmath>

#include "workspace/view/ViewInputState.h"

namespace {

// A decided gesture whose fingers pause this long has ended without a touch
// end; an undecided one is given the stale period of the whole sequence.
constexpr qint64 kDecidedGestureRestartMs = 400;
constexpr qint64 kUndecidedGestureRestartMs = 1200;
// Synthesised scrolling this soon after a touch event repeats the fingers.
constexpr qint64 kTouchWheelQuietMs = 350;
// A two-finger tap: up again within 350 ms, moved at most 5 px, pinched at
// most 4 px.
constexpr qint64 kTapMaxMs = 351;
constexpr double kTapMaxTravel = 5.0;
constexpr double kTapMaxPinch = 4.0;
// Deciding between zoom and pan or rotate.
constexpr double kMinTravel = 6.0;
constexpr double kMinPinchRatio = 0.06;
constexpr double kMinPinchPx = 8.0;
constexpr double kDominantPinchPx = 3.0;
constexpr double kDominantPinchFactor = 1.8;
constexpr double kTogetherCosine = 0.35;
constexpr double kDegenerateDistance = 0.01;

constexpr int kModeUndecided = 0;
constexpr int kModePanRotate = 1;
constexpr int kModeZoom = 2;

QPointF midpoint(const QPointF& a, const QPointF& b)
{
    return (a + b) / 2.0;
}
double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

QPointF pointOf(const QList<QTouchEvent::TouchPoint>& points, int id)
{
    for (const QTouchEvent::TouchPoint& p : points)
        if (p.id() == id)
            return p.pos();
    return QPointF();
}

} // namespace

// Maps a finger distance ratio to the camera's zoom factor: 2 gives about 0.354 and 0.5 about
// 2.83, so a pinch out and back cancels out. The clamp also keeps zero and negative ratios away
// from the division.
double touchZoomFactor(double x)
{
    return std::pow(1.0 / std::clamp(x, 0.5, 2.0), 1.5);
}

bool ViewInputState::shiftHeld(Qt::KeyboardModifiers eventModifiers) const
{
    return eventModifiers.testFlag(Qt::ShiftModifier) ||
           host.keyboardModifiers().testFlag(Qt::ShiftModifier);
}

// Panning is scaled by the device pixel ratio and 1.35, so 10 px at ratio 2 pan by 27; rotation
// takes the delta unscaled.
void ViewInputState::moveCamera(bool rotate, const QPointF& delta)
{
    host.setApplicationShift(rotate);
    if (rotate) {
        host.touchedRotate(float(delta.x()), float(delta.y()));
    } else {
        const double scale = host.devicePixelRatio() * 1.35;
        host.touchedPan(float(delta.x() * scale), float(delta.y() * scale));
    }
    host.requestRepaint();
}

void ViewInputState::beginTouchSequence()
{
    touchPoints.clear();
    resetTwoFingerPairGesture();
    pairSeen = false;
    sequenceDisturbed = false;
    touchSuppressed = false;
    tapCandidate = false;
    contextMenuCaptured = false;
    resetSynthesizedWheelDirectionSamples();
    touchActive = true;
    // A menu still waiting for the right button's release mutes the whole sequence, and
    // rightReleaseSeen is kept because finishTouchSequence needs it.
    if (rightReleasePending) {
        touchSuppressed = true;
    } else {
        rightReleaseSeen = false;
        touchSuppressed = contextMenuScheduled || hasActivePopup();
    }
    touchSequenceStart = host.nowMs();
    lastTouchEventTime = touchSequenceStart;
}

InputRoute ViewInputState::touchEvent(QTouchEvent* event)
{
    host.updateRenderRate();
    const qint64 now = host.nowMs();
    const QEvent::Type type = event->type();
    event->accept();
    if (type == QEvent::TouchBegin) {
        resetSynthesizedTrackpadWheelGesture();
        resetNativeZoomGesture();
        if (rightReleasePending && now > rightReleaseDeadline)
            rightButtonDown = false;
        // A begin during an active sequence means its end never arrived; it is dropped without
        // being judged as a tap.
        if (touchActive)
            resetTouchGesture();
        beginTouchSequence();
        if (rightReleasePending || contextMenuScheduled || hasActivePopup())
            touchSuppressed = true;
    } else if (touchActive) {
        if (type == QEvent::TouchUpdate) {
            const qint64 quiet = twoFingerMode == kModeUndecided ? kUndecidedGestureRestartMs
                                                                 : kDecidedGestureRestartMs;
            if (now - lastTouchEventTime > quiet) {
                resetTouchGesture();
                beginTouchSequence();
                // Must follow beginTouchSequence, which clears the flag. It stops the next pair
                // from counting as a tap, since these fingers were already down.
                sequenceDisturbed = true;
                tapCandidate = false;
            }
        }
    } else {
        // An update without a begin can still open a sequence if a finger is down, no menu is in
        // the way and the wheel quiet time is over. Otherwise it is swallowed and only mutes
        // scrolling.
        const QList<QTouchEvent::TouchPoint>& points = event->touchPoints();
        const bool live = std::any_of(points.begin(), points.end(), [](const auto& p) {
            return p.state() != Qt::TouchPointReleased;
        });
        if (live && type == QEvent::TouchUpdate && !rightReleasePending && !contextMenuScheduled &&
            !hasActivePopup() && now >= wheelQuietUntil) {
            resetSynthesizedTrackpadWheelGesture();
            resetNativeZoomGesture();
            beginTouchSequence();
            sequenceDisturbed = true;
            tapCandidate = false;
        } else {
            wheelSuppressed = true;
            touchWheelQuietUntil = now + kTouchWheelQuietMs;
            return InputRoute::Consumed;
        }
    }

    lastTouchEventTime = now;
    wheelSuppressed = true;
    touchWheelQuietUntil = now + kTouchWheelQuietMs;

    if (type == QEvent::TouchCancel) {
        finishTouchSequence(true);
        return InputRoute::Consumed;
    }
    touchPoints.clear();
    bool justPressed = false;
    // Released points are still listed in the event that reports them, so they are left out to
    // count only fingers on the pad.
    for (const QTouchEvent::TouchPoint& p : event->touchPoints()) {
        if (p.state() == Qt::TouchPointReleased)
            continue;
        touchPoints.append(p);
        justPressed = justPressed || p.state() == Qt::TouchPointPressed;
    }
    if (type == QEvent::TouchEnd || touchPoints.isEmpty()) {
        finishTouchSequence(false);
        return InputRoute::Consumed;
    }
    if (touchSuppressed)
        return InputRoute::Consumed;
    // A popup that opens during the sequence mutes the rest of it, unless a captured click means
    // the fingers are still placing the menu.
    if (hasActivePopup() && !contextMenuCaptured) {
        touchSuppressed = true;
        resetTwoFingerPairGesture();
        return InputRoute::Consumed;
    }
    if (touchPoints.size() == 1) {
        // Lifting one finger ends the pair but not the sequence; the remaining finger does not
        // move the camera.
        if (pairActive) {
            sequenceDisturbed = true;
            resetTwoFingerPairGesture();
        }
    } else if (touchPoints.size() >= 3) {
        // Three fingers are no gesture of the view's: no motion, no menu.
        touchSuppressed = true;
        tapCandidate = false;
        resetTwoFingerPairGesture();
    } else {
        // A finger was replaced between two events. The old anchor would turn the distance to its
        // new place into camera motion.
        if (pairActive && justPressed) {
            sequenceDisturbed = true;
            resetTwoFingerPairGesture();
        }
        handleTwoFingerGesture(touchPoints, type, event->modifiers());
    }
    return InputRoute::Consumed;
}

// Setting start and last values together brings total travel, pinch and the next step back to zero
// at this position.
void ViewInputState::reanchorPair(const QPointF& a, const QPointF& b, const QPointF& m, double d)
{
    pairLastA = pairStartA = a;
    pairLastB = pairStartB = b;
    pairLastCentroid = pairStartCentroid = m;
    pairLastDistance = pairStartDistance = d;
    menuCentroid = m;
}

void ViewInputState::handleTwoFingerGesture(const QList<QTouchEvent::TouchPoint>& points,
                                            QEvent::Type type, Qt::KeyboardModifiers modifiers)
{
    if (points.size() < 2)
        return;
    const QTouchEvent::TouchPoint& p0 = points[0];
    const QTouchEvent::TouchPoint& p1 = points[1];
    // The ids may arrive in either order; positions are later looked up by id, so finger A stays
    // A.
    const bool samePair = pairActive && ((p0.id() == pairIdA && p1.id() == pairIdB) ||
                                         (p0.id() == pairIdB && p1.id() == pairIdA));
    if (!samePair) {
        // Only the first pair of an undisturbed sequence can be a tap, so both flags are read
        // before they are changed below. A new pair is just anchored and moves nothing in this
        // event.
        tapCandidate = !pairSeen && !sequenceDisturbed;
        const QPointF a = p0.pos(), b = p1.pos();
        reanchorPair(a, b, midpoint(a, b), QLineF(a, b).length());
        pairActive = true;
        pairSeen = true;
        sequenceDisturbed = false;
        pairIdA = p0.id();
        pairIdB = p1.id();
        pairSampleCount = 0;
        twoFingerRotate = false;
        twoFingerMode = kModeUndecided;
        return;
    }
    if (type != QEvent::TouchUpdate)
        return;

    const QPointF a = pointOf(points, pairIdA), b = pointOf(points, pairIdB);
    const QPointF m = midpoint(a, b);
    const double d = QLineF(a, b).length();
    if (contextMenuCaptured) {
        // The trackpad was clicked: the fingers only move the menu's place.
        pairLastA = a;
        pairLastB = b;
        pairLastCentroid = m;
        pairLastDistance = d;
        menuCentroid = m;
        return;
    }
    // Both distances are divisors below. Fingers reported at one spot re-anchor the pair until
    // they are apart.
    if (pairLastDistance <= kDegenerateDistance || pairStartDistance <= kDegenerateDistance) {
        reanchorPair(a, b, m, d);
        return;
    }
    const double travel = length(m - pairStartCentroid);
    const double pinch = std::abs(d - pairStartDistance);
    // The relative limit takes over above about 133 px: fingers 100 px apart must pinch 8 px,
    // fingers 200 px apart 12 px.
    const double threshold = std::max(kMinPinchRatio * pairStartDistance, kMinPinchPx);
    if (pairSampleCount == 0) {
        // Judged before re-anchoring, which would hide the movement: 5.5 px of travel rules out a
        // tap, yet is still absorbed as jitter.
        if (travel > kTapMaxTravel || pinch > kTapMaxPinch)
            tapCandidate = false;
        ++pairSampleCount;
        if (travel < kMinTravel && pinch < threshold) {
            // Jitter as the fingers land is absorbed into the anchor.
            reanchorPair(a, b, m, d);
            return;
        }
    }

    // Needs the previous centroid, so it comes before the update at the end. The sum is compared
    // with the scroll deltas to learn their direction.
    pairMotionSum += m - pairLastCentroid;
    updateSynthesizedWheelDirectionCalibration();
    const double ratio = d / pairLastDistance;
    const QPointF moveA = a - pairStartA, moveB = b - pairStartB;
    const double lengthA = length(moveA), lengthB = length(moveB);
    // Both fingers must have moved at least 1 px, in directions no more than about 70 degrees
    // apart.
    const bool together = lengthA >= 1.0 && lengthB >= 1.0 &&
                          QPointF::dotProduct(moveA, moveB) >= kTogetherCosine * lengthA * lengthB;
    menuCentroid = m;
    if (travel > kTapMaxTravel || pinch > kTapMaxPinch ||
        host.nowMs() - touchSequenceStart >= kTapMaxMs)
        tapCandidate = false;

    bool deciding = false;
    if (twoFingerMode == kModeUndecided) {
        const bool pinchDominates =
            pinch >= kDominantPinchPx && pinch >= kDominantPinchFactor * travel;
        // With the fingers starting 100 px apart, a pinch of 10 px with 4 px of travel is a zoom.
        // A pinch of 9 px with 8 px of joint travel is a pan or rotate, as 9 is below 1.8 times 8.
        // If neither test passes, the mode stays undecided and the next update tries again.
        if (pinch >= threshold && (pinchDominates || !together || travel < kMinTravel)) {
            twoFingerMode = kModeZoom;
            deciding = true;
        } else if (together && travel >= kMinTravel && !pinchDominates) {
            twoFingerMode = kModePanRotate;
            // Shift is read once here, so pressing or releasing it later does not switch between
            // pan and rotate in mid-gesture.
            twoFingerRotate = shiftHeld(modifiers);
            deciding = true;
        }
        if (deciding)
            tapCandidate = false;
    }

    if (host.hasApplication() && host.hasCamera()) {
        if (twoFingerMode == kModeZoom) {
            double x = ratio;
            // The deciding step leaves out the threshold so that the view does not jump: from 100
            // px to 112 px with a threshold of 8 gives 1.04, not 1.12. Later steps use the ratio
            // to the previous distance.
            if (deciding) {
                const double s = d >= pairStartDistance ? 1.0 : -1.0;
                x = (pairStartDistance + s * std::max(pinch - threshold, 0.0)) / pairStartDistance;
            }
            if (!qFuzzyCompare(x, 1.0)) {
                host.touchedZoomAt(float(touchZoomFactor(x)));
                host.requestRepaint();
            }
        } else if (twoFingerMode == kModePanRotate) {
            // Unlike zoom, the deciding step applies all travel since the anchor, so the view
            // catches up with the fingers.
            moveCamera(twoFingerRotate, deciding ? m - pairStartCentroid : m - pairLastCentroid);
        }
    }
    // Stored even when nothing moved the camera; otherwise the next step would include this one
    // again.
    pairLastA = a;
    pairLastB = b;
    pairLastCentroid = m;
    pairLastDistance = d;
}

void ViewInputState::finishTouchSequence(bool cancelled)
{
    // Everything the decision needs is worked out before resetTouchGesture clears the gesture's
    // state.
    const bool showAfterRelease = rightReleasePending && !rightButtonDown && rightReleaseSeen;
    const bool capturedUndecided = contextMenuCaptured && twoFingerMode == kModeUndecided;
    // The limit is exclusive, so a touch of 350 ms is still a tap.
    const bool quick = !cancelled && tapCandidate && host.nowMs() - touchSequenceStart < kTapMaxMs;
    const bool tap = pairSeen && twoFingerMode == kModeUndecided && (quick || capturedUndecided);

    QPoint pos = menuCentroid.toPoint();
    QPoint globalPos = host.mapToGlobal(pos);
    Qt::KeyboardModifiers modifiers = host.keyboardModifiers();
    // A captured click keeps the place and modifiers saved with it, not those at the time the
    // fingers lift.
    if (contextMenuCaptured) {
        pos = contextMenuPos;
        globalPos = contextMenuGlobalPos;
        modifiers = contextMenuModifiers;
    }
    resetTouchGesture();

    // A menu already waiting for the button's release goes first, so the same touch cannot request
    // a second one.
    if (rightReleasePending) {
        if (showAfterRelease)
            showPendingContextMenu();
        else
            processPendingContextMenuRelease();
        return;
    }
    if (!tap)
        return;
    // After a click the menu waits until the right button is up and its release was seen; a plain
    // tap is scheduled at once.
    if (capturedUndecided && (rightButtonDown || !rightReleaseSeen))
        deferContextMenuUntilRightRelease(pos, globalPos, modifiers);
    else
        scheduleDeferredContextMenu(pos, globalPos, modifiers);
}
