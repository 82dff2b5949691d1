#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

// The time the control panel and the job set-up measure intervals on: the
// elapsed machining time, the pause button's hold-off, the wizard's waits.
// Monotonic milliseconds from an arbitrary start, so a step of the wall
// clock neither stretches nor cuts an interval. The system clock runs on
// Qt's timers; a test puts in a clock of its own and moves it itself.
//
// A timer calls back on the thread of the context it was armed for, and
// never once that context is gone.
class MonotonicClock
{
public:
    // A repeating timer, idle until started.
    class Timer
    {
    public:
        virtual ~Timer() = default;
        // Starts it, or starts it anew when it runs.
        virtual void start() = 0;
        virtual void stop() = 0;
        virtual bool isActive() const = 0;
        // Takes effect at once: a running timer starts anew.
        virtual void setInterval(int milliseconds) = 0;
    };

    virtual ~MonotonicClock() = default;
    // Milliseconds since an arbitrary start that never moves back.
    virtual std::int64_t now() const = 0;
    virtual std::unique_ptr<Timer> repeatingTimer(QObject* context,
                                                  std::function<void()> onTimeout) = 0;
    // Calls `task` once, `milliseconds` from now.
    virtual void singleShot(int milliseconds, QObject* context, std::function<void()> task) = 0;

    // A steady clock with Qt's timers.
    static std::shared_ptr<MonotonicClock> system();
};
