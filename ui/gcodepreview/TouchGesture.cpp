/*
 * Turns the finger positions of a touch sequence into steps that pan, rotate or scale. feed picks
 * the handler by finger count: two fingers classify the gesture, one finger may carry on a pan,
 * and other input is passed on unhandled. store keeps the previous positions as the baseline for
 * the next event, so steps hold increments, not totals. A lastDistance of zero means there is no
 * two-finger baseline.
 */
#include "ui/gcodepreview/TouchGesture.h"

#include <QLineF>

#include <cmath>

TouchStep TouchGesture::feed(const QList<QPointF>& points, Phase phase, bool shift, bool* handled)
{
    if (points.size() == 2) {
        *handled = true;
        return twoFingers(points, phase, shift);
    }
    if (points.size() == 1 && touchMode == PanMode) {
        *handled = true;
        return oneFinger(points.front(), phase, shift);
    }
    // An unclassified Update keeps its baseline; a classified gesture, such as a pinch that lost a
    // finger, ends here.
    if (!touchModeUndecided || phase != Phase::Update)
        reset();
    *handled = false;
    return {};
}

void TouchGesture::reset()
{
    touchPoint1 = QPointF();
    touchPoint2 = QPointF();
    lastDistance = 0.0;
    touchModeUndecided = true;
    touchMode = NoMode;
}

void TouchGesture::store(const QPointF& p1, const QPointF& p2)
{
    touchPoint1 = p1;
    touchPoint2 = p2;
    touchCenter = (p1 + p2) / 2.0;
    lastDistance = QLineF(p1, p2).length();
}

TouchStep TouchGesture::twoFingers(const QList<QPointF>& points, Phase phase, bool shift)
{
    const QPointF p1 = points.at(0);
    const QPointF p2 = points.at(1);
    TouchStep step;
    if (phase == Phase::Begin) {
        store(p1, p2);
        touchModeUndecided = true;
        touchMode = NoMode;
        return step;
    }
    if (phase == Phase::End) {
        reset();
        return step;
    }
    // Without a baseline there is nothing to measure against, so this event only sets one;
    // dividing by the zero distance is avoided too.
    if (lastDistance == 0.0) {
        store(p1, p2);
        return step;
    }
    const QPointF delta = (p1 + p2) / 2.0 - touchCenter;
    const double current = QLineF(p1, p2).length();
    const double ratio = lastDistance > 0.0 ? current / lastDistance : 1.0;
    const double manhattan = std::abs(delta.x()) + std::abs(delta.y());
    if (touchModeUndecided) {
        // The distance is tested before the midpoint, so pinch wins when both limits are met. The
        // classifying event already yields a step: 100 to 110 pixels gives ratio 1.1.
        if (std::abs(current - lastDistance) >= kPinchPixels) {
            touchMode = PinchMode;
            touchModeUndecided = false;
            oneFingerReanchor = true;
        } else if (manhattan >= kPanPixels) {
            touchMode = PanMode;
            touchModeUndecided = false;
        }
    }
    if (touchMode == PinchMode) {
        step.kind = TouchStep::Scale;
        step.ratio = static_cast<float>(ratio);
    } else if (touchMode == PanMode) {
        step.kind = shift ? TouchStep::Rotate : TouchStep::Pan;
        step.dx = static_cast<float>(delta.x());
        step.dy = static_cast<float>(delta.y());
    }
    // The baseline moves even while undecided, so both limits apply to the change between two
    // events.
    store(p1, p2);
    return step;
}

TouchStep TouchGesture::oneFinger(const QPointF& finger, Phase phase, bool shift)
{
    TouchStep step;
    if (phase != Phase::Update) {
        reset();
        return step;
    }
    if (oneFingerReanchor) {
        touchPoint1 = touchCenter = finger;
        lastDistance = 0.0;
        oneFingerReanchor = false;
        return step;
    }
    const QPointF delta = finger - touchCenter;
    step.kind = shift ? TouchStep::Rotate : TouchStep::Pan;
    step.dx = static_cast<float>(delta.x());
    step.dy = static_cast<float>(delta.y());
    touchPoint1 = touchCenter = finger;
    // Zero makes a returning second finger set a new two-finger baseline first.
    lastDistance = 0.0;
    return step;
}
