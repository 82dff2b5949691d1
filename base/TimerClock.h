#pragma once
// A clock that also arms timers, for code whose waits run on Qt's event
// loop: the connection manager's heartbeat, retries and back-off, the
// control panel's elapsed time and hold-offs, the job wizard's waits. The
// system clock is the steady clock with Qt's timers; a test puts in
// tests/support/ManualTimerClock.h and moves it forward, so that the
// timers fall due without waiting.
//
// A timer calls back on the thread of the context it was armed for, and
// never once that context is gone.

#include "base/Clock.h"

#include <QObject>

#include <functional>
#include <memory>

class TimerClock : public Clock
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

    virtual std::unique_ptr<Timer> repeatingTimer(QObject* context,
                                                  std::function<void()> onTimeout) = 0;
    // Calls `task` once, `milliseconds` from now.
    virtual void singleShot(int milliseconds, QObject* context, std::function<void()> task) = 0;

    // The steady clock with Qt's timers.
    static std::shared_ptr<TimerClock> system();
};
