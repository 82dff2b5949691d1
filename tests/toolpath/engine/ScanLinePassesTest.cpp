// Scan-line sweeps, their crossing test and the unlinked passes.
#include "geometry/MathConstants.h"
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/ContourRings.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/ScanLines.h"
#include "toolpath/engine/SegmentHits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

using enginetest::Points;
using enginetest::square;
using testing::HasSubstr;

// A square with a notch from the top whose tip (5, 4) a line at y = 4 only
// touches.
glm::polygon notchedSquare()
{
    return glm::polygon(
        Points{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 4}, {4, 10}, {0, 10}, {0, 0}});
}

TEST(ScanLinePasses, SquareSweptAtZeroAndNinetyDegrees)
{
    const PathHelper helper;
    const std::vector<ScanLine> across = helper.genParallelLines(square(0, 0, 10), 0.0, 1.0);
    // y = 0 ... 9: the line along the bottom edge has the square beyond it,
    // the one along the top edge has not (the half-open crossing rule).
    ASSERT_EQ(across.size(), 10u);
    for (size_t i = 0; i < across.size(); ++i) {
        const double y = static_cast<double>(i);
        EXPECT_EQ(across[i], (Points{{0, y}, {10, y}})) << "line " << i;
    }

    // At 90 degrees the lines along the left and right edges meet the corners
    // through the rounding of the direction: each gives a full line or none.
    const std::vector<ScanLine> down = helper.genParallelLines(square(0, 0, 10), 90.0, 1.0);
    ASSERT_GE(down.size(), 9u);
    ASSERT_LE(down.size(), 11u);
    const double first = std::round(down[0][0].x);
    for (size_t i = 0; i < down.size(); ++i) {
        ASSERT_EQ(down[i].size(), 2u);
        EXPECT_NEAR(down[i][0].x, first + static_cast<double>(i), 1e-9);
        EXPECT_NEAR(down[i][0].y, 10.0, 1e-9); // the lines run along -Y
        EXPECT_NEAR(down[i][1].x, first + static_cast<double>(i), 1e-9);
        EXPECT_NEAR(down[i][1].y, 0.0, 1e-9);
    }
}

// A jagged star with islands of points lying exactly on sweep positions.
glm::polygon star(int tips, double inner, double outer)
{
    Points points;
    for (int i = 0; i < 2 * tips; ++i) {
        const double a = Math::kPi * i / tips;
        const double r = i % 2 == 0 ? outer : inner + 0.37 * (i % 5);
        points.emplace_back(std::round(r * std::cos(a) * 4) / 4,
                            std::round(r * std::sin(a) * 4) / 4);
    }
    points.push_back(points.front());
    return glm::polygon(points);
}

