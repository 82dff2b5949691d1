// Tangential knife move planning: blade angles, the corner rule (lift, turn
// and plunge again above the corner angle, turn in the material below it),
// the blade offset of plunges, and the cleaning of the outline's points.

#include "geometry/MathConstants.h"
#include "toolpath/special/BladeGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Move = BladeGenerator::SpindleMove;
using SpecialPaths::Cut;
using SpecialPaths::Lift;
using SpecialPaths::Plunge;
using SpecialPaths::Rotate;
using SpecialPaths::Travel;

constexpr double kTravelZ = 5.0;
constexpr double kCutZ = -1.0;

// Only these four settings are set here; the others keep the defaults of SpindleParam. Each call
// returns a fresh copy, so a test can change one field without affecting the others. The corner
// tests pick their turns around the 15 degree limit.
BladeGenerator::SpindleParam knife(double bladeOffset = 0.0)
{
    BladeGenerator::SpindleParam p;
    p.cornerAngle = 15.0;
    p.cutZ = kCutZ;
    p.travelZ = kTravelZ;
    p.bladeOffset = bladeOffset;
    return p;
}

glm::polygon outline(const std::vector<glm::dvec2>& points)
{
    return glm::polygon(points);
}

Move move(int32_t type, double x, double y, double angle, double z)
{
    Move m;
    m.type = type;
    m.x = x;
    m.y = y;
    m.angle = angle;
    m.z = z;
    return m;
}

// The size check must be fatal, because the loop indexes both lists by the expected length.
// ASSERT_EQ leaves only this helper, so the calling test still runs on after a mismatch. Positions
// and angles come from trigonometry and get a tolerance, while z must be exactly one of the two
// configured heights.
void expectMoves(const std::vector<Move>& actual, const std::vector<Move>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(actual[k].type, expected[k].type) << k;
        EXPECT_NEAR(actual[k].x, expected[k].x, 1e-9) << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, 1e-9) << k;
        EXPECT_NEAR(actual[k].angle, expected[k].angle, 1e-9) << k;
        EXPECT_EQ(actual[k].z, expected[k].z) << k;
    }
}

// The first point is repeated at the end, so the outline returns to its start without the closed
// flag.
const std::vector<glm::dvec2> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

TEST(KnifeMoves, SquareLiftsAndTurnsAtEveryCorner)
{
    const double T = kTravelZ, C = kCutZ;
    // The blade angle is 180 minus the direction of the side, reduced to 0..360: +x gives 180, +y
    // gives 90, -x gives 0, and -y gives 180 - 270 = -90, so 270. The end at (0, 0) is not a
    // corner: the path finishes with a lift and no turn back to 180.
    expectMoves(BladeGenerator::buildSpindlePath(outline(kSquare), knife()),
                {move(Travel, 0, 0, 180, T), move(Plunge, 0, 0, 180, C), move(Cut, 10, 0, 180, C),
                 move(Lift, 10, 0, 180, T), move(Rotate, 10, 0, 90, T), move(Plunge, 10, 0, 90, C),
                 move(Cut, 10, 10, 90, C), move(Lift, 10, 10, 90, T), move(Rotate, 10, 10, 0, T),
                 move(Plunge, 10, 10, 0, C), move(Cut, 0, 10, 0, C), move(Lift, 0, 10, 0, T),
                 move(Rotate, 0, 10, 270, T), move(Plunge, 0, 10, 270, C), move(Cut, 0, 0, 270, C),
                 move(Lift, 0, 0, 270, T)});
}

