/*
 * Stores when each widget was last operated and compares that with the clock.
 */
#include "ui/jobsetup/OperatedWidgetHoldOff.h"

OperatedWidgetHoldOff::OperatedWidgetHoldOff(std::shared_ptr<TimerClock> clock, std::int64_t holdMs)
    : m_clock(std::move(clock)), m_holdMs(holdMs)
{
}

void OperatedWidgetHoldOff::markWidgetAsOperated(const QObject* widget)
{
    if (widget)
        m_operatedAt.insert(widget, m_clock->now());
}

bool OperatedWidgetHoldOff::shouldUpdateWidget(const QObject* widget) const
{
    if (!widget)
        return true;
    const auto found = m_operatedAt.constFind(widget);
    if (found == m_operatedAt.constEnd())
        return true;
    // With a hold of 2000, a mark at 5000 still blocks at 6999 and releases at 7000.
    return m_clock->now() - found.value() >= m_holdMs;
}
