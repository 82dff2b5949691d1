/*
 * Timers run on simulated time: repeating timers and single shots alike become shared Armed
 * records in one list, and advance() steps m_now from deadline to deadline, so a task that reads
 * now() sees its own due time. A repeating timer's handle shares its record with the list, so
 * start(), stop() and setInterval() act directly on what advance() looks at. The clock must be
 * owned by a shared_ptr before repeatingTimer() is called, since the handle takes
 * shared_from_this().
 */
#pragma once
// A timer clock that stands still until the test moves it: advance() runs
// every timer and single shot that falls due on the way, in the order of
// their deadlines (ties in arming order), on the test's thread. A timer
// whose context is gone is dropped silently, as on the system clock.

#include "base/TimerClock.h"

#include <QPointer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

class ManualTimerClock final : public TimerClock,
                               public std::enable_shared_from_this<ManualTimerClock>
{
public:
    explicit ManualTimerClock(std::int64_t start = 1000) : m_now(start) {}

    std::int64_t now() const override { return m_now; }

    std::unique_ptr<Timer> repeatingTimer(QObject* context,
                                          std::function<void()> onTimeout) override
    {
        auto armed = std::make_shared<Armed>();
        armed->context = context;
        armed->task = std::move(onTimeout);
        // Stays inactive until the handle's start().
        armed->repeating = true;
        m_armed.push_back(armed);
        return std::make_unique<RepeatingTimer>(shared_from_this(), armed);
    }

    void singleShot(int milliseconds, QObject* context, std::function<void()> task) override
    {
        auto armed = std::make_shared<Armed>();
        armed->context = context;
        armed->task = std::move(task);
        armed->active = true;
        armed->due = m_now + milliseconds;
        armed->sequence = m_sequence++;
        m_armed.push_back(armed);
    }

    // Moves the clock `milliseconds` forward, running what falls due.
    void advance(std::int64_t milliseconds)
    {
        const std::int64_t target = m_now + milliseconds;
        // Searched afresh each round, because a task may arm, stop or destroy timers; a shot it
        // arms within the target still runs in this call. A 400 ms timer started at 1000 runs at
        // 1400 and 1800 under advance(1000), and is next due at 2200.
        while (std::shared_ptr<Armed> next = nextDueBy(target)) {
            m_now = std::max(m_now, next->due);
            if (next->repeating) {
                // Re-armed before the task runs, so a stop() or setInterval() inside the task has
                // the last word. An interval of 0 counts as 1; otherwise the deadline would never
                // pass the target and the loop would not end.
                next->due = m_now + std::max(next->interval, 1);
                next->sequence = m_sequence++;
            } else {
                next->active = false;
                m_armed.remove(next);
            }
            if (next->context)
                next->task();
        }
        m_now = target;
    }

    // Single shots still to come.
    std::size_t pendingShots() const
    {
        // A shot whose context is gone still counts until its deadline is reached.
        std::size_t shots = 0;
        for (const std::shared_ptr<Armed>& a : m_armed)
            shots += a->repeating ? 0 : 1;
        return shots;
    }

private:
    struct Armed
    {
        std::int64_t due = 0;
        std::uint64_t sequence = 0;
        int interval = 0;
        bool active = false;
        bool repeating = false;
        QPointer<QObject> context;
        std::function<void()> task;
    };

    class RepeatingTimer final : public Timer
    {
    public:
        RepeatingTimer(std::shared_ptr<ManualTimerClock> clock, std::shared_ptr<Armed> armed)
            : m_clock(std::move(clock)), m_armed(std::move(armed))
        {
        }
        // If the task destroys its own timer, advance() still holds the record until the task
        // returns.
        ~RepeatingTimer() override { m_clock->m_armed.remove(m_armed); }
        void start() override
        {
            m_armed->active = true;
            m_armed->due = m_clock->m_now + m_armed->interval;
            m_armed->sequence = m_clock->m_sequence++;
        }
        void stop() override { m_armed->active = false; }
        bool isActive() const override { return m_armed->active; }
        void setInterval(int milliseconds) override
        {
            // A running timer starts its countdown over: started at 1000, then set to 50 at 1040,
            // it is due at 1090.
            m_armed->interval = milliseconds;
            if (m_armed->active)
                start();
        }

    private:
        std::shared_ptr<ManualTimerClock> m_clock;
        std::shared_ptr<Armed> m_armed;
    };

    std::shared_ptr<Armed> nextDueBy(std::int64_t target) const
    {
        std::shared_ptr<Armed> next;
        for (const std::shared_ptr<Armed>& a : m_armed)
            if (a->active && a->due <= target &&
                (!next || a->due < next->due ||
                 (a->due == next->due && a->sequence < next->sequence)))
                next = a;
        return next;
    }

    std::int64_t m_now;
    std::uint64_t m_sequence = 0;
    std::list<std::shared_ptr<Armed>> m_armed;
};