// Every edge of a closed outline against the line {dot(x, across) = level}
// by the half-open rule, sorted from `start`: what the sweep must find.
ScanLine halfOpenCrossings(const glm::polygon& region, const glm::dvec2& start,
                           const glm::dvec2& across, double level)
{
    std::vector<std::pair<double, glm::dvec2>> hits;
    for (size_t k = 0; k + 1 < region.points.size(); ++k) {
        const glm::dvec2 p = region.points[k];
        const glm::dvec2 q = region.points[k + 1];
        const double sp = glm::dot(p, across) - level;
        const double sq = glm::dot(q, across) - level;
        if ((sp > 0.0) != (sq > 0.0)) {
            const glm::dvec2 x = sq == 0.0 ? q : p + (sp / (sp - sq)) * (q - p);
            hits.emplace_back(glm::length(x - start), x);
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ScanLine line;
    for (const auto& hit : hits)
        line.push_back(hit.second);
    return line;
}

TEST(ScanLinePasses, SweepMatchesTheSegmentTestOnEveryLine)
{
    // The sweep tests each line only against the edges near it; its lines
    // must be exactly those of testing every edge at the same positions.
    const PathHelper helper;
    const glm::polygon region = star(60, 20.0, 45.0);
    for (const double angle : {0.0, 30.0, 90.0, 137.5}) {
        const double theta = angle / 180.0 * Math::kPi;
        const glm::dvec2 along(std::cos(theta), -std::sin(theta));
        const glm::dvec2 across(std::sin(theta), std::cos(theta));
        std::vector<ScanLine> expected;
        std::vector<std::vector<int>> expectedEdges;
        for (float f = -5000.0f; f < 5000.0f;
             f = static_cast<float>(static_cast<double>(f) + 0.25)) {
            const glm::dvec2 c = static_cast<double>(f) * across;
            ScanLine hits = OffsetEngine::joinStretches(
                halfOpenCrossings(region, c - 5000.0 * along, across, f));
            if (hits.size() >= 2)
                expected.push_back(hits);
            // Every edge against the line, thinned as the relief sweep thins.
            std::vector<OffsetEngine::SegmentHit> raw;
            OffsetEngine::collectHits(region, OffsetEngine::outlineEdges(region),
                                      c - 5000.0 * along, c + 5000.0 * along, raw);
            std::vector<int> edges;
            for (const auto& hit : OffsetEngine::sortAndThinTouches(region, raw, across))
                edges.push_back(hit.edge);
            if (!edges.empty())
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

    // A line that touches the notch's tip counts the tip twice: the two
    // stretches that meet there become one.
    const std::vector<ScanLine> notched = helper.genParallelLines(notchedSquare(), 0.0, 1.0);
    ASSERT_EQ(notched.size(), 10u);
    EXPECT_EQ(notched[4], (Points{{0, 4}, {10, 4}}));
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

// Distance from p to the segment a-b.
double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 d = b - a;
    const double length2 = glm::dot(d, d);
    const double t = length2 > 0.0 ? std::clamp(glm::dot(p - a, d) / length2, 0.0, 1.0) : 0.0;
    return glm::distance(p, a + t * d);
}

TEST(ScanVertexTouch, EveryPointOfTheRegionLiesWithinTheToolOfAPass)
{
    // Vertices on the sweep positions of every spacing below: the diamond's
    // side corners and the star's notches lie on scan lines, the tips just
    // beyond one, so no tip is left further than a spacing from a line. The
    // lines through the diamond's corners cross the outline there; those
    // through the star's top notch (0, 2) and bottom notch (0, -2) only
    // touch it.
    struct Region
    {
        std::string name;
        Points ring; // closed by its first point
    };
    const std::vector<Region> regions = {
        {"diamond", {{0, -8.01}, {8, 0}, {0, 8.01}, {-8, 0}, {0, -8.01}}},
        {"star",
         {{2, 0},
          {8, 8.01},
          {0, 2},
          {-8, 8.01},
          {-2, 0},
          {-8, -8.01},
          {0, -2},
          {8, -8.01},
          {2, 0}}},
    };
    const enginetest::WorkingHeight height(-1.0);
    const PathHelper helper;
    for (const Region& region : regions) {
        const glm::polygon outline(region.ring);
        const MeshContours::Ring2 ring(region.ring.begin(), region.ring.end() - 1);
        for (const double spacing : {0.5, 1.0, 2.0}) {
            // A tool whose radius is three quarters of the spacing reaches
            // every point between two passes of a full set of stretches.
            const double toolRadius = 0.75 * spacing;
            const std::vector<PathVertex> passes =
                helper.linesToPathVertex(0, helper.genParallelLines(outline, 0.0, spacing));
            std::vector<std::pair<glm::dvec2, glm::dvec2>> cuts;
            for (size_t i = 1; i < passes.size(); ++i)
                if (passes[i].moveKind == PathVertex::kCut)
                    cuts.emplace_back(glm::dvec2(passes[i - 1].x, passes[i - 1].y),
                                      glm::dvec2(passes[i].x, passes[i].y));
            // Every stretch runs inside the region.
            for (const auto& [a, b] : cuts)
                EXPECT_TRUE(MeshContours::containsOrTouches(ring, 0.5 * (a + b)))
                    << region.name << " spacing " << spacing << ": a pass at y " << a.y
                    << " leaves the region";
            int uncovered = 0;
            std::string first;
            for (double x = -8.0; x <= 8.0; x += 0.05) {
                for (double y = -8.0; y <= 8.0; y += 0.05) {
                    const glm::dvec2 p(x, y);
                    if (!MeshContours::containsOrTouches(ring, p))
                        continue;
                    double nearest = std::numeric_limits<double>::infinity();
                    for (const auto& [a, b] : cuts)
                        nearest = std::min(nearest, segmentDistance(p, a, b));
                    if (nearest > toolRadius && uncovered++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
            EXPECT_EQ(uncovered, 0)
                << region.name << " spacing " << spacing << ": first uncut point " << first;
        }
    }
}

} // namespace
