// The tool panel's cutter rules: effective diameter, step-over, accepted
// types and the move buttons.
#include "ui/operations/rules/ToolRules.h"

#include "model/Tool.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds a tool from just a type number and a diameter. The remaining fields keep what Tool's
// constructor gives them, so a test sets the tip diameter, corner radius or step-over itself when
// the rule reads them.
Tool cutter(int type, double diameter = 6.0)
{
    Tool tool;
    tool.setToolType(type);
    tool.setDiameter(diameter);
    return tool;
}

} // namespace

// One tool is retyped while its lengths stay at diameter 6.0, tip 0.2 and corner radius 1.5, so
// each answer shows what the type selects: 2 and 3 read the tip, 4 reads the diameter, and 7
// answers 3.0, which is neither.
TEST(ToolPanelRules, EffectiveDiameter)
{
    Tool tool = cutter(2);
    tool.setTipDiameter(0.2);
    tool.setCornerRadius(1.5);
    EXPECT_EQ(effectiveDiameter(tool), 0.2);
    tool.setToolType(3);
    EXPECT_EQ(effectiveDiameter(tool), 0.2);
    tool.setToolType(7);
    EXPECT_EQ(effectiveDiameter(tool), 3.0);
    tool.setToolType(4);
    EXPECT_EQ(effectiveDiameter(tool), 6.0);
    EXPECT_EQ(effectiveDiameter(Tool()), 3.175);
}

TEST(ToolPanelRules, StepOverSyncOnLoading)
{
    struct Case
    {
        double storedMM;
        double expectedMM;
    };
    // With 50 percent of a 6.0 diameter the computed step-over is 3.0. 2.9995 is only 0.0005 away
    // and stays, while 2.8 is 0.2 away and is replaced. NaN needs its own row because every
    // ordered comparison with it is false, so a plain difference test would let it through.
    const Case cases[] = {
        {2.9995, 2.9995}, // within 0.001 of 3: kept
        {2.8, 3.0},       // stale: the percentage wins
        {0.0, 3.0},       {-1.0, 3.0}, {std::numeric_limits<double>::quiet_NaN(), 3.0},
    };
    for (const Case& c : cases) {
        Tool tool = cutter(1);
        tool.setStepOver(50);
        tool.setStepOverMM(c.storedMM);
        syncStepOverMM(tool);
        EXPECT_DOUBLE_EQ(tool.getStepOverMM(), c.expectedMM) << c.storedMM;
    }
    // A percentage of 0 gives nothing to compute from, so the stored 2.8 has to survive instead of
    // turning into 0.
    Tool noPercent = cutter(1);
    noPercent.setStepOver(0);
    noPercent.setStepOverMM(2.8);
    syncStepOverMM(noPercent);
    EXPECT_EQ(noPercent.getStepOverMM(), 2.8);
}

TEST(ToolPanelRules, StepOverFromTypedMillimetres)
{
    Tool vbit = cutter(2);
    vbit.setTipDiameter(0.2);
    // The percentage is 1.5 / 0.2 x 100 = 750, so values above 100 are stored without a cap.
    setStepOverFromMM(vbit, 1.5, 0.200);
    EXPECT_DOUBLE_EQ(vbit.getStepOver(), 750.0);
    EXPECT_EQ(vbit.getStepOverMM(), 1.5);

    // A Diameter field reading 0 falls back to the effective diameter.
    Tool flat = cutter(1, 4.0);
    setStepOverFromMM(flat, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(flat.getStepOver(), 25.0);

    // Without any diameter only the millimetres change.
    Tool none = cutter(1, 0.0);
    none.setStepOver(60);
    setStepOverFromMM(none, 1.0, 0.0);
    EXPECT_EQ(none.getStepOver(), 60.0);
    EXPECT_EQ(none.getStepOverMM(), 1.0);
}

TEST(ToolPanelRules, AcceptedCutterTypes)
{
    const QString wrong = "The selected tool type is incorrect, please select again.";
    const QString needsVBit = "VToolPath requires one VTool.";
    // The last argument holds the tools already listed. With none there a type 1 cutter passes;
    // once a second tool joins, one of the two has to be type 2, and either the new or the listed
    // one may be.
    EXPECT_EQ(toolTypeRefusal(PathType::VTool, cutter(0), {}), wrong);
    EXPECT_EQ(toolTypeRefusal(PathType::VTool, cutter(1), {}), QString());
    EXPECT_EQ(toolTypeRefusal(PathType::VTool, cutter(1), {cutter(1)}), needsVBit);
    EXPECT_EQ(toolTypeRefusal(PathType::VTool, cutter(2), {cutter(1)}), QString());
    EXPECT_EQ(toolTypeRefusal(PathType::VTool, cutter(1), {cutter(2)}), QString());
    for (PathType chamfer : {PathType::Chamfer2D, PathType::Chamfer3D}) {
        EXPECT_EQ(toolTypeRefusal(chamfer, cutter(2), {}), QString());
        EXPECT_EQ(toolTypeRefusal(chamfer, cutter(3), {}), QString());
        EXPECT_EQ(toolTypeRefusal(chamfer, cutter(1), {}), wrong);
    }
    for (PathType thread : {PathType::Thread2D, PathType::Thread3D}) {
        EXPECT_EQ(toolTypeRefusal(thread, cutter(6), {}), QString());
        EXPECT_EQ(toolTypeRefusal(thread, cutter(5), {}), wrong);
    }
    EXPECT_EQ(toolTypeRefusal(PathType::VCarve, cutter(2), {}), QString());
    EXPECT_EQ(toolTypeRefusal(PathType::VCarve, cutter(3), {}), wrong);
    for (int type = 0; type <= 7; ++type)
        EXPECT_EQ(toolTypeRefusal(PathType::Pocket2D, cutter(type), {}), QString());
}

TEST(ToolPanelRules, ListKindsAndMoveButtons)
{
    EXPECT_TRUE(isToolListKind(PathType::Pocket2D));
    EXPECT_TRUE(isToolListKind(PathType::Rotation4D));
    EXPECT_TRUE(isToolListKind(PathType::VTool));
    EXPECT_FALSE(isToolListKind(PathType::Pocket3D));

    // The arguments are the row count and the selected index. An empty list with index -1 enables
    // neither button, and a single row is first and last at once, so it enables neither as well.
    const MoveButtons none = moveButtonsFor(0, -1);
    EXPECT_FALSE(none.upEnabled);
    EXPECT_FALSE(none.downEnabled);
    const MoveButtons first = moveButtonsFor(3, 0);
    EXPECT_FALSE(first.upEnabled);
    EXPECT_TRUE(first.downEnabled);
    EXPECT_FALSE(first.tabDownFirst);
    const MoveButtons last = moveButtonsFor(3, 2);
    EXPECT_TRUE(last.upEnabled);
    EXPECT_FALSE(last.downEnabled);
    EXPECT_TRUE(last.tabDownFirst);
    const MoveButtons single = moveButtonsFor(1, 0);
    EXPECT_FALSE(single.upEnabled);
    EXPECT_FALSE(single.downEnabled);
}
