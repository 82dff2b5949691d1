/*
 * Turns mouse positions into slider values itself: press and drag set the value silently and
 * remember it, and the release reports it.
 */
#include "widgets/UnitClickableSlider.h"

#include <QMouseEvent>
#include <QStyle>

#include <algorithm>
#include <cstdint>

UnitClickableSlider::UnitClickableSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    setTracking(false);
}

UnitClickableSlider::UnitClickableSlider(QWidget* parent) : QSlider(parent)
{
    setTracking(false);
}

int UnitClickableSlider::valueFromPosition(const QPoint& pos) const
{
    const int thickness = style()->pixelMetric(QStyle::PM_SliderThickness);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int span = (horizontal ? width() : height()) - thickness;
    if (span <= 0)
        return minimum();
    // At width 220, thickness 20 and range 0 to 100, x = 60 gives offset 50 of 200 and so 25; a
    // vertical slider of that length gives 75 at y = 60, because its values fall downwards.
    int offset = (horizontal ? pos.x() : pos.y()) - thickness / 2;
    offset = std::min(offset, span);
    if (offset < 1)
        offset = 0;
    // 64-bit: offset times a range of billions does not fit in int.
    const std::int64_t range = std::int64_t(maximum()) - minimum();
    const std::int64_t step = std::int64_t(offset) * range / span;
    return int(horizontal ? minimum() + step : maximum() - step);
}

void UnitClickableSlider::mousePressEvent(QMouseEvent* event)
{
    // QSlider is not passed the press, so it starts no drag or page step of its own.
    m_pressed = true;
    m_userValue = valueFromPosition(event->pos());
    __setQuietly(m_userValue);
    emit sliderPressed();
}

void UnitClickableSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        m_userValue = valueFromPosition(event->pos());
        __setQuietly(m_userValue);
    }
    QSlider::mouseMoveEvent(event);
}

void UnitClickableSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed) {
        m_pressed = false;
        emit userValueChanged(m_userValue);
        emit sliderReleased();
    }
    QSlider::mouseReleaseEvent(event);
}

void UnitClickableSlider::__setQuietly(int value)
{
    const bool blocked = blockSignals(true);
    setValue(value);
    // Restores the earlier state, so signals a caller had already blocked stay blocked.
    blockSignals(blocked);
}
