#pragma once
// The fake machine following the moves it is sent, for a person trying the
// Device page by hand: "G90" and "G91" set absolute or relative moves, and
// a line of G0, G1, G2 or G3 (or one after it, the motion held) moves the
// X, Y, Z and A it names (a jog is "G91", "G0 X-1.000000", "G90"; an arc
// goes to its end). An absolute target is in work coordinates and lands at
// the work offset, as the firmware's does after "G10 L2"; "G53" names the
// machine's own; "G28" and "G30" pass the point they name and then go
// home (machine zero) on the axes they name, all of them when none. Each
// status report at rest then carries the machine
// position so reached, its work position keeping the report's own offset.
// Every machine position reached is kept in a box, so that a test sees
// where a job would cut. Tests that script their reports leave it off.

#include <array>
#include <string>

namespace fakemachine {

class FakeMotion
{
public:
    using Axes = std::array<double, 4>; // X, Y, Z, A

    // Takes note of a command; false when it moved nothing. `workOffset`
    // is the machine position of work zero.
    bool onCommand(const std::string& text, const Axes& workOffset);
    bool onCommand(const std::string& text) { return onCommand(text, Axes{}); }
    // `report` ("<Idle|MPos:...|WPos:...|...>") with MPos at the position
    // reached and WPos moved with it; unchanged without an MPos group.
    std::string report(const std::string& report) const;
    const std::array<double, 4>& position() const { return m_position; }
    // The box of the machine positions reached since the last clear
    // (lowest above highest while nothing moved).
    const Axes& lowest() const { return m_lowest; }
    const Axes& highest() const { return m_highest; }
    void clearReached();
    // MPos less WPos of a report; zero where it lacks either.
    static Axes reportOffset(const std::string& report);
    // MPos of a report; zero where it lacks one.
    static Axes reportPosition(const std::string& report);

private:
    void reach(const Axes& position);

    bool m_relative = false;
    int m_motion = -1;                  // the G0 to G3 in force; -1 before any
    std::array<double, 4> m_position{}; // X, Y, Z, A
    Axes m_lowest{1e300, 1e300, 1e300, 1e300};
    Axes m_highest{-1e300, -1e300, -1e300, -1e300};
};

} // namespace fakemachine
