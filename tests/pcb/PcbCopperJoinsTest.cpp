// What an isolation cut leaves joined, on boards drawn here: the hand's
// board (a 0.2 mm track between pads 0.4 mm apart, 0.1 mm gaps each side)
// with cuts that enter or miss its gaps, the sweep of a program's moves by
// its pointed cutter's width at the face, and the card's sentence.

#include "pcb/services/toolpath/PCBCopperJoins.h"
#include "pcb/services/toolpath/PCBClearanceRegions.h"
#include "pcb/services/toolpath/PCBIsolationCheck.h"
#include "pcb/services/toolpath/PCBIsolationSweep.h"

#include "geometry/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Clipper2Lib::ClipType;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;
using namespace pcbisolation;

PathD box(double x0, double y0, double x1, double y1)
{
    return {PointD(x0, y0), PointD(x1, y0), PointD(x1, y1), PointD(x0, y1)};
}

// Pads of 1 x 1 at x 0..1 and 1.4..2.4, a track x 1.1..1.3 from y -2 to 3
// between them, the outline round them.
const PathsD kCopper = {box(0.0, 0.0, 1.0, 1.0), box(1.4, 0.0, 2.4, 1.0), box(1.1, -2.0, 1.3, 3.0)};
const PathsD kOutline = {box(-3.0, -4.0, 5.0, 5.0)};

// What a cutter of width `w` clears round the copper: the board less the
// copper grown by w where the cutter cannot pass, drawn as the engine
// would cut it (the reachable area of the clearance).
PathsD cutOfWidth(double w)
{
    const PathsD clearance = pcbclearance::booleanOf(ClipType::Difference, kOutline, kCopper);
    return pcbclearance::toolReachableArea(clearance, w);
}

TEST(BoardCopperJoins, ACutterWiderThanAGapLeavesItsItemsJoinedAndNamesWhere)
{
    struct Case
    {
        const char* what;
        double width;
        std::size_t joins;
    };
    const Case cases[] = {
        {"0.2 mm cutter, 0.1 mm gaps: both gaps stand", 0.2, 2},
        {"0.099 mm cutter enters both gaps", 0.099, 0},
        {"0.05 mm cutter", 0.05, 0},
    };
    for (const Case& c : cases) {
        const CopperJoins found = copperJoins(kCopper, kOutline, cutOfWidth(c.width));
        ASSERT_EQ(found.items.size(), 3u) << c.what;
        ASSERT_EQ(found.joins.size(), c.joins) << c.what;
        for (const CopperJoin& join : found.joins) {
            EXPECT_NEAR(join.gap, 0.1, 1e-3) << c.what;
            // Either gap, beside the pads.
            EXPECT_TRUE(std::fabs(join.at.x - 1.05) < 1e-3 || std::fabs(join.at.x - 1.35) < 1e-3)
                << c.what << " at " << join.at.x;
            // Halfway along where the pad faces the track.
            EXPECT_NEAR(join.at.y, 0.5, 1e-3) << c.what;
            // One pad and the track.
            const ItemKind a = found.items[join.first].kind;
            const ItemKind b = found.items[join.second].kind;
            EXPECT_TRUE((a == ItemKind::Pad && b == ItemKind::Track) ||
                        (a == ItemKind::Track && b == ItemKind::Pad))
                << c.what;
        }
    }
}

TEST(BoardCopperJoins, UncutCopperThinnerThanTheToleranceJoinsNothing)
{
    // The whole clearance cut but for a strip across the left gap.
    const PathsD clearance = pcbclearance::booleanOf(ClipType::Difference, kOutline, kCopper);
    for (const double strip : {0.008, 0.03}) {
        const PathsD cut = pcbclearance::booleanOf(ClipType::Difference, clearance,
                                                   {box(0.9, 0.5, 1.2, 0.5 + strip)});
        const CopperJoins found = copperJoins(kCopper, kOutline, cut);
        EXPECT_EQ(found.joins.size(), strip > 2.0 * kJoinTolerance ? 1u : 0u) << strip;
    }
}

