// What an isolation cut leaves joined, on boards drawn here: the hand's
// board (a 0.2 mm track between pads 0.4 mm apart, 0.1 mm gaps each side)
// pocketed by cutters that enter or miss its gaps, the sweep of a program's moves by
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

// A pocket of a cutter of width `w` as its pieces: the ring its centre
// runs round the clearance where it fits, and lines across all that it
// encloses, a third of the width apart.
std::vector<CutPiece> pocketOfWidth(double w)
{
    const PathsD clearance = pcbclearance::booleanOf(ClipType::Difference, kOutline, kCopper);
    const PathsD centres = pcbclearance::inflated(clearance, -0.5 * w);
    std::vector<CutPiece> pieces;
    for (const PathD& ring : centres)
        for (std::size_t k = 0; k < ring.size(); ++k)
            pieces.push_back({ring[k], ring[(k + 1) % ring.size()], 0.5 * w});
    PathsD lines;
    for (double y = -4.0; y <= 5.0; y += w / 3.0)
        lines.push_back({PointD(-3.0, y), PointD(5.0, y)});
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddOpenSubject(lines);
    clipper.AddClip(centres);
    PathsD closed;
    PathsD open;
    clipper.Execute(ClipType::Intersection, Clipper2Lib::FillRule::EvenOdd, closed, open);
    for (const PathD& line : open)
        for (std::size_t k = 1; k < line.size(); ++k)
            pieces.push_back({line[k - 1], line[k], 0.5 * w});
    return pieces;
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
        const CopperJoins found = copperJoins(kCopper, kOutline, pocketOfWidth(c.width));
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
    // Two pads 0.4 apart on a board as wide as they are: the gap is all
    // the face there is. Lines across it 0.05 apart cut all of it but a
    // strip along its middle from pad to pad.
    const PathsD pads = {box(0.0, 0.0, 1.0, 1.0), box(1.4, 0.0, 2.4, 1.0)};
    const PathsD outline = {box(0.0, 0.0, 2.4, 1.0)};
    for (const double strip : {0.008, 0.03}) {
        std::vector<CutPiece> pieces;
        for (double d = 0.5 * strip + 0.05; d < 0.6; d += 0.05)
            for (const double y : {0.5 + d, 0.5 - d})
                pieces.push_back({PointD(0.9, y), PointD(1.5, y), 0.05});
        const CopperJoins found = copperJoins(pads, outline, pieces);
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

TEST(BoardCopperJoins, TheOpeningKeepsTheFaceBesideASliverTheOffsetsGridTurnsOver)
{
    // Two slivers of uncut face as the booleans leave them on their binary
    // grid, the lower winding forwards there and backwards once rounded to
    // the offsets' decimal grid, beside a stretch of face 0.256 x 0.74 that
    // the opening keeps but for its rounded corners.
    const PathsD face = {
        box(6.63, 2.13, 6.886, 2.87),
        {PointD(6.93780517578125, 2.857421875), PointD(6.935791015625, 2.855224609375),
         PointD(6.8900146484375, 2.801513671875), PointD(6.8896484375, 2.80108642578125)},
        {PointD(6.99810791015625, 2.90948486328125), PointD(6.9976806640625, 2.90911865234375),
         PointD(6.94268798828125, 2.8621826171875), PointD(6.9420166015625, 2.861572265625)},
    };
    const double corners = (4.0 - Math::kPi) * kJoinTolerance * kJoinTolerance;
    EXPECT_NEAR(pcbclearance::netArea(pcbclearance::opened(face, kJoinTolerance)),
                0.256 * 0.74 - corners, 1e-5);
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
    ASSERT_EQ(sweep.pieces.size(), 3u); // the plunge, the band, the way out
    const double expected = 10.0 * 2.0 * r + Math::kPi * r * r;
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddSubject(bandsOf(sweep.pieces, {0, 1, 2}));
    PathsD area;
    clipper.Execute(ClipType::Union, Clipper2Lib::FillRule::NonZero, area);
    EXPECT_NEAR(std::fabs(pcbclearance::netArea(area)), expected, 2e-3 * expected);
    ASSERT_EQ(sweep.tools.size(), 1u);
    EXPECT_NEAR(sweep.tools.front().width, 2.0 * r, 1e-12);
    EXPECT_NEAR(sweep.tools.front().depth, 0.05, 1e-12);
}

TEST(BoardIsolationSentence, EachJoinNamedWithItsPlaceGapAndTheFinestCutter)
{
    const CopperJoins found = copperJoins(kCopper, kOutline, pocketOfWidth(0.2));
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
    EXPECT_TRUE(PCBIsolationCheck::sentence(copperJoins(kCopper, kOutline, pocketOfWidth(0.05)),
                                            tools, nullptr)
                    .isEmpty());
}

} // namespace
