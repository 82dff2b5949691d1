#pragma once
// The hold-off of a diagnosis card control: after the user set a switch or
// released a slider, reports leave that control alone for 1.5 s, so a
// report that still shows the old state does not undo the click. Runs on
// an injectable clock so tests step time instead of waiting.

#include "ui/device/connection/ClockTimer.h"

#include <memory>

class CardHoldOff
{
public:
    static constexpr int kHoldMs = 1500;

    explicit CardHoldOff(std::shared_ptr<UiClock> clock)
        : timer(std::make_unique<ClockTimer>(std::move(clock), true, [this] { held = false; }))
    {
    }

    void hold()
    {
        held = true;
        timer->start(kHoldMs);
    }
    bool isHeld() const { return held; }

private:
    bool held = false;
    std::unique_ptr<ClockTimer> timer;
};
