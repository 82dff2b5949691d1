// Scan-line sweeps, their crossing test and the unlinked passes.
#include "EngineTestSupport.h"
#include "PathHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using enginetest::Points;
using enginetest::square;
using testing::HasSubstr;

// A square with a notch from the top whose tip (5, 4) a line at y = 4 only
// touches: three crossings on that line.
glm::polygon notchedSquare()
{
    return glm::polygon(
        Points{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 4}, {4, 10}, {0, 10}, {0, 0}});
}

TEST(ScanLinePasses, SquareSweptAtZeroAndNinetyDegrees)
{
    const PathHelper helper;
    const std::vector<ScanLine> across = helper.genParallelLines(square(0, 0, 10), 0.0, 1.0);
    ASSERT_EQ(across.size(), 11u); // y = 0 ... 10, the lines along the edges included
    for (size_t i = 0; i < across.size(); ++i) {
        const double y = static_cast<double>(i);
        EXPECT_EQ(across[i], (Points{{0, y}, {10, y}})) << "line " << i;
    }

    const std::vector<ScanLine> down = helper.genParallelLines(square(0, 0, 10), 90.0, 1.0);
    ASSERT_EQ(down.size(), 11u);
    for (size_t i = 0; i < down.size(); ++i) {
        ASSERT_EQ(down[i].size(), 2u);
        EXPECT_NEAR(down[i][0].x, static_cast<double>(i), 1e-9);
        EXPECT_NEAR(down[i][0].y, 10.0, 1e-9); // the lines run along -Y
        EXPECT_NEAR(down[i][1].x, static_cast<double>(i), 1e-9);
        EXPECT_NEAR(down[i][1].y, 0.0, 1e-9);
    }
}

// A jagged star with islands of points lying exactly on sweep positions.
glm::polygon star(int tips, double inner, double outer)
{
    Points points;
    for (int i = 0; i < 2 * tips; ++i) {
        const double a = M_PI * i / tips;
        const double r = i % 2 == 0 ? outer : inner + 0.37 * (i % 5);
        points.emplace_back(std::round(r * std::cos(a) * 4) / 4,
                            std::round(r * std::sin(a) * 4) / 4);
    }
    points.push_back(points.front());
    return glm::polygon(points);
}

TEST(ScanLinePasses, SweepMatchesTheSegmentTestOnEveryLine)
{
    // The sweep tests each line only against the edges near it; its lines
    // must be exactly those of testing every edge at the same positions.
    const PathHelper helper;
    const glm::polygon region = star(60, 20.0, 45.0);
    for (const double angle : {0.0, 30.0, 90.0, 137.5}) {
        const double theta = angle / 180.0 * M_PI;
        const glm::dvec2 along(std::cos(theta), -std::sin(theta));
        const glm::dvec2 across(std::sin(theta), std::cos(theta));
        std::vector<ScanLine> expected;
        std::vector<std::vector<int>> expectedEdges;
        for (float f = -5000.0f; f < 5000.0f;
             f = static_cast<float>(static_cast<double>(f) + 0.25)) {
            const glm::dvec2 c = static_cast<double>(f) * across;
            ScanLine hits;
            PathHelper::getSegmentPolygonIntersections(region, c.x - 5000 * along.x,
                                                       c.y - 5000 * along.y, c.x + 5000 * along.x,
                                                       c.y + 5000 * along.y, &hits);
            if (hits.size() >= 2)
                expected.push_back(hits);
            std::vector<int> edges;
            PathHelper::getSegmentPolygonIntersectionsWithEdges(region, c - 5000.0 * along,
                                                                c + 5000.0 * along, hits, edges);
            if (!hits.empty())
                expectedEdges.push_back(edges);
        }
        EXPECT_EQ(helper.genParallelLines(region, angle, 0.25), expected) << angle;
        std::vector<std::vector<int>> edges;
        helper.genParallelLinesWithEdges(region, edges, angle, 0.25);
        EXPECT_EQ(edges, expectedEdges) << angle;
        EXPECT_GT(expected.size(), 300u);
    }
}

TEST(ScanLinePasses, AnOutlineWithoutItsClosingPointGivesNoLines)
{
    const PathHelper helper;
    EXPECT_TRUE(helper.genParallelLines(square(0, 0, 10, false), 0.0, 1.0).empty());
}

TEST(ScanLinePasses, LinesSitWhereSinglePrecisionAdditionPutsThem)
{
    // The running position is a float: with spacing 0.3 the second line lies
    // at the float reached from -5000, not at -4999.7.
    float expected = -5000.0f;
    expected = static_cast<float>(static_cast<double>(expected) + 0.3);
    const PathHelper helper;
    const glm::polygon nearBottom(
        Points{{0, -4999.9}, {10, -4999.9}, {10, -4999.5}, {0, -4999.5}, {0, -4999.9}});
    const std::vector<ScanLine> lines = helper.genParallelLines(nearBottom, 0.0, 0.3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][0].y, static_cast<double>(expected));
    EXPECT_NE(lines[0][0].y, -4999.7);

    // The last line lies below 5000; none is made at 5000 itself.
    const glm::polygon nearTop(Points{{0, 4998}, {10, 4998}, {10, 5000}, {0, 5000}, {0, 4998}});
    const std::vector<ScanLine> top = helper.genParallelLines(nearTop, 0.0, 1.0);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top.back()[0].y, 4999.0);
}

