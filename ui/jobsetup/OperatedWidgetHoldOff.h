#pragma once
// Which widgets a status record may write into now. A widget both the user
// and the machine can change is left alone for a while after the user
// operated it: a record that left the machine before the click still shows
// the old value. Times are on a monotonic clock, so a step of the wall
// clock neither holds a widget for hours nor releases it at once.

#include "base/TimerClock.h"

#include <QHash>

#include <cstdint>
#include <memory>

class QObject;

class OperatedWidgetHoldOff
{
public:
    static constexpr std::int64_t kDefaultHoldMs = 2000;

    explicit OperatedWidgetHoldOff(std::shared_ptr<TimerClock> clock = TimerClock::system(),
                                   std::int64_t holdMs = kDefaultHoldMs);

    void setClock(std::shared_ptr<TimerClock> clock) { m_clock = std::move(clock); }
    const std::shared_ptr<TimerClock>& clock() const { return m_clock; }
    std::int64_t holdMs() const { return m_holdMs; }

    // The user operated `widget` now; a null widget is ignored.
    void markWidgetAsOperated(const QObject* widget);
    // False while `widget` was operated less than the hold time ago.
    bool shouldUpdateWidget(const QObject* widget) const;

private:
    std::shared_ptr<TimerClock> m_clock;
    std::int64_t m_holdMs;
    QHash<const QObject*, std::int64_t> m_operatedAt;
};
