#pragma once
// A line typed at the console, held to the machine's travel as the panel's
// own moves are: a line of G-code words that moves an axis (X, Y, Z, A) is
// refused when its target would leave the travel range, with the refusal
// naming the range. Work coordinates unless the line carries G53; steps
// from where the machine stands in relative mode (G91, from that line or an
// earlier one it passed, until a G90). Lines that set offsets or positions
// (G10, G92, G28, G30), dwell, probe or offset the tool carry no target
// and pass, as does anything that is not G-code (the machine's own
// commands). User-interface thread, one per console.

#include <string>

class MotionController;

class MdiTravelCheck
{
public:
    // Why `line` is refused, or empty when it may go out; a line that may
    // go out sets the distance mode it names.
    std::string refusal(const std::string& line, MotionController& motion);

    bool relativeMode() const { return m_relative; }

private:
    bool m_relative = false;
};
