// The pipeline's engagement check: stage programs played over the standing
// stock answer how deep each feed move buries its cutter in uncut stock,
// the stock carried from one stage to the next, and a stage deeper than its
// tool can cut fails with a sentence naming the region.
#include "toolpath/fouraxis/pipeline/StageEngagement.h"
#include "toolpath/fouraxis/contours/PipelineMessages.h"

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>

namespace {

using FourAxisPipeline::EngagementLimit;
using FourAxisPipeline::PlayStage;
using FourAxisPipeline::RequireEngagementWithin;
using FourAxisPipeline::StageEngagement;
using FourAxisPipeline::StandingStockGrid;

constexpr double kCell = 0.25;

ToolGeometry engagementTool(std::int32_t kind, double diameter, double cutting = 30.0)
{
    return {kind, 1, diameter, diameter, 30.0, cutting, 0.0};
}

// A stock of radius 10 about the program's X axis from X 0 to 20. At A 0
// the shank points along the machine's Z, so a tip at Z 8 under a stock of
// radius 10 stands 2 mm deep in it.
StandingStockGrid engagementStock()
{
    return StandingStockGrid(10.0, 0.0, 20.0, kCell);
}

struct PlayCase
{
    const char* what;
    const char* program;
    double depth; // the deepest engagement, read within a cell
};

TEST(StageEngagementCheck, FeedMovesAnswerTheDepthOfStockTheyBuryTheCutterIn)
{
    const PlayCase cases[] = {
        {"entering from the end at tip radius 8", "G0 X-5 Y0 Z8 A0\nG1 X10\n", 2.0},
        {"a turn of A at tip radius 7", "G0 X-5 Y0 Z20 A0\nG0 X10\nG1 Z7\nG1 A90\n", 3.0},
        {"sideways across the stock, off the axis", "G0 X10 Y-15 Z6 A0\nG1 Y15\n", 4.0},
        {"plunging along the cutter's axis", "G0 X10 Y0 Z15 A0\nG1 Z4\n", 0.0},
    };
    for (const PlayCase& c : cases) {
        StandingStockGrid stock = engagementStock();
        const StageEngagement played =
            PlayStage(stock, c.program, engagementTool(0, 4.0), HUGE_VAL);
        EXPECT_NEAR(played.deepest, c.depth, kCell) << c.what;
        EXPECT_EQ(played.movesOver, 0u) << c.what;
    }
}

TEST(StageEngagementCheck, RapidsRemoveNothingAndTheStockCarriesToTheNextStage)
{
    StandingStockGrid stock = engagementStock();
    const std::size_t whole = stock.standing();
    // A rapid through the stock is not a cut: the stock stays whole.
    PlayStage(stock, "G0 X-5 Y0 Z8 A0\nG0 X10\n", engagementTool(0, 4.0), HUGE_VAL);
    EXPECT_EQ(stock.standing(), whole);

    const StageEngagement rough =
        PlayStage(stock, "G0 X-5 Y0 Z8 A0\nG1 X25\n", engagementTool(0, 6.0), HUGE_VAL);
    EXPECT_NEAR(rough.deepest, 2.0, kCell);
    EXPECT_FALSE(stock.standingAt({0.0, 9.0, 10.0}));
    EXPECT_TRUE(stock.standingAt({0.0, 7.5, 10.0}));
    // The next tool, 1 mm further in along the roughed slot, meets only the
    // millimetre the roughing left; over the limit of 0.5 mm, its one feed
    // move is counted and named.
    const StageEngagement rest =
        PlayStage(stock, "; rest\nG0 X-5 Y0 Z7 A0\nG1 X12 F800\n", engagementTool(0, 4.0), 0.5);
    EXPECT_NEAR(rest.deepest, 1.0, kCell);
    EXPECT_EQ(rest.movesOver, 1u);
    EXPECT_EQ(rest.line, 3u);
    EXPECT_NEAR(rest.radius, 7.0, 1e-9);
    EXPECT_GE(rest.x, -2.0); // the cutter meets the stock's end a radius early
    EXPECT_LE(rest.x, 12.0);
}

TEST(StageEngagementCheck, ALimitIsTheShorterOfCuttingLengthAndFullDiameter)
{
    EXPECT_DOUBLE_EQ(EngagementLimit(engagementTool(0, 6.0)), 6.0);
    EXPECT_DOUBLE_EQ(EngagementLimit(engagementTool(1, 2.0)), 2.0);
    EXPECT_DOUBLE_EQ(EngagementLimit(engagementTool(0, 4.0, 1.5)), 1.5);
    // A tapered ball: its full diameter is the shank's, reached within its
    // cutting length.
    const ToolGeometry tapered{2, 1, 0.2, 3.175, 40.0, 20.0, 10.0};
    EXPECT_NEAR(EngagementLimit(tapered), 3.175, 1e-9);
}

TEST(StageEngagementCheck, AStageDeeperThanItsToolFailsNamingTheRegion)
{
    StageEngagement played;
    played.deepest = 13.08;
    played.movesOver = 537;
    played.x = 12.04;
    played.angle = 90.4;
    played.radius = 6.46;
    EXPECT_NO_THROW(RequireEngagementWithin(played, "Rest milling", 13.1));
    // The sentence's numbers do not follow a comma-decimal locale.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    try {
        RequireEngagementWithin(played, "Rest milling", 4.0);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Rest milling: the tool would engage 13.1 mm of uncut stock (limit "
                               "4.0 mm) near X 12.0 A 90\u00b0 radius 6.5; 537 feed moves go "
                               "deeper than the tool can cut");
    }
    std::setlocale(LC_ALL, before.c_str());
}

TEST(StageEngagementCheck, BadInputIsRefused)
{
    EXPECT_THROW(StandingStockGrid(10.0, 5.0, 5.0, kCell), std::invalid_argument);
    EXPECT_THROW(StandingStockGrid(10.0, 0.0, 5.0, 0.0), std::invalid_argument);
    EXPECT_THROW(StandingStockGrid(-1.0, 0.0, 5.0, kCell), std::invalid_argument);
    StandingStockGrid stock = engagementStock();
    const std::size_t whole = stock.standing();
    EXPECT_THROW(PlayStage(stock, "G0 X0 Y0 Z20 A0\nG1 Znan\n", engagementTool(0, 4.0), 1.0),
                 std::runtime_error);
    EXPECT_THROW(PlayStage(stock, "G0 X0 Y0 Z20 A0\nG1 Z\n", engagementTool(0, 4.0), 1.0),
                 std::runtime_error);
    EXPECT_EQ(stock.standing(), whole);
}

} // namespace
