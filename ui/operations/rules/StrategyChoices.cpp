/*
 * Keeps a set of strategy choices consistent as the operation kind or a single choice changes. The
 * adapting function runs first: it records the kind, resets the choices that kind needs and
 * returns which option groups to lay out. The other functions then edit the same StrategyChoices
 * in place, setting a value together with the enabled flags that depend on it. Parallel and spiral
 * exclude each other on a 2D pocket, so several functions touch the same plunge and offset
 * direction fields.
 */
#include "ui/operations/rules/StrategyChoices.h"

// With decimals 2, "3.14159" becomes "3.14" and is stored as 3.14, so the value never holds more
// digits than text() shows.
void ChoiceNumber::setText(const QString& text)
{
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok)
        return;
    // As a spin box rounds: through its own fixed text.
    value = QString::number(parsed, 'f', decimals).toDouble();
}

QString ChoiceNumber::text() const
{
    return QString::number(value, 'f', decimals);
}

StrategyLayout adaptStrategyToKind(StrategyChoices& choices, PathType kind, int32_t variant)
{
    // Must precede the switch: applyParallelChoice reads the kind from choices to decide whether
    // the plunge options take part.
    choices.kind = kind;
    choices.variant = variant;
    StrategyLayout layout;
    switch (kind) {
    case PathType::Pocket2D:
        applyParallelChoice(choices, false);
        layout.emitsOffset = true;
        // applyParallelChoice(false) leaves plunge alone, so a spiral left from before is cleared
        // here.
        choices.plunge = 0;
        choices.cuttingDirection = 0;
        layout.groups = GroupPathStrategy | GroupMethod | GroupDirection | GroupAngle |
                        GroupOffset | GroupCuttingDirection | GroupCuttingOrder;
        break;
    case PathType::Contour2D:
        choices.position = 1;
        choices.cuttingDirection = 0;
        layout.groups = GroupPosition | GroupOffset | GroupCuttingDirection | GroupCuttingOrder;
        break;
    case PathType::Relief3D:
        choices.boundary = 1;
        applyParallelChoice(choices, false);
        layout.emitsOffset = true;
        choices.cuttingDirection = 0;
        layout.groups = GroupProcessingLimit | GroupBoundaryOffset | GroupPathStrategy |
                        GroupDirection | GroupAngle | GroupCuttingDirection | GroupToolContainment;
        break;
    case PathType::Pocket3D:
        applyParallelChoice(choices, false);
        layout.emitsOffset = true;
        choices.cuttingDirection = 0;
        choices.containment = 2;
        layout.groups = GroupPathStrategy | GroupDirection | GroupAngle | GroupCuttingDirection |
                        GroupCuttingOrder | GroupToolContainment;
        break;
    case PathType::Contour3D:
        // A variant matching neither branch gets the default layout, and its choices keep their
        // values.
        if (variant == OwnStrategy) {
            choices.position = 1;
            choices.cuttingDirection = 0;
            layout.groups = GroupPosition | GroupOffset | GroupCuttingDirection | GroupCuttingOrder;
        } else if (variant == ClearStrategy) {
            layout.clearTitle = true;
            applyParallelChoice(choices, false);
            choices.cuttingDirection = 0;
            layout.groups = GroupPathStrategy | GroupDirection | GroupAngle | GroupOffset |
                            GroupCuttingDirection | GroupCuttingOrder;
        }
        break;
    case PathType::Thread2D:
    case PathType::Thread3D:
        layout.groups = GroupOffset | GroupMultiple;
        break;
    case PathType::Chamfer2D:
    case PathType::Chamfer3D:
        layout.groups = GroupPositionNoVector | GroupCuttingDirection;
        break;
    case PathType::VTool:
        choices.cuttingDirection = 0;
        layout.groups = GroupCuttingDirection;
        break;
    default:
        break;
    }
    return layout;
}

void applyParallelChoice(StrategyChoices& choices, bool parallel)
{
    const bool pocket2D = choices.kind == PathType::Pocket2D;
    choices.strategy = parallel ? 1 : 0;
    choices.parallelDirectionEnabled = parallel;
    choices.angle.enabled = parallel;
    choices.offsetDirectionEnabled = !parallel;
    // Other kinds keep their plunge and its flags. A 2D pocket going parallel with plunge 1 ends
    // with plunge 0 and both plunge options disabled.
    if (pocket2D) {
        choices.directlyEnabled = !parallel;
        choices.spiralEnabled = !parallel;
        if (parallel)
            choices.plunge = 0;
    }
}

void chooseOffset(StrategyChoices& choices)
{
    applyParallelChoice(choices, false);
}

void chooseParallel(StrategyChoices& choices)
{
    // Taken before the 2D pocket is moved off Spiral.
    choices.spiralBeforeParallel = choices.plunge == 1;
    applyParallelChoice(choices, true);
}

// Spiral fixes the offset direction at 0 and locks it; chooseDirectly unlocks it but does not
// bring the earlier direction back.
void chooseSpiral(StrategyChoices& choices)
{
    choices.plunge = 1;
    choices.offsetDirection = 0;
    choices.offsetDirectionEnabled = false;
}

void chooseDirectly(StrategyChoices& choices)
{
    choices.plunge = 0;
    choices.offsetDirectionEnabled = true;
}

// Position 2 takes no offset; only the flag changes, so the number is still there when another
// position is chosen.
void choosePosition(StrategyChoices& choices, int position)
{
    choices.position = position;
    choices.offset.enabled = position != 2;
}

void chooseBoundary(StrategyChoices& choices, int boundary)
{
    choices.boundary = boundary;
    choices.boundaryOffset.enabled = boundary != 2;
}

void chooseMultilayer(StrategyChoices& choices, bool on)
{
    choices.multilayer = on;
    choices.layers.enabled = on;
}

void setSpiralEnabled(StrategyChoices& choices, bool on)
{
    // Switching off always works, but switching on is ignored while the strategy is parallel (1).
    if (!on || choices.strategy != 1)
        choices.spiralEnabled = on;
}

void leaveSpiralPlunge(StrategyChoices& choices)
{
    // The offset direction is unlocked only when spiral was really chosen; otherwise its flag
    // stays as it was.
    if (choices.plunge == 1) {
        choices.plunge = 0;
        choices.offsetDirectionEnabled = true;
    }
    choices.spiralEnabled = false;
}

// Ends in the same state as chooseSpiral with both plunge options enabled, whatever the strategy;
// the caller decides when that applies.
void restoreSpiralPlunge(StrategyChoices& choices)
{
    choices.directlyEnabled = true;
    choices.spiralEnabled = true;
    choices.plunge = 1;
    choices.offsetDirection = 0;
    choices.offsetDirectionEnabled = false;
}