TEST(ScanLinePasses, SpacingsThatNeverEndAndRegionsBeyondTheSweepAreRefused)
{
    const PathHelper helper;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double spacing : {0.0, -1.0, 0.000244140625, 0.0001, nan, inf}) {
        std::vector<std::vector<int>> edges;
        EXPECT_THROW(helper.genParallelLines(square(0, 0, 10), 0.0, spacing), std::invalid_argument)
            << spacing;
        EXPECT_THROW(helper.genParallelLinesWithEdges(square(0, 0, 10), edges, 0.0, spacing),
                     std::invalid_argument)
            << spacing;
    }
    struct Region
    {
        glm::polygon polygon;
        double angle;
    };
    const std::vector<Region> beyond = {
        {square(4990, 0, 20), 0.0},
        {square(0, -5001, 10), 0.0},
        {square(3600, 3600, 10), 45.0}, // inside at 0 degrees, beyond across 45-degree lines
        {glm::polygon(Points{{0, 0}, {nan, 1}, {1, 1}, {0, 0}}), 0.0},
    };
    for (const Region& r : beyond) {
        try {
            helper.genParallelLines(r.polygon, r.angle, 1.0);
            ADD_FAILURE() << "a region beyond the sweep was swept";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr("5000"));
        }
    }
    EXPECT_NO_THROW(helper.genParallelLines(square(3600, 3600, 10), 0.0, 1.0));
}

TEST(ScanLinePasses, LinesBecomeOneWayOrZigzagPasses)
{
    const enginetest::WorkingHeight height(-2.0);
    const PathHelper helper;
    const glm::dvec2 a0(0, 0), a1(1, 0), b0(0, 1), b1(1, 1), c0(0, 2), c1(1, 2), c2(2, 2);
    const std::vector<ScanLine> lines{{a0, a1}, {b0, b1}, {c0, c1, c2}};
    auto expect = [](const std::vector<PathVertex>& got,
                     const std::vector<std::pair<glm::dvec2, int32_t>>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(glm::dvec2(got[i].x, got[i].y), want[i].first) << i;
            EXPECT_EQ(got[i].moveKind, want[i].second) << i;
            EXPECT_EQ(got[i].z, -2.0);
        }
    };
    expect(helper.linesToPathVertex(0, lines), {{a0, PathVertex::kRapid},
                                                {a1, PathVertex::kCut},
                                                {b0, PathVertex::kRapid},
                                                {b1, PathVertex::kCut},
                                                {c0, PathVertex::kRapid},
                                                {c1, PathVertex::kCut},
                                                {c2, PathVertex::kRapid}});
    expect(helper.linesToPathVertex(1, lines), {{a0, PathVertex::kRapid},
                                                {a1, PathVertex::kCut},
                                                {b1, PathVertex::kRapid},
                                                {b0, PathVertex::kCut},
                                                {c0, PathVertex::kRapid},
                                                {c1, PathVertex::kCut},
                                                {c2, PathVertex::kRapid}});
    const std::vector<ScanLine> odd{{a0, a1}, {c0, c1, c2}};
    expect(helper.linesToPathVertex(1, odd), {{a0, PathVertex::kRapid},
                                              {a1, PathVertex::kCut},
                                              {c2, PathVertex::kRapid},
                                              {c1, PathVertex::kCut},
                                              {c0, PathVertex::kRapid}});
    EXPECT_TRUE(helper.linesToPathVertex(7, lines).empty());

    // A line that touches the notch's tip has three crossings.
    const std::vector<ScanLine> notched = helper.genParallelLines(notchedSquare(), 0.0, 1.0);
    ASSERT_EQ(notched.size(), 11u);
    EXPECT_EQ(notched[4], (Points{{0, 4}, {5, 4}, {10, 4}}));
}

TEST(ScanLinePasses, SegmentCrossingsOfAnOutline)
{
    const glm::polygon closed = square(0, 0, 10);
    std::vector<glm::dvec2> hits{{99, 99}};
    // Crossings in order of their distance; the list is emptied first.
    EXPECT_TRUE(PathHelper::getSegmentPolygonIntersections(closed, -1, 5, 11, 5, &hits));
    EXPECT_EQ(hits, (Points{{0, 5}, {10, 5}}));
    // A segment starting on an edge lists only the other crossing, yet hits.
    EXPECT_TRUE(PathHelper::getSegmentPolygonIntersections(closed, 0, 5, 11, 5, &hits));
    EXPECT_EQ(hits, (Points{{10, 5}}));
    // Through a corner: the two edges meeting there give one crossing.
    EXPECT_TRUE(PathHelper::getSegmentPolygonIntersections(closed, -1, -1, 11, 11, &hits));
    EXPECT_EQ(hits.size(), 2u);
    // The gap of an outline without its closing point is no edge.
    EXPECT_FALSE(
        PathHelper::getSegmentPolygonIntersections(square(0, 0, 10, false), -1, 5, 5, 5, &hits));
    EXPECT_TRUE(hits.empty());
    // No points, no edges.
    EXPECT_FALSE(PathHelper::getSegmentPolygonIntersections(glm::polygon(), 0, 0, 1, 1, &hits));
    EXPECT_FALSE(PathHelper::getSegmentPolygonIntersections(glm::polygon(Points{{0, 0}}), -1, 0, 1,
                                                            0, nullptr));

    // The jump from one run's end to the next run's start is no edge.
    glm::polygon runs;
    PathHelper::appendPolyline(runs, glm::polygon(Points{{0, 0}, {1, 0}}), false);
    PathHelper::appendPolyline(runs, glm::polygon(Points{{1, 5}, {0, 5}}), false);
    EXPECT_FALSE(PathHelper::getSegmentPolygonIntersections(runs, 0, 2, 2, 2, &hits));
    EXPECT_TRUE(PathHelper::getSegmentPolygonIntersections(runs, 0.5, -1, 0.5, 6, &hits));
    EXPECT_EQ(hits, (Points{{0.5, 0}, {0.5, 5}}));
}

} // namespace
