// Which groups the strategy panel shows per kind and variant, and the rules
// between its choices.
#include "ui/operations/rules/StrategyChoices.h"

#include <gtest/gtest.h>

namespace {

// Exercises the rules between strategy choices on plain StrategyChoices values, with no widget
// involved. Most tests pass a default object to adaptStrategyToKind to get the state for a kind
// and variant, then apply choose and spiral-plunge calls and check the fields these leave behind.
// The calls build on one object, so an expectation depends on the calls above it and reordering
// them changes its meaning. The table rows pair a kind and variant with the exact set of groups
// expected.
struct VisibilityCase
{
    PathType kind;
    // OwnStrategy, ClearStrategy or another number, such as the 3 for which Contour3D is expected
    // to show nothing.
    int32_t variant;
    // Group flags joined with a bitwise OR; 0 means that no group is shown.
    unsigned groups;
};

} // namespace

TEST(StrategyPanelRules, VisibilityPerKindAndVariant)
{
    const VisibilityCase cases[] = {
        {PathType::Pocket2D, OwnStrategy,
         GroupPathStrategy | GroupMethod | GroupDirection | GroupAngle | GroupOffset |
             GroupCuttingDirection | GroupCuttingOrder},
        {PathType::Contour2D, OwnStrategy,
         GroupPosition | GroupOffset | GroupCuttingDirection | GroupCuttingOrder},
        {PathType::Contour3D, OwnStrategy,
         GroupPosition | GroupOffset | GroupCuttingDirection | GroupCuttingOrder},
        {PathType::Relief3D, OwnStrategy,
         GroupProcessingLimit | GroupBoundaryOffset | GroupPathStrategy | GroupDirection |
             GroupAngle | GroupCuttingDirection | GroupToolContainment},
        {PathType::Pocket3D, OwnStrategy,
         GroupPathStrategy | GroupDirection | GroupAngle | GroupCuttingDirection |
             GroupCuttingOrder | GroupToolContainment},
        {PathType::Contour3D, ClearStrategy,
         GroupPathStrategy | GroupDirection | GroupAngle | GroupOffset | GroupCuttingDirection |
             GroupCuttingOrder},
        {PathType::Contour3D, 3, 0},
        {PathType::Thread2D, OwnStrategy, GroupOffset | GroupMultiple},
        {PathType::Thread3D, OwnStrategy, GroupOffset | GroupMultiple},
        {PathType::Chamfer2D, OwnStrategy, GroupPositionNoVector | GroupCuttingDirection},
        {PathType::Chamfer3D, OwnStrategy, GroupPositionNoVector | GroupCuttingDirection},
        {PathType::VTool, OwnStrategy, GroupCuttingDirection},
        {PathType::Drill2D, OwnStrategy, 0},
        {PathType::VCarve, OwnStrategy, 0},
        {PathType::RotationRelief, OwnStrategy, 0},
        {PathType::Rotation4D, OwnStrategy, 0},
        {PathType::TangentialCut, OwnStrategy, 0},
    };
    for (const VisibilityCase& c : cases) {
        // A new object per row keeps the choices of one kind from leaking into the next.
        StrategyChoices choices;
        const StrategyLayout layout = adaptStrategyToKind(choices, c.kind, c.variant);
        // The masks are compared whole, so an extra group fails just as a missing one does.
        EXPECT_EQ(layout.groups, c.groups) << int(c.kind) << " variant " << c.variant;
        EXPECT_EQ(layout.clearTitle, c.kind == PathType::Contour3D && c.variant == ClearStrategy);
        // Emitting the offset is separate from showing its group: Pocket3D and Relief3D emit it
        // without GroupOffset, while Contour2D shows the group and does not emit.
        EXPECT_EQ(layout.emitsOffset, c.kind == PathType::Pocket2D ||
                                          c.kind == PathType::Relief3D ||
                                          c.kind == PathType::Pocket3D);
    }
}

TEST(StrategyPanelRules, FirstChoicesPerKind)
{
    StrategyChoices pocket;
    adaptStrategyToKind(pocket, PathType::Pocket2D, OwnStrategy);
    EXPECT_EQ(pocket.strategy, 0);
    EXPECT_EQ(pocket.plunge, 0);
    EXPECT_EQ(pocket.cuttingDirection, 0);
    // Strategy 0 is Offset, so the two fields that belong to Parallel start disabled.
    EXPECT_FALSE(pocket.parallelDirectionEnabled);
    EXPECT_FALSE(pocket.angle.enabled);

    StrategyChoices relief;
    adaptStrategyToKind(relief, PathType::Relief3D, OwnStrategy);
    EXPECT_EQ(relief.boundary, 1);
    // -1 stands for no button checked: a relief starts without a containment, a 3D pocket with 2.
    EXPECT_EQ(relief.containment, -1);

    StrategyChoices pocket3D;
    adaptStrategyToKind(pocket3D, PathType::Pocket3D, OwnStrategy);
    EXPECT_EQ(pocket3D.containment, 2);

    StrategyChoices chamfer;
    adaptStrategyToKind(chamfer, PathType::Chamfer3D, OwnStrategy);
    EXPECT_EQ(chamfer.cuttingDirection, -1); // nothing checked for a chamfer
    EXPECT_EQ(chamfer.chamferPosition, 1);
}

