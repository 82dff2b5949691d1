// The 2D ring helpers of the chamfer strategy.
#include "toolpath/engine/RingHelpers.h"
#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using P = glm::vec2;

void expectPoints(const PointList2f& got, const PointList2f& want, float tolerance = 1e-5f)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tolerance) << "point " << i;
    }
}

TEST(RingHelpers, CircleOffsetMovesPointsRadiallyOrRefusesNonCircles)
{
    // Four corners of a square lie on one circle: they move out radially.
    const PointList2f corners{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const float k = 1.0f / std::sqrt(2.0f);
    expectPoints(offsetCircle(corners, 1.0f), {{-k, -k}, {2 + k, -k}, {2 + k, 2 + k}, {-k, 2 + k}});
    // Closed by a fifth point, the repeated corner pulls the centre away.
    EXPECT_TRUE(offsetCircle({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 1.0f).empty());
    // A 2 x 1 rectangle with its side midpoints is no circle.
    EXPECT_TRUE(
        offsetCircle({{0, 0}, {1, 0}, {2, 0}, {2, 0.5f}, {2, 1}, {1, 1}, {0, 1}, {0, 0.5f}}, 1.0f)
            .empty());
    expectPoints(offsetCircle({{0, 0}, {1, 0}}, 1.0f), {{0, 0}, {1, 0}});
    // Points all in one place have no radius to move along.
    EXPECT_TRUE(offsetCircle({{3, 3}, {3, 3}, {3, 3}}, 1.0f).empty());
}

TEST(RingHelpers, PolylineOffsetToTheLeft)
{
    const float root2 = std::sqrt(2.0f);
    // A right-angle corner moves by d * sqrt(2) along the bisector.
    const PointList2f corner = offsetPolygon({{0, 0}, {10, 0}, {10, 10}}, 1.0f);
    expectPoints(corner, {{0, 1}, {9, 1}, {9, 10}});
    EXPECT_NEAR(glm::distance(corner[1], P(10, 0)), root2, 1e-5f);
    // A straight run moves by exactly d; a repeated point too.
    expectPoints(offsetPolygon({{0, 0}, {5, 0}, {10, 0}}, 1.0f), {{0, 1}, {5, 1}, {10, 1}});
    expectPoints(offsetPolygon({{0, 0}, {5, 0}, {5, 0}, {10, 0}}, 1.0f),
                 {{0, 1}, {5, 1}, {5, 1}, {10, 1}});
    // Turning straight back: along the incoming edge's normal.
    expectPoints(offsetPolygon({{0, 0}, {10, 0}, {0, 0}}, 1.0f), {{0, 1}, {10, 1}, {0, -1}});
    // A counter-clockwise ring moves inward for a positive distance.
    expectPoints(offsetPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, 1.0f),
                 {{0, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 0}});
    expectPoints(offsetPolygon({{1, 1}}, 1.0f), {{1, 1}});
    expectPoints(offsetPolygon({{1, 1}, {1, 1}}, 1.0f), {{1, 1}, {1, 1}});
}

TEST(RingHelpers, BoxTests)
{
    const P lo(0, 0), hi(2, 1);
    EXPECT_TRUE(isPointInAABB({0, 0}, lo, hi));
    EXPECT_TRUE(isPointInAABB({2, 1}, lo, hi));
    EXPECT_FALSE(isPointInAABB({2.001f, 1}, lo, hi));
    EXPECT_FALSE(isPointInAABB({std::numeric_limits<float>::quiet_NaN(), 0.5f}, lo, hi));
    EXPECT_FALSE(isAnyPointInAABB({}, lo, hi));
    EXPECT_FALSE(isAnyPointInAABB({{5, 5}, {-1, 0}}, lo, hi));
    EXPECT_TRUE(isAnyPointInAABB({{5, 5}, {1, 0.5f}}, lo, hi));
}

PointList2f polygonSegments(int sides, float radius)
{
    PointList2f segments;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * Math::kPi * i / sides;
        const double b = 2 * Math::kPi * (i + 1) / sides;
        segments.emplace_back(radius * std::cos(a), radius * std::sin(a));
        segments.emplace_back(radius * std::cos(b), radius * std::sin(b));
    }
    return segments;
}

TEST(RingHelpers, CircleTest)
{
    EXPECT_TRUE(IsCircle2DMesh(polygonSegments(720, 10.0f)));
    EXPECT_FALSE(IsCircle2DMesh(polygonSegments(6, 3.0f))); // sides of 3 units stray too far
    EXPECT_FALSE(IsCircle2DMesh({{0, 0}}));
    EXPECT_FALSE(IsCircle2DMesh({}));
}

TEST(RingHelpers, Resamplers)
{
    const PointList2f segments{{0, 0}, {1, 0}, {1, 0}, {1, 0.2f}, {9, 9}};
    // Pieces no shorter than the step; a short segment stays; the odd point goes.
    expectPoints(ToShortData(segments, 0.3), {{0, 0},
                                              {1 / 3.0f, 0},
                                              {1 / 3.0f, 0},
                                              {2 / 3.0f, 0},
                                              {2 / 3.0f, 0},
                                              {1, 0},
                                              {1, 0},
                                              {1, 0.2f}});
    expectPoints(ToShortData(segments, 5.0), {{0, 0}, {1, 0}, {1, 0}, {1, 0.2f}});
    EXPECT_TRUE(ToShortData({{0, 0}}, 0.3).empty());

    expectPoints(ToShortPoly({{0, 0}, {1, 0}, {1, 0}, {1, 0.2f}}, 0.3),
                 {{0, 0}, {1 / 3.0f, 0}, {2 / 3.0f, 0}, {1, 0}, {1, 0}, {1, 0.2f}});
    expectPoints(ToShortPoly({{0, 0}, {0.1f, 0}}, 0.3), {{0, 0}, {0.1f, 0}});
    expectPoints(ToShortPoly({{4, 4}}, 0.3), {{4, 4}});
    EXPECT_TRUE(ToShortPoly({}, 0.3).empty());

    for (const double step : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(ToShortData(segments, step), std::invalid_argument) << step;
        EXPECT_THROW(ToShortPoly(segments, step), std::invalid_argument) << step;
    }
    EXPECT_THROW(ToShortData({{0, 0}, {1000, 0}}, 1e-9), std::invalid_argument);
}

TEST(RingHelpers, CutLineTrimsBothEnds)
{
    const PointList2f corner{{0, 0}, {10, 0}, {10, 10}};
    expectPoints(cutLine(corner, 2.0), {{2, 0}, {10, 0}, {10, 8}});
    expectPoints(cutLine({{0, 0}, {10, 0}}, 2.0), {{2, 0}, {8, 0}});
    // A cut that ends on a vertex adds no point of its own.
    expectPoints(cutLine({{0, 0}, {4, 0}, {10, 0}, {10, 6}}, 4.0), {{4, 0}, {10, 0}, {10, 2}});
    EXPECT_TRUE(cutLine(corner, 10.0).empty()); // exactly twice the length
    EXPECT_TRUE(cutLine(corner, 12.0).empty());
    expectPoints(cutLine({{1, 1}}, 2.0), {{1, 1}});
    EXPECT_THROW(cutLine(corner, std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

} // namespace
