#pragma once
// The clock, the timers and the pointer position that hover and
// press-and-hold behaviour of the widgets runs on. The system clock is the
// steady clock, Qt's timers and the real cursor; a test puts in a clock of its own, steps it
// forward and places the pointer itself, so an 80 ms hide or a 50 ms repeat needs no waiting and no
// real mouse.
//
// Everything runs on the user-interface thread. A timer repeats until it
// is stopped; its callback never runs after stopTimer.

#include "base/Clock.h"

#include <QPoint>

#include <functional>
#include <memory>

class UiClock : public Clock
{
public:
    virtual ~UiClock() = default;

    // Starts a repeating timer and returns its id, always above 0.
    virtual int startTimer(int milliseconds, std::function<void()> onTimeout) = 0;
    // An unknown or already stopped id is ignored.
    virtual void stopTimer(int id) = 0;
    // The pointer position in global screen coordinates.
    virtual QPoint cursorPos() const = 0;

    // The steady clock, Qt's timers and QCursor::pos().
    static std::shared_ptr<UiClock> system();
};
