// One polygon to the passes of a layer: contours, fitted pocket rings and
// scan lines, with the offsets they rest on.
#include "toolpath/engine/PolygonPasses.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/PathHelper.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using enginetest::Points;
using enginetest::square;
using enginetest::WorkingHeight;

glm::polygon circle(glm::dvec2 c, double r, int n)
{
    Points points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * Math::kPi * i / n;
        points.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return glm::polygon(points);
}

// Contour passes, split where a rapid follows a non-rapid vertex.
std::vector<std::vector<PathVertex>> splitPasses(const std::vector<PathVertex>& vertices)
{
    std::vector<std::vector<PathVertex>> passes;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (passes.empty() || (vertices[i].moveKind == PathVertex::kRapid &&
                               vertices[i - 1].moveKind != PathVertex::kRapid))
            passes.emplace_back();
        passes.back().push_back(vertices[i]);
    }
    return passes;
}

// Fitted ring passes, each opened by two rapids (above the start, then down
// to it) before its first cut.
std::vector<std::vector<PathVertex>> splitRingPasses(const std::vector<PathVertex>& v)
{
    std::vector<std::vector<PathVertex>> passes;
    for (size_t i = 0; i < v.size(); ++i) {
        const bool opens = i + 2 < v.size() && v[i].moveKind == PathVertex::kRapid &&
                           v[i + 1].moveKind == PathVertex::kRapid &&
                           v[i + 2].moveKind == PathVertex::kCut;
        if (passes.empty() || opens)
            passes.emplace_back();
        passes.back().push_back(v[i]);
    }
    return passes;
}

glm::dvec2 extent(const std::vector<PathVertex>& pass)
{
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const PathVertex& v : pass) {
        if (v.moveKind != PathVertex::kCut)
            continue;
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x1 - x0, y1 - y0};
}

