#pragma once
// A timer on a UiClock: single-shot or repeating, restartable, with an
// interval given at each start. The dialogs' watchdogs and polls run on it,
// so tests step a fake clock instead of waiting for real seconds. The
// callback never runs after stop() or once the timer is gone.

#include "widgets/UiClock.h"

#include <functional>
#include <memory>

class ClockTimer
{
public:
    ClockTimer(std::shared_ptr<UiClock> clock, bool singleShot, std::function<void()> onTimeout)
        : clock(std::move(clock)), single(singleShot), callback(std::move(onTimeout))
    {
    }
    ~ClockTimer() { stop(); }
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void start(int milliseconds)
    {
        stop();
        interval = milliseconds;
        id = clock->startTimer(milliseconds, [this] {
            if (single)
                stop();
            callback();
        });
    }
    void stop()
    {
        if (id)
            clock->stopTimer(id);
        id = 0;
    }
    bool isActive() const { return id != 0; }
    int intervalMs() const { return interval; }

private:
    std::shared_ptr<UiClock> clock;
    bool single;
    std::function<void()> callback;
    int id = 0;
    int interval = 0;
};
