// The travel checks of MotionController. The machine's travel limits are
// in its own frame; the moves name work coordinates (absolute moves, at
// the work origin the machine last reported) or steps from where the
// machine stands (jogs), so each target is taken into the machine's frame
// before it is compared.
#include "machine/control/MachineFrameTarget.h"
#include "machine/control/MotionController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/CommandNumberText.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

char MotionController::axisBeyondTravel(double x, double y, double z, double a)
{
    if (m_safetyManager)
        return m_safetyManager->axisBeyondTravel(x, y, z, a);
    if (!m_softLimitsEnabled)
        return 0;
    struct Axis
    {
        char name;
        double value, min, max;
    };
    const Axis axes[] = {{'X', x, m_minX, m_maxX},
                         {'Y', y, m_minY, m_maxY},
                         {'Z', z, m_minZ, m_maxZ},
                         {'A', a, m_minA, m_maxA}};
    for (const Axis& axis : axes) {
        if (std::isnan(axis.value) || (axis.value >= axis.min && axis.value <= axis.max))
            continue;
        logError(std::string(1, axis.name) +
                 " coordinate out of range: " + command_number::fixedDecimals(axis.value, 6));
        return axis.name;
    }
    return 0;
}

std::string MotionController::travelRefusal(const char* what, double x, double y, double z,
                                            double a)
{
    AxisTarget machine{};
    if (!machineFrameTarget({x, y, z, a}, CNCStateManager::getInstance().getWorkOffset(), machine))
        return "The machine work coordinate offset is invalid.";
    if (const char axis = axisBeyondTravel(machine.x, machine.y, machine.z, machine.a))
        return std::string(what) + " refused: " + axis + " would leave its travel range";
    return std::string();
}

void MotionController::requireTravel(const char* what, double x, double y, double z, double a)
{
    const std::string refusal = travelRefusal(what, x, y, z, a);
    if (!refusal.empty())
        throw std::runtime_error(refusal);
}

void MotionController::requireStepTravel(const char* what, char axis, double step)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(axis)));
    // B has no travel range to keep.
    if (upper != 'X' && upper != 'Y' && upper != 'Z' && upper != 'A')
        return;
    AxisTarget machine{};
    if (!stepTarget(upper, step, CNCStateManager::getInstance().getCurrentStatus().machinePos,
                    machine))
        throw std::runtime_error("The machine position is not known.");
    if (axisBeyondTravel(machine.x, machine.y, machine.z, machine.a) != 0)
        throw std::runtime_error(std::string(what) + " refused: " + upper +
                                 " would leave its travel range");
}
