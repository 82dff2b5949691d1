/*
 * Holds fixed lookups from a machine state to its name and colour, and range checks that tell
 * whether a status report is believable. The full check joins the position check with the one for
 * spindle speed and feed rate, and each half can also be called alone. The functions work on their
 * arguments and change nothing, so they need no order of calls.
 */
#include "machine/protocol/MachineStateTable.h"

#include <utility>

namespace machine_state {

namespace {

// Both ends belong to the range: a speed of 30000 passes, 30000.5 does not.
bool outside(double value, double low, double high)
{
    return value < low || value > high;
}

} // namespace

QString name(CNCState state)
{
    switch (state) {
    case CNCState::Idle:
        return QStringLiteral("Idle");
    case CNCState::Run:
        return QStringLiteral("Run");
    case CNCState::Sleep:
        return QStringLiteral("Sleep");
    case CNCState::Pause:
        return QStringLiteral("Pause");
    case CNCState::Wait:
        return QStringLiteral("Wait");
    case CNCState::Tool:
        return QStringLiteral("Tool");
    case CNCState::Alarm:
        return QStringLiteral("Alarm");
    case CNCState::Home:
        return QStringLiteral("Home");
    case CNCState::Hold:
        return QStringLiteral("Hold");
    case CNCState::Disable:
        return QStringLiteral("Disable");
    case CNCState::Jog:
        return QStringLiteral("Jog");
    default:
        return QStringLiteral("Unknown");
    }
}

StateColor color(CNCState state)
{
    // Several states share a colour, so a colour cannot be turned back into a state.
    switch (state) {
    case CNCState::Idle:
    case CNCState::Pause:
    case CNCState::Jog:
        return {52, 152, 219};
    case CNCState::Run:
    case CNCState::Tool:
    case CNCState::Hold:
        return {34, 153, 84};
    case CNCState::Sleep:
        return {220, 220, 220};
    case CNCState::Wait:
    case CNCState::Home:
        return {247, 220, 111};
    case CNCState::Alarm:
        return {231, 76, 60};
    case CNCState::Disable:
        return {100, 100, 100};
    default:
        return {155, 155, 155};
    }
}

bool plausible(const CNCStatus& status)
{
    // The 0 is the null character, meaning that no axis is out of bounds, not the digit "0".
    return axisBeyondBound(status) == 0 && plausibleBesidesPosition(status);
}

bool plausibleBesidesPosition(const CNCStatus& status)
{
    // Comparisons with not-a-number are false, so such values pass.
    return !(outside(status.spindle.speed, 0, 30000) || outside(status.feed.feedRate, 0, 100000));
}

// The axes are tested in the order X, Y, Z and the first one out of bounds is returned, so with Y
// and Z both out the answer is 'Y'. A not-a-number coordinate is not reported.
char axisBeyondBound(const CNCStatus& status)
{
    const AxisPosition& p = status.machinePos;
    const std::pair<char, double> axes[] = {{'X', p.x}, {'Y', p.y}, {'Z', p.z}};
    for (const auto& [axis, value] : axes)
        if (outside(value, -kPositionBound, kPositionBound))
            return axis;
    return 0;
}

} // namespace machine_state