TEST(BoardCopperJoins, NothingCutLeavesEveryItemJoinedAndOneItemNothingToJoin)
{
    EXPECT_EQ(copperJoins(kCopper, kOutline, {}).joins.size(), 2u);
    EXPECT_TRUE(copperJoins({box(0.0, 0.0, 1.0, 1.0)}, kOutline, {}).joins.empty());
    // Copper off the board is no item of it.
    EXPECT_EQ(copperJoins({box(0.0, 0.0, 1.0, 1.0), box(10.0, 0.0, 11.0, 1.0)}, kOutline, {})
                  .items.size(),
              1u);
}

tridexel::MillingTool vBit()
{
    tridexel::MillingTool tool;
    tool.kind = 3;
    tool.radius = 1.5875;
    tool.tipRadius = 0.1;
    tool.halfAngle = 30.0;
    return tool;
}

tridexel::ProgramMove move(glm::dvec3 a, glm::dvec3 b)
{
    tridexel::ProgramMove piece;
    piece.startPosition = a;
    piece.endPosition = b;
    piece.toolNumber = 1;
    return piece;
}

TEST(BoardIsolationSweep, PiecesBelowTheFaceSweepTheConesWidthThere)
{
    const double r = 0.1 + 0.05 * std::tan(30.0 * Math::kRadPerDeg);
    EXPECT_NEAR(radiusAt(vBit(), 0.05), r, 1e-12);
    EXPECT_NEAR(radiusAt(vBit(), 100.0), 1.5875, 1e-12);
    tridexel::MillingTool flat;
    EXPECT_NEAR(radiusAt(flat, 0.05), flat.radius, 1e-12);

    tridexel::ParsedProgram program;
    program.tools[1] = vBit();
    program.moves = {
        move({0, 0, 1}, {0, 0, -0.05}),      // plunge: a disc
        move({0, 0, -0.05}, {10, 0, -0.05}), // a band 10 long
        move({10, 0, -0.05}, {10, 0, 1}),    // out
        move({10, 0, 1}, {20, 5, 1}),        // above the face: nothing
    };
    const Sweep sweep = sweepOf(program);
    const double expected = 10.0 * 2.0 * r + Math::kPi * r * r;
    EXPECT_NEAR(std::fabs(pcbclearance::netArea(sweep.area)), expected, 1e-3 * expected);
    ASSERT_EQ(sweep.tools.size(), 1u);
    EXPECT_NEAR(sweep.tools.front().width, 2.0 * r, 1e-12);
    EXPECT_NEAR(sweep.tools.front().depth, 0.05, 1e-12);
}

TEST(BoardIsolationSentence, EachJoinNamedWithItsPlaceGapAndTheFinestCutter)
{
    const CopperJoins found = copperJoins(kCopper, kOutline, cutOfWidth(0.2));
    const std::vector<ToolCut> tools = {{1, 0.8, 0.05}, {2, 0.2577, 0.05}};
    const QString text = PCBIsolationCheck::sentence(found, tools, [](std::int32_t n) {
        return n == 2 ? QStringLiteral("V-Bit 60") : QStringLiteral("Corn 0.8");
    });
    const std::string said = text.toStdString();
    EXPECT_NE(said.find("at X 1.05 Y 0.50"), std::string::npos) << said;
    EXPECT_NE(said.find("at X 1.35 Y 0.50"), std::string::npos) << said;
    EXPECT_NE(said.find("stay joined: gap 0.10 mm, \"V-Bit 60\" cuts 0.26 mm wide at 0.05 mm "
                        "deep."),
              std::string::npos)
        << said;
    EXPECT_TRUE(said.find("Track and pad") != std::string::npos ||
                said.find("Pad and track") != std::string::npos)
        << said;
    EXPECT_TRUE(PCBIsolationCheck::sentence(copperJoins(kCopper, kOutline, cutOfWidth(0.05)), tools,
                                            nullptr)
                    .isEmpty());
}

} // namespace