TEST(KnifeMoves, BladeOffsetMovesEveryPlungeBackAlongItsSide)
{
    const auto moves = BladeGenerator::buildSpindlePath(outline(kSquare), knife(1.0));
    std::vector<glm::dvec2> plunges;
    std::vector<Move> travels;
    for (const Move& m : moves) {
        if (m.type == Plunge)
            plunges.emplace_back(m.x, m.y);
        if (m.type == Travel)
            travels.push_back(m);
    }
    // Each plunge lies one unit behind the start of its side, against the cutting direction. The
    // side from (10, 0) runs along +y and so plunges at (10, -1); the one from (10, 10) runs along
    // -x and plunges at (11, 10).
    EXPECT_EQ(plunges, (std::vector<glm::dvec2>{{-1, 0}, {10, -1}, {11, 10}, {0, 11}}));
    // One travel leads to the start and one follows the lift at each of the three corners. With a
    // zero offset the corner travels are absent, since the plunge point is then the corner itself.
    ASSERT_EQ(travels.size(), 4u);
    // After the lift at (10, 0) the knife travels with its old angle.
    EXPECT_EQ(travels[1].x, 10.0);
    EXPECT_EQ(travels[1].y, -1.0);
    EXPECT_EQ(travels[1].angle, 180.0);
}

TEST(KnifeMoves, CornerRuleByTheSizeOfTheTurn)
{
    // From (0, 0) along +x, then turned by `turn` degrees to the left.
    auto turning = [](double turn) {
        const double a = turn * Math::kPi / 180.0;
        return outline({{0, 0}, {10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}});
    };
    struct Case
    {
        double turn;
        bool lifts;
    };
    // A turn of exactly 15 stays in the material, so the limit is inclusive, and the sign of the
    // turn does not matter. The planner gets points, not angles, so the 15 it measures may carry
    // rounding error.
    for (const Case c : {Case{10.0, false}, Case{15.0, false}, Case{15.000001, true},
                         Case{-10.0, false}, Case{-20.0, true}, Case{0.0, false}}) {
        const auto moves = BladeGenerator::buildSpindlePath(turning(c.turn), knife());
        ASSERT_GE(moves.size(), 4u);
        EXPECT_EQ(moves[2].type, Cut) << c.turn;
        if (c.lifts) {
            EXPECT_EQ(moves[3].type, Lift) << c.turn;
            // Travel, plunge, cut, lift, rotate, plunge, cut, lift.
            EXPECT_EQ(moves.size(), 8u) << c.turn;
        } else if (c.turn != 0.0) {
            EXPECT_EQ(moves[3].type, Rotate) << c.turn;
            EXPECT_EQ(moves[3].z, kCutZ) << c.turn;
            // A left turn lowers the blade angle: 10 gives 170, and -10 gives 190.
            EXPECT_NEAR(moves[3].angle, std::fmod(180.0 - c.turn + 360.0, 360.0), 1e-6) << c.turn;
            EXPECT_EQ(moves.size(), 6u) << c.turn;
        } else {
            EXPECT_EQ(moves[3].type, Cut) << "collinear sides add no turn";
            EXPECT_EQ(moves.size(), 5u);
        }
    }
}

TEST(KnifeMoves, TurnAcrossZeroIsMeasuredByItsTrueSize)
{
    // Blade angle 350 then 10: a turn of 20 degrees, not 340.
    auto direction = [](double blade) {
        // Inverts the blade angle rule: blade 350 is direction -170, and blade 10 is direction
        // 170.
        const double theta = (180.0 - blade) * Math::kPi / 180.0;
        return glm::dvec2(std::cos(theta), std::sin(theta));
    };
    const glm::dvec2 p1 = 10.0 * direction(350.0);
    const glm::dvec2 p2 = p1 + 10.0 * direction(10.0);
    const auto moves = BladeGenerator::buildSpindlePath(outline({{0, 0}, p1, p2}), knife());
    ASSERT_EQ(moves.size(), 8u);
    EXPECT_EQ(moves[3].type, Lift);
    EXPECT_NEAR(moves[3].angle, 350.0, 1e-9);
    EXPECT_EQ(moves[4].type, Rotate);
    EXPECT_NEAR(moves[4].angle, 10.0, 1e-9);
}

