#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

// The time the connection manager runs on: the clock it reads and the
// timers it arms (the heartbeat, the retry after a loss, the back-off
// between attempts, the reset after a stable connection). The system clock
// is the wall clock with Qt's timers; a test puts in a clock of its own and
// moves it forward itself, so heartbeat and back-off run without waiting.
//
// A timer calls back on the thread of the context it was armed for, and
// never once that context is gone.
class ConnectionClock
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

    virtual ~ConnectionClock() = default;
    // Milliseconds since the epoch.
    virtual int64_t now() const = 0;
    virtual std::unique_ptr<Timer> repeatingTimer(QObject* context,
                                                  std::function<void()> onTimeout) = 0;
    // Calls `task` once, `milliseconds` from now (on the system clock a
    // coarse timer from 2 s up, as Qt chooses).
    virtual void singleShot(int milliseconds, QObject* context, std::function<void()> task) = 0;

    // The wall clock and Qt's timers.
    static std::shared_ptr<ConnectionClock> system();
};
