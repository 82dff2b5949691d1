#pragma once
// A line typed at the console, held to the machine's travel as the panel's
// own moves are. A line of G-code is read through the interpreter the
// simulation reads by (TravelPath): every point its moves reach (an arc
// by its extent, G28 and G30 by both legs, a probe by its target, G53 in
// the machine's frame, the rest at the active work offset) is checked
// against the travel range, and a line that leaves it is refused naming
// the axis, the range and how far past it the line would go; a feed at or
// below 0 or past the feed ceiling, and a spindle speed past the
// spindle's ceiling, are refused naming the limit. A G10 L2 or L20 line
// is held to the travel by the origin point it sets. A line that
// cannot be read as written is refused with the reason: it is never sent
// unchecked. The modes a line sets (units, distances, plane) hold for the
// lines after it. Lines that are no G-code (the machine's own commands:
// "$H", "version", "ls /sd") pass; "buffer" and "$J=" lines are checked
// by the G-code they carry. User-interface thread, one per console.

#include "machine/control/TravelPath.h"

#include <memory>
#include <string>

class MotionController;

class MdiTravelCheck
{
public:
    MdiTravelCheck();
    ~MdiTravelCheck();

    // Why `line` is refused, or empty when it may go out; a line that may
    // go out sets the modes it names.
    std::string refusal(const std::string& line, MotionController& motion);

    bool relativeMode() const;
    bool inchUnits() const;

private:
    std::unique_ptr<TravelPath> m_path;
};