TEST(PolygonPasses, PocketRingsOfASquareShrinkByTheStep)
{
    const WorkingHeight height(-2.0);
    PathHelper helper;
    const std::vector<PathVertex> result =
        helper.genPathVertexFromPolygon(square(0, 0, 9), 2, 0.0, -1.0, -1.0);
    const auto passes = splitRingPasses(result);
    ASSERT_EQ(passes.size(), 4u);
    const double sides[] = {7, 5, 3, 1};
    for (size_t i = 0; i < 4; ++i) {
        const glm::dvec2 size = extent(passes[i]);
        EXPECT_NEAR(size.x, sides[i], 1e-6) << i;
        EXPECT_NEAR(size.y, sides[i], 1e-6) << i;
        EXPECT_EQ(passes[i][0].z, PathContant::safe_height);
        EXPECT_EQ(passes[i][1].z, -2.0);
        for (size_t k = 2; k < passes[i].size(); ++k) {
            if (passes[i][k].moveKind == PathVertex::kCut) {
                EXPECT_EQ(passes[i][k].z, -2.0);
            }
        }
    }
    EXPECT_EQ(helper.vertices.size(), result.size());
    EXPECT_FALSE(helper.gcodeLines.empty());

    // The rings themselves: sides 7, 5, 3, 1; the fifth step leaves nothing.
    const std::vector<glm::polygon> rings = helper.offsetPolygon(square(0, 0, 9), -1, -1, 1000);
    ASSERT_EQ(rings.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(rings[i].bounds.max.x - rings[i].bounds.min.x, sides[i], 1e-4);
}

TEST(PolygonPasses, PocketRingsDoNotDependOnTheThreadCount)
{
    const WorkingHeight height(-1.0);
    // A plate with rounded corners: its rings hold arcs and lines.
    std::vector<glm::polygon> outward =
        OffsetEngine::offsetRegionRings({square(0, 0, 40)}, 0.0, 5.0, 1);
    ASSERT_EQ(outward.size(), 1u);
    const int saved = omp_get_max_threads();
    omp_set_num_threads(1);
    PathHelper one;
    one.genPathVertexFromPolygon(outward[0], 2, 0.0, 0.7, 0.5);
    omp_set_num_threads(8);
    PathHelper eight;
    eight.genPathVertexFromPolygon(outward[0], 2, 0.0, 0.7, 0.5);
    omp_set_num_threads(saved);
    ASSERT_GT(splitRingPasses(one.vertices).size(), 30u);
    ASSERT_EQ(one.vertices.size(), eight.vertices.size());
    for (size_t i = 0; i < one.vertices.size(); ++i) {
        EXPECT_EQ(one.vertices[i].x, eight.vertices[i].x) << i;
        EXPECT_EQ(one.vertices[i].y, eight.vertices[i].y) << i;
        EXPECT_EQ(one.vertices[i].moveKind, eight.vertices[i].moveKind) << i;
    }
    EXPECT_EQ(one.gcodeLines, eight.gcodeLines);
}

TEST(PolygonPasses, RoundedOffsetsLieOnTheirArcsAndFitAsArcs)
{
    // A 10 x 10 square grown by 1: a 12 x 12 box with quarter circles of
    // radius 1 at the corners, chords within 0.005 of them.
    const std::vector<glm::polygon> grown =
        OffsetEngine::offsetRegionRings({square(0, 0, 10)}, 0.0, 1.0, 1);
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_NEAR(grown[0].bounds.min.x, -1.0, 1e-4);
    EXPECT_NEAR(grown[0].bounds.max.y, 11.0, 1e-4);
    const Points& p = grown[0].points;
    const Points corners{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    auto distanceToSquare = [&](glm::dvec2 q) {
        const double dx = std::max({0.0, -q.x, q.x - 10.0});
        const double dy = std::max({0.0, -q.y, q.y - 10.0});
        return std::hypot(dx, dy);
    };
    int onArcs = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::dvec2 a = p[i];
        const glm::dvec2 b = p[(i + 1) % p.size()];
        EXPECT_NEAR(distanceToSquare(a), 1.0, 2e-4);
        const double mid = distanceToSquare((a + b) * 0.5);
        EXPECT_GE(mid, 1.0 - 0.005 - 2e-4);
        EXPECT_LE(mid, 1.0 + 2e-4);
        for (const glm::dvec2& c : corners)
            if (std::abs(glm::distance(a, c) - 1.0) < 2e-4)
                ++onArcs;
    }
    EXPECT_GT(onArcs, 8);

    // Pocket rings of a disc are circles: the fitter finds one arc in each
    // and writes it as one G2/G3 line.
    const WorkingHeight height(-1.0);
    PathHelper helper;
    const std::vector<glm::polygon> rings =
        helper.offsetPolygon(circle({0, 0}, 10.0, 720), -2.0, -1.0, 1000);
    ASSERT_EQ(rings.size(), 5u);
    for (const glm::polygon& ring : rings) {
        Points points = ring.points;
        const auto [lines, pass] = helper.fitClosedPolygonArcs(points);
        EXPECT_EQ(points.back(), points.front()); // closed in place
        const std::vector<gcode::LineMotionReader::Motion> motions =
            brenwick::test::programLineMotions(lines);
        const auto arcLines =
            std::count(motions.begin(), motions.end(), gcode::LineMotionReader::Motion::Arc);
        EXPECT_EQ(arcLines, 1);
        EXPECT_EQ(pass.front().z, PathContant::safe_height);
    }
}

TEST(PolygonPasses, ContoursOfAPolygon)
{
    const WorkingHeight height(-1.5);
    const Points triangle{{0, 0}, {4, 0}, {0, 3}};
    for (bool repeated : {false, true}) {
        Points points = triangle;
        if (repeated)
            points.push_back(points.front());
        PathHelper helper;
        const std::vector<PathVertex> pass =
            helper.genPathVertexFromPolygon(glm::polygon(points), 3, 0.0, 0.0, 0.0);
        ASSERT_EQ(pass.size(), 4u) << repeated;
        const int32_t kinds[] = {PathVertex::kRapid, PathVertex::kCut, PathVertex::kCut,
                                 PathVertex::kCut};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(pass[i].moveKind, kinds[i]);
            EXPECT_EQ(pass[i].z, -1.5);
            EXPECT_EQ(glm::dvec2(pass[i].x, pass[i].y), triangle[i % 3]);
        }
        // The contour's G-code: down, three cuts, the lift.
        EXPECT_EQ(helper.gcodeLines.size(), 6u);
    }

    PathHelper helper;
    EXPECT_THROW(
        {
            try {
                helper.genPathVertexFromPolygon(glm::polygon(), 3, 0.0, 0.0, 0.0);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "no valid points");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_TRUE(helper.vertices.empty());

    // An inward offset beyond half the width leaves nothing.
    EXPECT_TRUE(helper.genPathVertexFromPolygon(square(0, 0, 4), 3, 0.0, 0.0, -2.5).empty());

    // A dumbbell split by the offset: two rings, each opened by a rapid and
    // closed on its own first point.
    const glm::polygon dumbbell(Points{{0, 0},
                                       {10, 0},
                                       {10, 4.5},
                                       {20, 4.5},
                                       {20, 0},
                                       {30, 0},
                                       {30, 10},
                                       {20, 10},
                                       {20, 5.5},
                                       {10, 5.5},
                                       {10, 10},
                                       {0, 10},
                                       {0, 0}});
    const auto rings = splitPasses(helper.genPathVertexFromPolygon(dumbbell, 3, 0.0, 0.0, -1.0));
    ASSERT_EQ(rings.size(), 2u);
    for (const auto& ring : rings) {
        EXPECT_EQ(ring.front().moveKind, PathVertex::kRapid);
        EXPECT_EQ(ring.back().x, ring.front().x);
        EXPECT_EQ(ring.back().y, ring.front().y);
    }
}

TEST(PolygonPasses, ScanLinesThenTheOutline)
{
    const WorkingHeight height(-1.0);
    PathHelper helper;
    EXPECT_TRUE(helper.genPathVertexFromPolygon(glm::polygon(), 0, 0.0, 1.0, 0.0).empty());
    EXPECT_TRUE(helper.genPathVertexFromPolygon(glm::polygon(), 1, 0.0, 1.0, 0.0).empty());
    EXPECT_TRUE(helper.vertices.empty());

    const std::vector<PathVertex> zigzag =
        helper.genPathVertexFromPolygon(square(0, 0, 10), 1, 0.0, 1.0, 0.0);
    ASSERT_GT(zigzag.size(), 5u);
    // The outline closes the list: the square's five points, the first a rapid.
    const std::vector<PathVertex> tail(zigzag.end() - 5, zigzag.end());
    EXPECT_EQ(tail[0].moveKind, PathVertex::kRapid);
    EXPECT_EQ(glm::dvec2(tail[4].x, tail[4].y), glm::dvec2(0, 0));
    EXPECT_TRUE(helper.gcodeLines.empty()); // scan lines write no G-code here

    // A region narrower than the spacing gets no scan line and no outline.
    EXPECT_TRUE(helper.genPathVertexFromPolygon(square(0, 0.2, 0.3), 0, 0.0, 5.0, 0.0).empty());
    // A spacing that never ends the sweep is refused.
    EXPECT_THROW(helper.genPathVertexFromPolygon(square(0, 0, 10), 0, 0.0, 0.0, 0.0),
                 std::invalid_argument);
}

} // namespace
