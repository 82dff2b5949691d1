#pragma once
// The fake machine following the moves it is sent, for a person trying the
// Device page by hand: "G90" and "G91" set absolute or relative moves, and
// a line of G0 or G1 moves the X, Y, Z and A it names (a jog is "G91",
// "G0 X-1.000000", "G90"). Each status report at rest then carries the
// machine position so reached, its work position keeping the report's own
// offset. Tests that script their reports leave it off.

#include <array>
#include <string>

namespace fakemachine {

class FakeMotion
{
public:
    // Takes note of a command; false when it moved nothing.
    bool onCommand(const std::string& text);
    // `report` ("<Idle|MPos:...|WPos:...|...>") with MPos at the position
    // reached and WPos moved with it; unchanged without an MPos group.
    std::string report(const std::string& report) const;
    const std::array<double, 4>& position() const { return m_position; }

private:
    bool m_relative = false;
    std::array<double, 4> m_position{}; // X, Y, Z, A
};

} // namespace fakemachine
