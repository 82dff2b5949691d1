// One input offset to many distances gives, distance by distance, what
// InflatePaths gives for each: the same points in the same order and the
// same errors, whatever the join, the ends, the orientation of the input
// or the order in which the distances come.
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Clipper2Lib;

namespace {

// Compares the bits and not the values, so 0.0 and -0.0 differ and a rounding change in the last
// place is seen. The order of paths and points counts too.
bool sameBits(const PathsD& a, const PathsD& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        // An empty path is skipped because its data pointer may be null, which memcmp must not be
        // given.
        if (!a[i].empty() && std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(PointD)))
            return false;
    }
    return true;
}

// Both senses start at (cx + r, cy). The closing point is not repeated, since the path is taken as
// closed.
PathD circle(double cx, double cy, double r, int n, bool clockwise)
{
    PathD path;
    for (int i = 0; i < n; ++i) {
        const double a = (clockwise ? -2.0 : 2.0) * Math::kPi * i / n;
        path.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return path;
}

struct Input
{
    std::string name;
    PathsD paths;
};

std::vector<Input> inputs()
{
    std::vector<Input> table;
    const PathD plate{{0, 0}, {80, 0}, {80, 50}, {0, 50}};
    table.push_back({"plate", {plate}});
    // The islands run clockwise against the counter-clockwise plate, which makes them holes: a
    // negative distance shrinks the plate and widens them.
    table.push_back({"plate with islands",
                     {plate, circle(20, 25, 6, 90, true), circle(55, 20, 4.5, 40, true)}});
    // Clockwise outside: the answers are reversed back to the input's sense.
    table.push_back({"reversed plate", {PathD(plate.rbegin(), plate.rend())}});
    // The fixed seed repeats the same stars from run to run. The expected paths are computed from
    // the same input, so no stored result depends on the numbers drawn.
    std::mt19937 random(1039);
    for (int seed = 0; seed < 6; ++seed) {
        PathD star;
        // Gives stars of 5, 8, 11, 14, 17 and 20 points. Vertices alternate between radius 30 and
        // an inner radius of 9 to 24, so convex and concave corners follow each other.
        const int points = 5 + seed * 3;
        const double inner = std::uniform_real_distribution<double>(0.3, 0.8)(random);
        for (int i = 0; i < 2 * points; ++i) {
            const double a = Math::kPi * i / points;
            const double r = (i % 2 ? inner : 1.0) * 30.0;
            star.emplace_back(40 + r * std::cos(a), 40 + r * std::sin(a));
        }
        table.push_back({"star " + std::to_string(seed), {star, circle(40, 40, 3, 25, true)}});
    }
    table.push_back({"open line", {{{0, 0}, {10, 3}, {20, -2}}}});
    table.push_back({"empty", {}});
    return table;
}

} // namespace

TEST(InflateSeries, EachDistanceAsInflatePathsGivesIt)
{
    // Signs and sizes are mixed on purpose, because a series that carried something over from one
    // distance to the next would show it here. -1.0 comes twice with other distances in between,
    // and -40 is more than half the plate's width of 50, so nothing of the plate remains.
    const std::vector<double> distances{-1.0,
                                        -2.5,
                                        0.0,
                                        3.0,
                                        -0.0001,
                                        -7.0,
                                        1e-7,
                                        -1.0,
                                        std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN(),
                                        -40.0};
    struct Kind
    {
        JoinType join;
        EndType end;
        int precision;
        double arcTolerance;
    };
    // The precision is a number of decimal places, so the last row, at -1, rounds to tens.
    const Kind kinds[] = {
        {JoinType::Round, EndType::Polygon, 4, 50.0}, // the pocket rings
        {JoinType::Round, EndType::Polygon, 2, 0.0},  // arc density by distance
        {JoinType::Miter, EndType::Polygon, 3, 0.0},  {JoinType::Square, EndType::Polygon, 3, 0.0},
        {JoinType::Bevel, EndType::Polygon, 3, 0.0},  {JoinType::Round, EndType::Round, 3, 0.0},
        {JoinType::Square, EndType::Butt, 2, 5.0},    {JoinType::Round, EndType::Joined, 3, 0.0},
        {JoinType::Round, EndType::Polygon, -1, 0.0},
    };
    for (const Input& input : inputs())
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(input.name + " join " + std::to_string(int(kind.join)) + " end " +
                         std::to_string(int(kind.end)) + " precision " +
                         std::to_string(kind.precision));
            // Built once outside the distance loop, so that all distances go through the same
            // object. One series for each distance would not test the reuse.
            InflateSeries series(input.paths, kind.join, kind.end, 2.0, kind.precision,
                                 kind.arcTolerance);
            for (const double d : distances) {
                const PathsD expected = InflatePaths(input.paths, d, kind.join, kind.end, 2.0,
                                                     kind.precision, kind.arcTolerance);
                EXPECT_TRUE(sameBits(series.Execute(d), expected)) << "distance " << d;
            }
        }
}

TEST(InflateSeries, ErrorsAsInflatePathsThrowsThem)
{
    // Clipper2 accepts at most 8 decimal places, and the constructor itself must refuse 9 before
    // any distance is asked.
    EXPECT_THROW(
        InflateSeries({{{0, 0}, {1, 0}, {1, 1}}}, JoinType::Round, EndType::Polygon, 2.0, 9),
        Clipper2Exception);

    // Beyond the grid's range: every distance but 0 throws, as often as asked.
    const PathsD far{{{0, 0}, {1e16, 0}, {1e16, 1e16}}};
    // At 4 decimals 1e16 scales to 1e20, beyond the 64-bit limit of about 9.2e18. Construction
    // still succeeds and the error waits for Execute.
    InflateSeries series(far, JoinType::Round, EndType::Polygon, 2.0, 4);
    // Distance 0 returns the input bit for bit, so the range error must not reach it.
    EXPECT_TRUE(sameBits(series.Execute(0.0), far));
    // The second attempt shows that a failed call does not leave the series in a state that then
    // returns a result.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(series.Execute(-1.0), Clipper2Exception);

    // A join the open offsetter refuses throws at every distance, not
    // only at the first.
    InflateSeries open({{{0, 0}, {5, 0}, {5, 5}}}, JoinType::Bevel, EndType::Butt, 2.0, 2);
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(open.Execute(1.0), std::invalid_argument);
}
