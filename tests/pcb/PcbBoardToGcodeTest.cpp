// The two-sided board from its files to the G-code of both machining
// sides, on a headless application: imported, placed and aligned on a
// 100 x 80 x 1.6 stock, its processes enabled with the recommended
// cutters, the generation hooks run in the Design page's order with each
// operation computed as the page computes it, and each side's operations
// exported.
//
// By hand (see the two-sided road): the Top frame reads the files' own
// coordinates; the Bottom frame reads a file x as 100 - x. The holes at
// file (20, 15), (40, 15) and (30, 35) are drilled from Bottom at X80 Y15,
// X60 Y15 and X70 Y35, the outline (10, 10)-(50, 40) is cut there as
// (50, 10)-(90, 40), and the pins stand at Top-frame (5, 5) and (95, 5).

#include "tests/pcb/PcbBoardJobFixture.h"

#include "model/Contour2DPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using PcbBoardToGcode = PcbBoardJobFixture;

} // namespace

TEST_F(PcbBoardToGcode, TheBoardBecomesTheJobsOfBothSides)
{
    ASSERT_NO_FATAL_FAILURE(importAndAlignBoard());
    ASSERT_NO_FATAL_FAILURE(arrangeProcessesByHand());
    ASSERT_NO_FATAL_FAILURE(generate());

    // Each side's job as a whole, then each operation's.
    EXPECT_GT(jobOf(top->getPath(), 0).size(), 100u);
    Coordinates* bottom = project().lstCoordinate.value(1);
    ASSERT_NE(bottom, nullptr);
    EXPECT_GT(jobOf(bottom->getPath(), 1).size(), 100u);
    QStringList topNames;
    for (const Paths* path : top->getPath())
        topNames << path->getPathName().section(']', -1).trimmed();
    EXPECT_EQ(topNames,
              (QStringList{"STEP1_Copper", "STEP2_Silkscreen", "STEP3_Solder Mask",
                           "STEP3_Hole Pocket 0.6 mm", "STEP3_Drill 1 mm", "STEP3_Dowel Pins"}));
    QStringList bottomNames;
    for (const Paths* path : bottom->getPath())
        bottomNames << path->getPathName().section(']', -1).trimmed();
    EXPECT_EQ(bottomNames, (QStringList{"STEP4_Copper", "STEP4_Outline"}));
    ASSERT_EQ(top->getPath().size(), 6);
    ASSERT_EQ(bottom->getPath().size(), 2);

    // Top copper: 0.05 deep, no cut nearer the copper than its tool's
    // half-width.
    Paths* copper = top->getPath()[0];
    EXPECT_DOUBLE_EQ(copper->getDepth()->getEndDepth(), 0.05);
    QHash<int, double> halfWidth;
    for (const Tool* tool : copper->getTools())
        halfWidth.insert(
            tool->getToolNumber(),
            0.5 * (tool->getToolType() == 3 ? tool->getTipDiameter() : tool->getDiameter()));
    const auto edges = copperEdges("board-top.gtl");
    ASSERT_FALSE(edges.empty());
    int copperCuts = 0;
    for (const Move& move : jobOf(copper, 0)) {
        if (move.code == 0 || move.z >= 0.0)
            continue;
        ++copperCuts;
        EXPECT_GE(move.z, -0.05 - 1e-6) << move.line;
        ASSERT_TRUE(halfWidth.contains(move.tool)) << move.line;
        double nearest = 1e9;
        for (const auto& [a, b] : edges)
            nearest = std::min(nearest, segmentDistance({move.x, move.y}, a, b));
        EXPECT_GE(nearest, halfWidth.value(move.tool) - kExportRounding - 0.005) << move.line;
    }
    EXPECT_GT(copperCuts, 10);

    EXPECT_EQ(top->getPath()[1]->getType(), PathType::LaserVector);
    EXPECT_FALSE(jobOf(top->getPath()[1], 0).empty());
    EXPECT_DOUBLE_EQ(top->getPath()[2]->getDepth()->getEndDepth(), 0.2);
    EXPECT_NEAR(deepest(jobOf(top->getPath()[2], 0)), -0.2, 1e-6);

    const std::vector<Move> pins = jobOf(top->getPath()[5], 0);
    expectPlungesAt(pins, {{5, 5}, {95, 5}});
    EXPECT_NEAR(deepest(pins), -8.0, 1e-6);

    // The Shared drill file on the Top, where the files put its holes: the
    // 0.8 mm holes pocketed by the 0.6 mm corn bit on circles of 0.1 about
    // their centres, the 1 mm hole drilled. Bottom: the outline cut 0.5
    // outside the board with four tabs, the holes and the outline 0.1 mm
    // past the board.
    const std::vector<Move> pockets = jobOf(top->getPath()[3], 0);
    int onCircle = 0;
    for (const Move& move : pockets) {
        if (move.code == 0 || move.z >= 0.0 || !move.movesPlane)
            continue;
        const double r = std::min(std::hypot(move.x - 20.0, move.y - 15.0),
                                  std::hypot(move.x - 40.0, move.y - 15.0));
        EXPECT_NEAR(r, 0.1, 0.01) << move.line;
        ++onCircle;
    }
    EXPECT_GT(onCircle, 8);
    EXPECT_NEAR(deepest(pockets), -1.7, 1e-6);

    const std::vector<Move> drilled = jobOf(top->getPath()[4], 0);
    expectPlungesAt(drilled, {{30, 35}});
    EXPECT_NEAR(deepest(drilled), -1.7, 1e-6);

    auto* outline = dynamic_cast<Contour2DPath*>(bottom->getPath()[1]);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getSupportList().size(), 4);
    const std::vector<Move> cut = jobOf(outline, 1);
    int around = 0;
    for (const Move& move : cut) {
        if (move.code == 0 || move.z >= 0.0 || !move.movesPlane)
            continue;
        const double dx = std::max({50.0 - move.x, 0.0, move.x - 90.0});
        const double dy = std::max({10.0 - move.y, 0.0, move.y - 40.0});
        EXPECT_NEAR(std::hypot(dx, dy), 0.5, 0.01) << move.line;
        ++around;
    }
    EXPECT_GT(around, 8);
    EXPECT_NEAR(deepest(cut), -1.7, 1e-6);
}
