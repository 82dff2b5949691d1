/*
 * Turns work targets and jog steps into machine-frame points, and arc words into the box the arc
 * covers. NaN marks an axis that doesn't move, and both target functions carry it through to their
 * result. Their false return means the output must not be used.
 */
#include "machine/control/MachineFrameTarget.h"
#include "geometry/MathConstants.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool offsetAxis(double work, double offset, double& machine)
{
    // Tested before the offset, so an unusable offset on an axis that doesn't move can't fail the
    // whole target.
    if (std::isnan(work)) {
        machine = work;
        return true;
    }
    if (!std::isfinite(offset))
        return false;
    machine = work + offset;
    return true;
}

} // namespace

bool machineFrameTarget(const AxisTarget& work, const AxisPosition& workOffset, AxisTarget& machine)
{
    // Stops at the first axis that fails, which leaves the later axes of `machine` unwritten.
    return offsetAxis(work.x, workOffset.x, machine.x) &&
           offsetAxis(work.y, workOffset.y, machine.y) &&
           offsetAxis(work.z, workOffset.z, machine.z) &&
           offsetAxis(work.a, workOffset.a, machine.a);
}

bool stepTarget(char axis, double step, const AxisPosition& machinePos, AxisTarget& machine)
{
    const double none = std::nan("");
    machine = {none, none, none, none};
    double* slot = nullptr;
    double from = 0;
    switch (std::toupper(static_cast<unsigned char>(axis))) {
    case 'X':
        slot = &machine.x, from = machinePos.x;
        break;
    case 'Y':
        slot = &machine.y, from = machinePos.y;
        break;
    case 'Z':
        slot = &machine.z, from = machinePos.z;
        break;
    case 'A':
        slot = &machine.a, from = machinePos.a;
        break;
    default:
        return false;
    }
    // `from` is the chosen axis alone, so an unknown position on another axis doesn't matter.
    if (!std::isfinite(from))
        return false;
    *slot = from + step;
    return true;
}

ArcBox arcBoxXY(double startX, double startY, double endX, double endY, double i, double j,
                bool clockwise)
{
    constexpr double kTurn = Math::kTwoPi;
    const double centreX = startX + i;
    const double centreY = startY + j;
    const double from = std::atan2(startY - centreY, startX - centreX);
    const double to = std::atan2(endY - centreY, endX - centreX);
    // The swept angle the arc's way round from `from`, in (0, 2 pi]: an end
    // at the start closes the circle.
    double sweep = std::fmod(clockwise ? from - to : to - from, kTurn);
    // fmod keeps the sign of its first operand. Counterclockwise from 0 to -pi/2 gives -pi/2,
    // which becomes 3 pi/2.
    if (sweep < 0)
        sweep += kTurn;
    if (sweep == 0)
        sweep = kTurn;
    // The sign carries the direction: negative is clockwise.
    return arcBox(startX, startY, endX, endY, i, j, clockwise ? -sweep : sweep);
}