TEST(KnifeMoves, SinglePointsDuplicatesAndBadCoordinates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A lone point has no side to take an angle from, so its position seen from the origin is
    // used: (1, 1) lies at 45 degrees, giving 180 - 45 = 135. The offset of 3 leaves the plunge at
    // the point.
    expectMoves(BladeGenerator::buildSpindlePath(outline({{1, 1}}), knife(3.0)),
                {move(Travel, 1, 1, 135, kTravelZ), move(Plunge, 1, 1, 135, kCutZ),
                 move(Lift, 1, 1, 135, kTravelZ)});
    EXPECT_TRUE(BladeGenerator::buildSpindlePath(outline({{nan, 0}, {inf, 1}}), knife()).empty());
    EXPECT_TRUE(BladeGenerator::buildSpindlePath(glm::polygon(), knife()).empty());

    // A duplicate within 1e-7 and a NaN point change nothing.
    const auto clean = BladeGenerator::buildSpindlePath(
        outline({{0, 0}, {5, 0}, {5, 5e-8}, {nan, nan}, {5, 5}}), knife());
    const auto plain = BladeGenerator::buildSpindlePath(outline({{0, 0}, {5, 0}, {5, 5}}), knife());
    // The first point of a duplicate pair is the one kept: a y of 5e-8 would exceed the 1e-9
    // tolerance of this comparison.
    expectMoves(clean, plain);

    // A start flag on a dropped duplicate starts a run at the next point.
    glm::polygon split(std::vector<glm::dvec2>{{0, 0}, {5, 0}, {5, 0}, {5, 5}, {0, 5}});
    split.flags[2] = 1;
    const auto runs = BladeGenerator::buildSpindlePath(split, knife());
    int travels = 0;
    for (const Move& m : runs)
        travels += m.type == Travel ? 1 : 0;
    // The flag passes from the dropped point to (5, 5), giving the runs (0, 0)-(5, 0) and (5,
    // 5)-(0, 5) with one travel each. The blade offset is zero, so no corner could add a travel.
    EXPECT_EQ(travels, 2);
}

TEST(KnifeMoves, ClosedFlagAddsTheClosingSideOfASingleRun)
{
    glm::polygon open(std::vector<glm::dvec2>{{0, 0}, {10, 0}, {10, 10}});
    ASSERT_FALSE(open.closed);
    EXPECT_EQ(BladeGenerator::buildSpindlePath(open, knife()).back().x, 10.0);
    glm::polygon closed = open;
    closed.closed = true;
    const auto moves = BladeGenerator::buildSpindlePath(closed, knife());
    EXPECT_EQ(moves.back().type, Lift);
    EXPECT_EQ(moves.back().x, 0.0);
    EXPECT_EQ(moves.back().y, 0.0);

    // Split into two runs by a start flag: no closing side.
    closed.flags[2] = 1;
    const auto split = BladeGenerator::buildSpindlePath(closed, knife());
    EXPECT_EQ(split.back().x, 10.0);
    EXPECT_EQ(split.back().y, 10.0);
}

TEST(KnifeMoves, AngleOffsetAndStartFromPosition)
{
    BladeGenerator::SpindleParam p = knife();
    p.angleOffset = 200.0;
    const auto turned = BladeGenerator::buildSpindlePath(outline({{0, 0}, {10, 0}}), p);
    ASSERT_FALSE(turned.empty());
    EXPECT_NEAR(turned[0].angle, 20.0, 1e-9); // 180 + 200, reduced

    p = knife();
    p.startAngleFromPosition = true;
    const auto fromPosition = BladeGenerator::buildSpindlePath(outline({{1, 1}, {11, 1}}), p);
    ASSERT_EQ(fromPosition.size(), 4u);
    EXPECT_NEAR(fromPosition[0].angle, 135.0, 1e-9);
    // The cut along +x would normally use 180; here it keeps the 135 taken from the start point
    // (1, 1), and no rotate comes between.
    EXPECT_NEAR(fromPosition[2].angle, 135.0, 1e-9);

    const auto groups =
        BladeGenerator::buildSpindlePaths({{outline({{1, 1}}), outline({{2, 2}})}, {}}, knife());
    ASSERT_EQ(groups.size(), 2u);
    // Two single points give three moves each, joined in one list. The empty group keeps its place
    // in the result, so indexes still match the input.
    EXPECT_EQ(groups[0].size(), 6u);
    EXPECT_TRUE(groups[1].empty());
}

} // namespace
