#include "machine/control/MachineFrameTarget.h"
#include "geometry/MathConstants.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool offsetAxis(double work, double offset, double& machine)
{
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
    if (!std::isfinite(from))
        return false;
    *slot = from + step;
    return true;
}

ArcBox arcBoxXY(double startX, double startY, double endX, double endY, double i, double j,
                bool clockwise)
{
    ArcBox box{std::min(startX, endX), std::min(startY, endY), std::max(startX, endX),
               std::max(startY, endY)};
    const double centreX = startX + i;
    const double centreY = startY + j;
    const double radius = std::hypot(i, j);
    if (!(radius > 0))
        return box;
    constexpr double kTurn = Math::kTwoPi;
    const double from = std::atan2(startY - centreY, startX - centreX);
    const double to = std::atan2(endY - centreY, endX - centreX);
    // The swept angle counter-clockwise from `from`, in (0, 2 pi]: a clockwise
    // arc sweeps the rest of the turn the other way.
    double sweep = std::fmod(clockwise ? from - to : to - from, kTurn);
    if (sweep < 0)
        sweep += kTurn;
    if (sweep == 0)
        sweep = kTurn;
    // Each axis direction (0, 90, 180, 270 degrees) the sweep passes adds
    // its extreme point.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double direction = quarter * (kTurn / 4);
        double along = std::fmod(clockwise ? from - direction : direction - from, kTurn);
        if (along < 0)
            along += kTurn;
        if (along > sweep)
            continue;
        static const int kCos[] = {1, 0, -1, 0};
        static const int kSin[] = {0, 1, 0, -1};
        const double x = centreX + radius * kCos[quarter];
        const double y = centreY + radius * kSin[quarter];
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    }
    return box;
}
