#include "ui/device/JogAreaRule.h"

JogAreaRule jogAreaRule(bool connected, CNCState state, bool jobPlays)
{
    const bool movable = connected && !jobPlays;
    JogAreaRule rule;
    rule.navigation =
        movable && (state == CNCState::Idle || state == CNCState::Hold || state == CNCState::Pause);
    rule.zeroButton = movable && state == CNCState::Idle;
    return rule;
}
