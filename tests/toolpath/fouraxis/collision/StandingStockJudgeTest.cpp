// The standing-stock judge that the four-axis and rotary roads share: small
// programs over a cylinder and a square bar whose answers are known by
// hand: a rapid into fresh stock, out along its own cut, along a groove a
// different cutter left, round a turn of A, and over a bar's corners.
#include "tests/support/fouraxis/StandingStock.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace judge = brenwick::test::fouraxis;

// A 10 mm cylinder from X 0 to 40.
const judge::StockCylinder kBar{10.0, 0.0, 40.0};

// Down the tool axis at A 0: a 2 mm deep plunge at X 20, a move along X,
// then out.
const std::string kGroove = "T1 M6\n"
                            "G0 X20 Y0 Z15 A0\n"
                            "G1 Z8 F100\n"
                            "G1 X30\n"
                            "G0 Z15\n";

TEST(StandingStockJudge, RapidIntoFreshStockIsAHitAndOutAlongItsCutIsNot)
{
    const auto hits = judge::rapidsThroughStandingStock(
        "G0 X20 Y0 Z15 A0\nG0 Z8\nG1 X30 F100\nG0 Z15\n", kBar, judge::flatEnd(4.0), 0.25);
    ASSERT_EQ(hits.size(), 1u) << judge::describe(hits);
    EXPECT_EQ(hits[0].line, 2u);
    EXPECT_EQ(hits[0].text, "G0 Z8");
    EXPECT_NEAR(hits[0].tipRadius, 8.0, 0.2);
    EXPECT_NEAR(hits[0].axial, 20.0, 0.2);

    const auto clear = judge::rapidsThroughStandingStock(kGroove, kBar, judge::flatEnd(4.0), 0.25);
    EXPECT_TRUE(clear.empty()) << judge::describe(clear);
}

// A rapid back along the groove is clear for the cutter that cut it and
// meets stock for one that is wider, or flat where the groove's floor is
// round.
TEST(StandingStockJudge, RapidAlongAGrooveMeetsWhatItsCutterLeft)
{
    const std::string back = "G0 Z8.5\nG0 X20\nG0 Z15\n";
    const struct
    {
        judge::CutterShape groove, rapid;
        bool hit;
    } cases[] = {
        {judge::flatEnd(4.0), judge::flatEnd(4.0), false},
        {judge::flatEnd(4.0), judge::flatEnd(5.0), true},
        {judge::ballNose(4.0), judge::ballNose(4.0), false},
        {judge::ballNose(4.0), judge::flatEnd(4.0), true},
        {judge::flatEnd(4.0), judge::bullNose(4.0, 1.0), false},
    };
    for (const auto& c : cases) {
        judge::StandingStock stock(kBar, 0.25);
        EXPECT_TRUE(stock.play(kGroove, c.groove).empty());
        const auto hits = stock.play(back, c.rapid);
        EXPECT_EQ(!hits.empty(), c.hit)
            << c.groove.radius << " " << c.groove.cornerRadius << " then " << c.rapid.radius << " "
            << c.rapid.cornerRadius << "\n"
            << judge::describe(hits);
    }
}

// Turning A with the cutter down in the groove swings it through stock; at
// a height over the stock the turn is clear. On a square bar the corners
// reach past the faces' height as A turns.
TEST(StandingStockJudge, TurnsOfASweepTheCutterRoundTheAxis)
{
    const std::string down = kGroove + "G0 Z8.5\nG0 A90\n";
    const auto hits = judge::rapidsThroughStandingStock(down, kBar, judge::flatEnd(4.0), 0.25);
    ASSERT_EQ(hits.size(), 1u) << judge::describe(hits);
    EXPECT_EQ(hits[0].text, "G0 A90");

    const std::string over = "G0 X20 Y0 Z11 A0\nG0 A90\nG0 A-270\n";
    EXPECT_TRUE(judge::rapidsThroughStandingStock(over, kBar, judge::flatEnd(4.0), 0.25).empty());
    const judge::StockBox square{{0.0, -10.0, -10.0}, {40.0, 10.0, 10.0}};
    const auto corners = judge::rapidsThroughStandingStock(over, square, judge::flatEnd(4.0), 0.25);
    EXPECT_EQ(corners.size(), 2u) << judge::describe(corners);

    // A stock turned to radius 10 up to X 20 and to 6 beyond: the turn at
    // Z 8 is clear over the thin end only.
    const judge::StockOfRevolution stepped{[](double x) { return x < 20.0 ? 10.0 : 6.0; }, 10.0,
                                           0.0, 40.0};
    const std::string turns = "G0 X30 Y0 Z8 A0\nG0 A180\nG0 X10\nG0 A0\n";
    const auto thick = judge::rapidsThroughStandingStock(turns, stepped, judge::flatEnd(2.0), 0.25);
    ASSERT_EQ(thick.size(), 2u) << judge::describe(thick);
    EXPECT_EQ(thick[0].text, "G0 X10");
    EXPECT_EQ(thick[1].text, "G0 A0");
}

