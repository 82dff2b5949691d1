// The travel checks of MotionController. The machine's travel limits are
// in its own frame; the moves name work coordinates (absolute moves, at
// the work origin the machine last reported) or steps from where the
// machine stands (jogs), so each target is taken into the machine's frame
// before it is compared.
#include "machine/control/MachineFrameTarget.h"
#include "machine/control/MachineTravelRange.h"
#include "machine/control/MotionController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/CommandNumberText.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Serves targets as well as standing positions. Any letter other than X, Y or Z reads the A value,
// so callers have to pass one of the four letters.
double standingOn(char axis, const AxisTarget& at)
{
    switch (axis) {
    case 'X':
        return at.x;
    case 'Y':
        return at.y;
    case 'Z':
        return at.z;
    default:
        return at.a;
    }
}

// Reads the last reported status afresh at each call, in the machine's frame; no position is kept
// between checks.
AxisTarget standingNow()
{
    const AxisPosition p = CNCStateManager::getInstance().getCurrentStatus().machinePos;
    return {p.x, p.y, p.z, p.a};
}

} // namespace

// Unlike travelRange, the answer also tells whether the range is known at all. Without a safety
// manager it is built from the controller's own range.
AxisTravel MotionController::axisTravel(char axis) const
{
    if (m_safetyManager)
        return m_safetyManager->axisTravel(axis);
    return AxisTravel(travelRange(axis));
}

// The controller's own minimum and maximum fields count only while no safety manager is set.
AxisLimits MotionController::travelRange(char axis) const
{
    if (m_safetyManager)
        return m_safetyManager->travelRange(axis);
    switch (axis) {
    case 'X':
        return {m_minX, m_maxX};
    case 'Y':
        return {m_minY, m_maxY};
    case 'Z':
        return {m_minZ, m_maxZ};
    default:
        return {m_minA, m_maxA};
    }
}

// Returns the letter of the first refused axis in the order X, Y, Z, A, or 0 when the move may go
// ahead. A NaN coordinate marks an axis the move does not name.
char MotionController::axisLeavingTravel(const AxisTarget& machine)
{
    const AxisTarget standing = standingNow();
    if (m_safetyManager)
        return m_safetyManager->axisLeavingTravel(machine, standing);
    // This switch governs the controller's own ranges only: with a safety manager the decision has
    // already been returned above.
    if (!m_softLimitsEnabled)
        return 0;
    for (const char axis : {'X', 'Y', 'Z', 'A'}) {
        const double value = standingOn(axis, machine);
        if (std::isnan(value) ||
            keepsToTravel(standingOn(axis, standing), value, travelRange(axis)))
            continue;
        logError(std::string(1, axis) +
                 " coordinate out of range: " + command_number::fixedDecimals(value, 6));
        return axis;
    }
    return 0;
}

// An empty string means the move is allowed. The wording is chosen only after axisLeavingTravel
// has named an axis, so the range looked up here is that axis's.
std::string MotionController::machineTravelRefusal(const char* what, const AxisTarget& machine)
{
    const char axis = axisLeavingTravel(machine);
    if (axis == 0)
        return std::string();
    const AxisTravel travel = axisTravel(axis);
    // An unknown range has no bounds to quote, so this case has to come before the range is used.
    if (!travel.known())
        return std::string(what) + " refused: " + unknownTravelText(axis, travel.unknown);
    const AxisLimits& range = travel.range;
    const std::string head = std::string(what) + " refused: " + axis;
    // With a range of 0 to 300, a refused move from 310 gets this wording, while one from 290 to
    // 320 gets the one below.
    if (distanceOutside(standingOn(axis, standingNow()), range) > 0.0)
        return head + " stands outside its travel range " + travelRangeText(range) +
               ": only a move back towards it is allowed";
    return head + " would leave its travel range " + travelRangeText(range);
}

// Tests the two ends of the box on each axis that moves, one at a time, each as a move from where
// the machine stands now. The first refusal ends the search.
std::string MotionController::pathTravelRefusal(const char* what, const TravelBox& machine)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < TravelBox::kAxes; ++i) {
        if (!machine.moves(i))
            continue;
        for (const double value : {machine.min[i], machine.max[i]}) {
            // The other three coordinates stay NaN and are skipped by axisLeavingTravel, so a
            // refusal can only concern axis i. Index 0 to 3 means X, Y, Z, A, the same order as
            // the "XYZA" lookups below.
            AxisTarget point{none, none, none, none};
            (i == 0 ? point.x : i == 1 ? point.y : i == 2 ? point.z : point.a) = value;
            const std::string refusal = machineTravelRefusal(what, point);
            if (refusal.empty())
                continue;
            const AxisTravel travel = axisTravel("XYZA"[i]);
            if (!travel.known())
                return refusal;
            const AxisLimits& range = travel.range;
            const double outside = distanceOutside(value, range);
            // A machine outside its range is told so by its own words.
            if (distanceOutside(standingOn("XYZA"[i], standingNow()), range) > 0.0)
                return refusal;
            // On an axis that ends at 300, a path reaching 312.5 is reported as 12.5 mm outside.
            return refusal + " by " + command_number::fixedDecimals(outside, 3) + " mm, reaching " +
                   command_number::fixedDecimals(value, 3) + " mm";
        }
    }
    return std::string();
}

// Takes work coordinates. An offset that cannot be applied is itself a refusal, because without it
// there is no machine target to compare.
std::string MotionController::travelRefusal(const char* what, double x, double y, double z,
                                            double a)
{
    AxisTarget machine{};
    if (!machineFrameTarget({x, y, z, a}, CNCStateManager::getInstance().getWorkOffset(), machine))
        return "The machine work coordinate offset is invalid.";
    return machineTravelRefusal(what, machine);
}

void MotionController::requireTravel(const char* what, double x, double y, double z, double a)
{
    const std::string refusal = travelRefusal(what, x, y, z, a);
    if (!refusal.empty())
        throw std::runtime_error(refusal);
}

void MotionController::requireStepTravel(const char* what, char axis, double step)
{
    // The cast to unsigned char matters: std::toupper is undefined for a negative char value.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(axis)));
    // B has no travel range to keep.
    if (upper != 'X' && upper != 'Y' && upper != 'Z' && upper != 'A')
        return;
    AxisTarget machine{};
    // The step counts from the machine position, so the work offset plays no part. Without a
    // usable position there is no target to check, and the jog is refused by exception.
    if (!stepTarget(upper, step, CNCStateManager::getInstance().getCurrentStatus().machinePos,
                    machine))
        throw std::runtime_error("The machine position is not known.");
    const std::string refusal = machineTravelRefusal(what, machine);
    if (!refusal.empty())
        throw std::runtime_error(refusal);
}
