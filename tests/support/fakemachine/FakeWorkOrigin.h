#pragma once
// The fake machine's work origin in X and Y: "G10L2P0X<x>Y<y>" puts it at
// that machine position, and every status report from then on carries a
// WPos that is MPos minus the origin. Before the first such command the
// reports stand as they were set.

#include <string>

namespace fakemachine {

class FakeWorkOrigin
{
public:
    static bool isOriginCommand(const std::string& text);
    // Takes the command's X and Y; false when either is missing.
    bool apply(const std::string& text);
    bool isSet() const { return m_set; }
    // As after a restart that kept no offsets: the reports stand as set.
    void clear() { *this = FakeWorkOrigin(); }
    double x() const { return m_x; }
    double y() const { return m_y; }
    // `report` ("<Idle|MPos:...|WPos:...|...>") with WPos's X and Y
    // following the origin; unchanged while none is set or without MPos.
    std::string report(const std::string& report) const;

private:
    bool m_set = false;
    double m_x = 0;
    double m_y = 0;
};

} // namespace fakemachine
