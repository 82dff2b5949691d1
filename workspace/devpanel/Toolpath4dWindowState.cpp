/*
 * Keeps one record for the whole run and answers questions about its cutter inputs per stage,
 * where a stage is passed as an index from 0, not as its number from 1.
 */
#include "workspace/devpanel/Toolpath4dWindowState.h"

float Toolpath4dToolInputs::stageDiameter(int stage) const
{
    switch (stage) {
    case 0:
        return roughToolDiameter;
    case 1:
        return middleToolDiameter;
    // The finish stage reports its tip, so a tapered cutter gives 0.2 by default, not its 3.175
    // shank.
    case 2:
        return finishTipDiameter;
    default:
        return 0.0f;
    }
}

int Toolpath4dToolInputs::stageKind(int stage) const
{
    switch (stage) {
    case 0:
        return roughToolKind;
    case 1:
        return middleToolKind;
    case 2:
        return finishToolKind;
    default:
        return 0;
    }
}

bool Toolpath4dToolInputs::tapered(int stage) const
{
    return stage == 2 && finishToolKind >= 2;
}

Toolpath4dToolInputs Toolpath4dWindowState::toolInputs() const
{
    // Returns a separate copy, so later edits in the window leave it unchanged.
    Toolpath4dToolInputs inputs;
    inputs.roughToolKind = roughToolKind;
    inputs.middleToolKind = middleToolKind;
    inputs.finishToolKind = finishToolKind;
    inputs.roughToolDiameter = roughToolDiameter;
    inputs.middleToolDiameter = middleToolDiameter;
    inputs.finishTipDiameter = finishTipDiameter;
    inputs.finishShankDiameter = finishShankDiameter;
    inputs.finishIncludedAngle = finishIncludedAngle;
    return inputs;
}

Toolpath4dWindowState& toolpath4dWindowState()
{
    static Toolpath4dWindowState state;
    return state;
}
