#pragma once
// The fake machine's work origin, axis by axis, as the firmware keeps it:
// "G10 L2 P0" (packed or apart) puts the origin of each axis it names
// (X, Y, Z, A) at that machine position, "G10 L20 P0" where the machine
// stands less the value named, and "G92" shifts the work frame so that
// the machine's present position reads the values named ("G92.1" clears
// that shift). Every status report from then on carries a WPos that is
// MPos minus the origin on each axis set. Before the first such command
// the reports stand as they were set.

#include <array>
#include <string>

namespace fakemachine {

class FakeWorkOrigin
{
public:
    using Axes = std::array<double, 4>; // X, Y, Z, A

    // "G10 L2 P0" or "G10 L20 P0", the origin commands a fault plan counts.
    static bool isOriginCommand(const std::string& text);
    // "G92" or "G92.1".
    static bool isShiftCommand(const std::string& text);
    // Takes an origin or shift command's axes, the machine standing at
    // `machine`; false when it names none (or is neither).
    bool apply(const std::string& text, const Axes& machine = Axes{});
    bool isSet() const;
    bool isSet(int axis) const { return m_set[size_t(axis)] || m_shifted[size_t(axis)]; }
    // As after a restart that kept no offsets: the reports stand as set.
    void clear() { *this = FakeWorkOrigin(); }
    // The machine position of work zero on the axis, G92's shift included.
    double offset(int axis) const { return m_origin[size_t(axis)] + m_shift[size_t(axis)]; }
    double x() const { return offset(0); }
    double y() const { return offset(1); }
    double z() const { return offset(2); }
    // `report` ("<Idle|MPos:...|WPos:...|...>") with WPos following the
    // origin on each axis set; unchanged while none is set or without MPos.
    std::string report(const std::string& report) const;

private:
    std::array<bool, 4> m_set{};
    std::array<bool, 4> m_shifted{};
    Axes m_origin{};
    Axes m_shift{};
};

} // namespace fakemachine