TEST(StrategyPanelRules, ParallelInPocket2DForcesDirectly)
{
    StrategyChoices choices;
    adaptStrategyToKind(choices, PathType::Pocket2D, OwnStrategy);
    chooseSpiral(choices);
    // Choosing Spiral sets the offset direction to 0 and locks it.
    EXPECT_EQ(choices.offsetDirection, 0);
    EXPECT_FALSE(choices.offsetDirectionEnabled);

    chooseParallel(choices);
    // The flag records that Spiral was checked at the moment of the click, before the plunge was
    // forced to 0.
    EXPECT_TRUE(choices.spiralBeforeParallel);
    EXPECT_EQ(choices.plunge, 0);
    EXPECT_FALSE(choices.directlyEnabled);
    EXPECT_FALSE(choices.spiralEnabled);
    EXPECT_TRUE(choices.parallelDirectionEnabled);
    EXPECT_TRUE(choices.angle.enabled);

    // Parallel again: Spiral is no longer checked, so the flag clears.
    chooseParallel(choices);
    EXPECT_FALSE(choices.spiralBeforeParallel);

    // Offset enables both plunge buttons again but leaves Directly checked; here the second
    // Parallel has already cleared the flag.
    chooseOffset(choices);
    EXPECT_EQ(choices.plunge, 0);
    EXPECT_TRUE(choices.directlyEnabled);
    EXPECT_TRUE(choices.spiralEnabled);
    EXPECT_TRUE(choices.offsetDirectionEnabled);
}

TEST(StrategyPanelRules, PlungeUntouchedOutsidePocket2D)
{
    StrategyChoices choices;
    adaptStrategyToKind(choices, PathType::Pocket3D, OwnStrategy);
    // In a 2D pocket chooseOffset turns this back to true, so a false that survives shows that the
    // plunge rules were skipped.
    choices.spiralEnabled = false;
    chooseParallel(choices);
    chooseOffset(choices);
    EXPECT_EQ(choices.plunge, -1);
    EXPECT_TRUE(choices.directlyEnabled);
    EXPECT_FALSE(choices.spiralEnabled);
}

TEST(StrategyPanelRules, SpiralPlungeOperations)
{
    StrategyChoices choices;
    adaptStrategyToKind(choices, PathType::Pocket2D, OwnStrategy);
    chooseParallel(choices);
    setSpiralEnabled(choices, true); // refused under Parallel
    EXPECT_FALSE(choices.spiralEnabled);

    // The refusal ends with Parallel: under Offset the button can be switched both ways.
    chooseOffset(choices);
    setSpiralEnabled(choices, false);
    EXPECT_FALSE(choices.spiralEnabled);
    setSpiralEnabled(choices, true);
    EXPECT_TRUE(choices.spiralEnabled);

    // Directly already checked: only the enabled state changes.
    choices.offsetDirection = 1;
    // The direction was set to 1 because choosing Spiral leaves 0, so a reset here would be
    // noticed.
    leaveSpiralPlunge(choices);
    EXPECT_EQ(choices.plunge, 0);
    EXPECT_FALSE(choices.spiralEnabled);
    EXPECT_EQ(choices.offsetDirection, 1);
    EXPECT_TRUE(choices.offsetDirectionEnabled);

    // Restoring checks Spiral and so brings back the same lock as choosing it: direction 0 and
    // disabled.
    restoreSpiralPlunge(choices);
    EXPECT_EQ(choices.plunge, 1);
    EXPECT_TRUE(choices.spiralEnabled);
    EXPECT_TRUE(choices.directlyEnabled);
    EXPECT_EQ(choices.offsetDirection, 0);
    EXPECT_FALSE(choices.offsetDirectionEnabled);

    // This time Spiral is checked, so leaving it has to move the plunge from 1 to 0 and unlock the
    // direction.
    leaveSpiralPlunge(choices);
    EXPECT_EQ(choices.plunge, 0);
    EXPECT_TRUE(choices.offsetDirectionEnabled);

    chooseDirectly(choices);
    EXPECT_EQ(choices.offsetDirection, 0);
}

TEST(StrategyPanelRules, PositionBoundaryAndMultilayerEnableTheirFields)
{
    StrategyChoices choices;
    // Position 2 is On Vector, which takes no offset; 0 is Out, which does.
    choosePosition(choices, 2);
    EXPECT_FALSE(choices.offset.enabled);
    choosePosition(choices, 0);
    EXPECT_TRUE(choices.offset.enabled);
    chooseBoundary(choices, 2);
    EXPECT_FALSE(choices.boundaryOffset.enabled);
    chooseBoundary(choices, 0);
    EXPECT_TRUE(choices.boundaryOffset.enabled);
    chooseMultilayer(choices, true);
    EXPECT_TRUE(choices.layers.enabled);
    chooseMultilayer(choices, false);
    EXPECT_FALSE(choices.layers.enabled);
}

TEST(StrategyPanelRules, NumbersRoundToTheirDecimals)
{
    // The second value is the number of decimals.
    ChoiceNumber two{0.0, 2};
    two.setText("0.127");
    EXPECT_EQ(two.text(), "0.13");
    // The number itself is rounded, not just its text, so what is stored matches what is shown.
    EXPECT_DOUBLE_EQ(two.value, 0.13);
    two.setText("abc"); // no number: the value stays
    EXPECT_EQ(two.text(), "0.13");
    ChoiceNumber none{0.0, 0};
    none.setText("150");
    EXPECT_EQ(none.text(), "150"); // the field reports a range, never clamps
}
