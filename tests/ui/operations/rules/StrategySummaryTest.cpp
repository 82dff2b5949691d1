// The folded strategy panel's one line, character for character.
#include "ui/operations/rules/StrategySummary.h"

#include <gtest/gtest.h>

namespace {

// Pins the exact text that strategySummary builds from a set of choices and a fallback text. The
// helper gives a kind's starting choices; a test then changes them through the choose functions or
// by setting fields, and compares the whole line. Separators differ between kinds and even between
// strategies of one kind, so the missing and doubled spaces in the expected strings are part of
// what is checked.
StrategyChoices adapted(PathType kind, int32_t variant = OwnStrategy)
{
    StrategyChoices choices;
    adaptStrategyToKind(choices, kind, variant);
    return choices;
}

} // namespace

TEST(StrategySummary, FreshPocket2D)
{
    // Under Offset the angle part is left out.
    EXPECT_EQ(strategySummary(adapted(PathType::Pocket2D), QString()),
              "Processing Strategy:Offset | Direction:Inside To Outside | Offset:0.00"
              " | Cutting Direction:Conventional | Cutting Order:Auto");
}

TEST(StrategySummary, Pocket2DParallelAndWithoutStrategy)
{
    StrategyChoices choices = adapted(PathType::Pocket2D);
    chooseParallel(choices);
    choices.parallelDirection = 1;
    // Numbers are printed with the decimals of their field: three for the angle, so 30 reads
    // 30.000, and two for the offset, so 1.5 reads 1.50.
    choices.angle.setText("30");
    choices.offset.setText("1.5");
    choices.cuttingDirection = 1;
    choices.cuttingOrder = 3;
    EXPECT_EQ(strategySummary(choices, QString()),
              "Processing Strategy:Parallel | Direction:Back To Front | Angle:30.000"
              " | Offset:1.50 | Cutting Direction:Climb | Cutting Order:Outside In");

    // Without adaptStrategyToKind no strategy or cutting direction is checked. The second argument
    // then takes the place of the strategy part, and the cutting direction is dropped.
    StrategyChoices bare;
    bare.kind = PathType::Pocket2D;
    EXPECT_EQ(strategySummary(bare, "fallback"), "fallback | Offset:0.00 | Cutting Order:Auto");
}

TEST(StrategySummary, Threads)
{
    // Threads write a space after Offset where the other kinds write a colon.
    EXPECT_EQ(strategySummary(adapted(PathType::Thread2D), QString()), "Offset 0.00");
    StrategyChoices choices = adapted(PathType::Thread3D);
    chooseMultilayer(choices, true);
    choices.layers.setText("3");
    choices.repeat = true;
    // The layer part has no space after its bar, unlike the repeat part.
    EXPECT_EQ(strategySummary(choices, QString()), "Offset 0.00 |layer:3 | Repeat");
}

TEST(StrategySummary, ReliefJoinsWithoutSpaces)
{
    StrategyChoices choices = adapted(PathType::Relief3D);
    // Under Parallel the bar before the processing strategy has no space in front of it; under
    // Offset, further down, it has one.
    chooseParallel(choices);
    choices.angle.setText("45");
    choices.containment = 2;
    EXPECT_EQ(strategySummary(choices, QString()),
              "Limit Boundary Type:Material Boundary | Boundary Offset:0.000"
              "| Processing Strategy:Parallel | Direction:Front To Back | Angle:45.000"
              " | Cutting Direction:Conventional| Tool Containment:OnLine");

    chooseOffset(choices);
    // With nothing checked, the containment label stays and its value is empty.
    choices.containment = -1;
    choices.boundary = 0;
    EXPECT_EQ(strategySummary(choices, QString()),
              "Limit Boundary Type:Model Boundary | Boundary Offset:0.000"
              " | Processing Strategy:Offset | Direction:Inside To Outside"
              " | Cutting Direction:Conventional| Tool Containment:");
}

TEST(StrategySummary, Contours)
{
    StrategyChoices choices = adapted(PathType::Contour2D);
    // On Vector disables the offset, so its part drops out and two spaces remain before the next
    // bar.
    choosePosition(choices, 2);
    choices.cuttingDirection = 1;
    choices.cuttingOrder = 1;
    EXPECT_EQ(strategySummary(choices, QString()),
              "Position:On Vector  | Cutting Direction:Climb | Cutting Order:Selection");

    StrategyChoices own = adapted(PathType::Contour3D, OwnStrategy);
    choosePosition(own, 0);
    own.offset.setText("0.25");
    EXPECT_EQ(strategySummary(own, QString()),
              "Position:Out | Offset:0.25 | Cutting Direction:Conventional | Cutting Order:Auto");

    StrategyChoices clear = adapted(PathType::Contour3D, ClearStrategy);
    // The clearing variant reads exactly like a fresh 2D pocket and has no position part.
    EXPECT_EQ(strategySummary(clear, QString()),
              "Processing Strategy:Offset | Direction:Inside To Outside | Offset:0.00"
              " | Cutting Direction:Conventional | Cutting Order:Auto");
}

TEST(StrategySummary, ChamfersPocket3DAndVTool)
{
    StrategyChoices chamfer = adapted(PathType::Chamfer2D);
    // A fresh chamfer has cutting direction -1, which drops the whole part, label included, until
    // a direction is set.
    EXPECT_EQ(strategySummary(chamfer, QString()), "Position:In");
    chamfer.chamferPosition = 0;
    EXPECT_EQ(strategySummary(chamfer, QString()), "Position:Out");
    chamfer.cuttingDirection = 1;
    EXPECT_EQ(strategySummary(chamfer, QString()), "Position:Out | Cutting Direction:Climb");

    // No offset appears here, although storing a 3D pocket does write one.
    EXPECT_EQ(strategySummary(adapted(PathType::Pocket3D), QString()),
              "Processing Strategy:Offset | Direction:Inside To Outside"
              " | Cutting Direction:Conventional | Cutting Order:Auto| Tool Containment:OnLine");
    // The offset is listed although the VTool layout has no offset group.
    EXPECT_EQ(strategySummary(adapted(PathType::VTool), QString()),
              "Offset:0.00 | Cutting Direction:Conventional");
}

TEST(StrategySummary, KindsWithoutStrategy)
{
    for (PathType kind :
         {PathType::Drill2D, PathType::LaserImage, PathType::Rotation4D, PathType::TangentialCut})
        EXPECT_EQ(strategySummary(adapted(kind), QString()), "test string!");
    // Contour3D has a summary for OwnStrategy and ClearStrategy; variant 3 ends at the same text
    // as the kinds above.
    EXPECT_EQ(strategySummary(adapted(PathType::Contour3D, 3), QString()), "test string!");
}
