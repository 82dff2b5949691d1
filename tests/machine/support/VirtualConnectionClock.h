/*
 * Holds a simulated time and two kinds of pending work: one-time shots and records of repeating
 * timers. advance() repeatedly picks the earliest entry from both, sets the time to its deadline
 * and then calls it, so a callback that reads now() sees the moment it was due. Both kinds draw on
 * one sequence counter, which settles equal deadlines by arming order. There is no lock, so timers
 * must be armed and time moved on one thread.
 */
#pragma once
// A connection clock that stands still until the test moves it: advance()
// runs every timer that falls due on the way, in the order of their
// deadlines, on the test's thread. Heartbeat and back-off tests run in it
// without real waiting.

#include "machine/control/ConnectionClock.h"

#include <QPointer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace machine_test {

// The clock must be owned by a std::shared_ptr, because repeatingTimer() calls shared_from_this(),
// which throws std::bad_weak_ptr otherwise.
class VirtualConnectionClock final : public ConnectionClock,
                                     public std::enable_shared_from_this<VirtualConnectionClock>
{
public:
    explicit VirtualConnectionClock(int64_t start = 1700000000000) : m_now(start) {}

    int64_t now() const override { return m_now; }

    std::unique_ptr<Timer> repeatingTimer(QObject* context,
                                          std::function<void()> onTimeout) override
    {
        return std::make_unique<RepeatingTimer>(shared_from_this(), context, std::move(onTimeout));
    }

    void singleShot(int milliseconds, QObject* context, std::function<void()> task) override
    {
        m_shots.push_back({m_now + milliseconds, m_sequence++, context, std::move(task)});
    }

    // Moves the clock `milliseconds` forward.
    void advance(int64_t milliseconds)
    {
        // The target is fixed before any callback runs. Work armed by a callback still runs in
        // this call if it falls due by then. With a shot due in 400 ms, advance(1000) runs it at
        // +400 and leaves the clock at +1000.
        const int64_t target = m_now + milliseconds;
        while (runNextDueBy(target)) {
        }
        m_now = target;
    }

    // Single shots still to come.
    size_t pendingShots() const { return m_shots.size(); }

private:
    class RepeatingTimer;

    struct Shot
    {
        int64_t due;
        uint64_t sequence; // arming order breaks ties
        // Becomes null when the object is destroyed; the shot is then still removed at its
        // deadline, but its task is not run.
        QPointer<QObject> context;
        std::function<void()> task;
    };

    struct Armed
    {
        int64_t due = 0;
        uint64_t sequence = 0;
        int interval = 0;
        bool active = false;
        QPointer<QObject> context;
        std::function<void()> onTimeout;
    };

    class RepeatingTimer final : public Timer
    {
    public:
        RepeatingTimer(std::shared_ptr<VirtualConnectionClock> clock, QObject* context,
                       std::function<void()> onTimeout)
            : m_clock(std::move(clock)), m_armed(std::make_shared<Armed>())
        {
            m_armed->context = context;
            m_armed->onTimeout = std::move(onTimeout);
            m_clock->m_timers.push_back(m_armed);
        }
        // The timer holds a shared pointer to the clock, so the list is still there even if the
        // test has dropped its own pointer.
        ~RepeatingTimer() override { m_clock->m_timers.remove(m_armed); }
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
            m_armed->interval = milliseconds;
            if (m_armed->active)
                start();
        }

    private:
        std::shared_ptr<VirtualConnectionClock> m_clock;
        std::shared_ptr<Armed> m_armed;
    };

    // Runs the earliest timer due by `target`; false when there is none.
    bool runNextDueBy(int64_t target)
    {
        auto shot =
            std::min_element(m_shots.begin(), m_shots.end(), [](const Shot& a, const Shot& b) {
                return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
            });
        std::shared_ptr<Armed> timer;
        for (const std::shared_ptr<Armed>& t : m_timers)
            if (t->active && (!timer || t->due < timer->due ||
                              (t->due == timer->due && t->sequence < timer->sequence)))
                timer = t;
        const bool shotFirst = shot != m_shots.end() &&
                               (!timer || shot->due < timer->due ||
                                (shot->due == timer->due && shot->sequence < timer->sequence));
        if (shotFirst && shot->due <= target) {
            // Moved out and erased before the call, because the task may arm another shot, and
            // growing the vector would invalidate the iterator.
            Shot taken = std::move(*shot);
            m_shots.erase(shot);
            m_now = std::max(m_now, taken.due);
            if (taken.context)
                taken.task();
            return true;
        }
        if (timer && timer->due <= target) {
            m_now = std::max(m_now, timer->due);
            // The next deadline is set before the callback, so a stop(), start() or setInterval()
            // made inside it has the last word. The minimum step of 1 ms lets advance() end even
            // with a zero interval.
            timer->due = m_now + std::max(timer->interval, 1);
            timer->sequence = m_sequence++;
            if (timer->context)
                timer->onTimeout();
            return true;
        }
        return false;
    }

    int64_t m_now;
    uint64_t m_sequence = 0;
    std::vector<Shot> m_shots;
    std::list<std::shared_ptr<Armed>> m_timers;
};

} // namespace machine_test