// Moves given as axes rather than text are judged alike.
TEST(StandingStockJudge, MovesGivenAsAxes)
{
    judge::StandingStock stock(kBar, 0.25);
    const std::vector<judge::ProgramMove> moves = {
        {true, {20.0, 0.0, 15.0, 0.0}},
        {false, {20.0, 0.0, 8.0, 0.0}},
        {true, {20.0, 0.0, 8.0, 45.0}},
    };
    const auto hits = stock.play(moves, judge::flatEnd(4.0));
    ASSERT_EQ(hits.size(), 1u) << judge::describe(hits);
    EXPECT_EQ(hits[0].motion, 3u);
}

// Each section's own cutter from its tool number; what the judge cannot
// read is refused, not skipped.
TEST(StandingStockJudge, ToolTableAndRefusals)
{
    const std::map<int, judge::CutterShape> tools = {{1, judge::flatEnd(4.0)},
                                                     {2, judge::flatEnd(6.0)}};
    judge::StandingStock stock(kBar, 0.25);
    EXPECT_TRUE(stock.play(kGroove, tools).empty());
    const auto wider = stock.play("T2 M6\nG0 Z8.5\nG0 X20\n", tools);
    ASSERT_EQ(wider.size(), 2u) << judge::describe(wider);
    EXPECT_EQ(wider[0].line, 2u);

    EXPECT_THROW(stock.play("T3 M6\nG0 Z20\n", tools), std::invalid_argument);
    EXPECT_THROW(stock.play("G0 Z20\n", std::map<int, judge::CutterShape>{}),
                 std::invalid_argument);
    EXPECT_THROW(stock.play("G2 X1 Y1 I1\n", judge::flatEnd(4.0)), std::invalid_argument);
    EXPECT_THROW(stock.play("G0 Xq\n", judge::flatEnd(4.0)), std::invalid_argument);
    EXPECT_THROW(judge::StandingStock(judge::StockCylinder{10.0, 5.0, 5.0}, 0.25),
                 std::invalid_argument);
}

// The depth of stock each feed move engages along its cutter's axis: a
// plunge meets the stock above its tip, a pass along its own groove meets
// none, a sideways pass at a deeper tip meets all that stands over it. Only
// moves deeper than the limit are listed, with where they run.
TEST(StageEngagementDepth, FeedMovesDeeperThanTheLimitAreListed)
{
    judge::StandingStock stock(kBar, 0.25);
    stock.setEngagementLimit(4.0);
    stock.play(kGroove, judge::flatEnd(4.0));
    EXPECT_NEAR(stock.deepestEngagement(), 2.0, 0.3);
    EXPECT_TRUE(stock.deepFeeds().empty()) << judge::describe(stock.deepFeeds());

    stock.play("G0 X20 Z8\nG1 X30 F100\nG0 Z15\n", judge::flatEnd(4.0));
    EXPECT_LT(stock.deepestEngagement(), 0.3);

    // From outside the bar at X -5, along X into it with the tip 5 mm down.
    const auto hits = stock.play("G0 X-5 Z15\nG1 Z5 F100\nG1 X10\nG0 Z15\n", judge::flatEnd(4.0));
    EXPECT_TRUE(hits.empty()) << judge::describe(hits);
    EXPECT_NEAR(stock.deepestEngagement(), 5.0, 0.3);
    const std::vector<judge::DeepFeed>& deep = stock.deepFeeds();
    ASSERT_EQ(deep.size(), 1u) << judge::describe(deep);
    EXPECT_EQ(deep[0].line, 3u);
    EXPECT_EQ(deep[0].text, "G1 X10");
    EXPECT_NEAR(deep[0].tipRadius, 5.0, 0.2);
    EXPECT_NEAR(deep[0].angle, 0.0, 1e-9);
    EXPECT_NE(judge::describe(deep).find("tip radius 5"), std::string::npos)
        << judge::describe(deep);
}

} // namespace
