// Sampling of ellipses, bulged polylines and B-splines.

#include "import/dxf/DxfCurves.h"
#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace dxfwrap;

float distance(const glm::vec2& a, const glm::vec2& b)
{
    return glm::length(a - b);
}

TEST(DxfCurves, EllipsesAreSampledByWholeDegreesEndingAtTheEndParameter)
{
    const std::vector<glm::vec2> full = sampleEllipse({0, 0}, {2, 0}, 0.5, 0.0, 6.2831855, false);
    ASSERT_EQ(full.size(), 362u);
    EXPECT_LT(distance(full.front(), {2, 0}), 1e-6f);
    EXPECT_LT(distance(full[360], {2, 0}), 1e-5f);
    EXPECT_LT(distance(full[361], {2, 0}), 1e-5f);
    EXPECT_LT(distance(full[90], {0, 1}), 1e-6f);

    // 0.3 rad, then 18 .. 57 degrees, then 1 rad.
    const std::vector<glm::vec2> arc = sampleEllipse({0, 0}, {1, 0}, 1.0, 0.3, 1.0, false);
    ASSERT_EQ(arc.size(), 42u);
    EXPECT_LT(distance(arc[1], {float(std::cos(18 * Math::kPi / 180)),
                                float(std::sin(18 * Math::kPi / 180))}),
              1e-6f);
    EXPECT_LT(distance(arc.back(), {float(std::cos(1.0)), float(std::sin(1.0))}), 1e-6f);

    // Mirrored: sampled from 3 pi / 2 to 2 pi.
    const std::vector<glm::vec2> mirrored =
        sampleEllipse({0, 0}, {1, 0}, 1.0, 0.0, Math::kPi / 2, true);
    EXPECT_LT(distance(mirrored.front(), {0, -1}), 1e-6f);
    EXPECT_LT(distance(mirrored.back(), {1, 0}), 1e-5f);

    // A sweep of many turns is held to one; a NaN parameter draws nothing.
    EXPECT_LE(sampleEllipse({0, 0}, {1, 0}, 1.0, 0.0, 1e9, false).size(), 362u);
    EXPECT_TRUE(sampleEllipse({0, 0}, {1, 0}, 1.0, std::nan(""), 1.0, false).empty());
}

TEST(DxfCurves, BulgesBecomeArcsWithinTheChordError)
{
    const std::vector<glm::vec2> half = flattenBulgePolyline({{0, 0, 1}, {2, 0, 0}}, false);
    ASSERT_EQ(half.size(), 37u);
    EXPECT_LT(distance(half.front(), {0, 0}), 1e-6f);
    EXPECT_LT(distance(half[18], {1, -1}), 1e-6f);
    EXPECT_LT(distance(half.back(), {2, 0}), 1e-6f);

    const std::vector<glm::vec2> square =
        flattenBulgePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    EXPECT_EQ(square, (std::vector<glm::vec2>{
                          {0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 0}}));
    // A clockwise bulge runs the other way round the same centre.
    const std::vector<glm::vec2> clockwise = flattenBulgePolyline({{0, 0, -1}, {2, 0, 0}}, false);
    ASSERT_EQ(clockwise.size(), 37u);
    EXPECT_LT(distance(clockwise[18], {1, 1}), 1e-6f);
}

TEST(DxfCurves, SplinesAreSampledFiftyStepsASpanHalvedWhereAChordStrays)
{
    const std::vector<glm::dvec2> controls{{0, 0}, {1, 2}, {3, 2}, {4, 0}};
    const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
    const std::vector<glm::vec2> cubic = sampleSpline(controls, knots, 3);
    // The fifty steps, and the bends at the ends halved once more.
    ASSERT_GT(cubic.size(), 98u);
    ASSERT_LT(cubic.size(), 120u);
    EXPECT_EQ(cubic.front(), glm::vec2(0, 0));
    EXPECT_EQ(cubic.back(), glm::vec2(4, 0));
    EXPECT_EQ(cubic[1], cubic[2]);
    // Every chord's middle lies within about the chord error of the curve
    // (measured upright, a little more than across): the curve's y over x
    // is found by halving its monotone x(u).
    const auto curveY = [&](double x) {
        double low = 0.0, high = 1.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = (low + high) / 2.0;
            (evaluateBSpline(controls, knots, 3, 3, mid).x < x ? low : high) = mid;
        }
        return evaluateBSpline(controls, knots, 3, 3, low).y;
    };
    for (std::size_t i = 0; i + 1 < cubic.size(); i += 2) {
        const glm::vec2 mid = (cubic[i] + cubic[i + 1]) / 2.0f;
        EXPECT_LT(std::abs(curveY(mid.x) - mid.y), 1.5e-3) << i;
    }
    // The middle of a symmetric cubic lies at (2, 1.5).
    const glm::dvec2 mid = evaluateBSpline(controls, {0, 0, 0, 0, 1, 1, 1, 1}, 3, 3, 0.5);
    EXPECT_NEAR(mid.x, 2.0, 1e-12);
    EXPECT_NEAR(mid.y, 1.5, 1e-12);

    EXPECT_TRUE(sampleSpline(controls, {1, 1, 1, 1, 1, 1, 1, 1}, 3).empty());
    EXPECT_TRUE(sampleSpline(controls, {0, 0, 0, 1, 1}, 3).empty()); // too few knots
    EXPECT_TRUE(sampleSpline(controls, {0, 0, 0, 0, 1, 1, 1, 1}, -1).empty());
}

// A quarter circle as a rational quadratic: its weights make it round.
TEST(DxfCurves, RationalSplinesFollowTheirWeights)
{
    const std::vector<glm::dvec2> controls{{1, 0}, {1, 1}, {0, 1}};
    const std::vector<double> knots{0, 0, 0, 1, 1, 1};
    const std::vector<glm::vec2> quarter = sampleSpline(controls, knots, 2, {1, std::sqrt(0.5), 1});
    ASSERT_FALSE(quarter.empty());
    for (const glm::vec2& p : quarter)
        EXPECT_NEAR(glm::length(p), 1.0f, 1e-5f);
    // Even weights are no weights; a weight of 0 draws nothing.
    EXPECT_EQ(sampleSpline(controls, knots, 2, {2, 2, 2}), sampleSpline(controls, knots, 2));
    EXPECT_TRUE(sampleSpline(controls, knots, 2, {1, 0, 1}).empty());
}

// A large ellipse splits its degrees so that its chords keep the arcs'
// chord error; a small one keeps the whole degrees.
TEST(DxfCurves, LargeEllipsesKeepTheChordError)
{
    const double a = 300.0, b = 120.0;
    const std::vector<glm::vec2> large =
        sampleEllipse({0, 0}, {float(a), 0}, b / a, 0.0, 2.0 * Math::kPi, false);
    EXPECT_GT(large.size(), 362u);
    for (std::size_t i = 0; i + 1 < large.size(); ++i) {
        const glm::dvec2 mid = (glm::dvec2(large[i]) + glm::dvec2(large[i + 1])) / 2.0;
        // Inside the ellipse by no more than about the chord error.
        const double level = std::hypot(mid.x / a, mid.y / b);
        EXPECT_GT(level, 1.0 - 1.2e-3 / b) << i;
    }
    EXPECT_EQ(sampleEllipse({0, 0}, {20, 0}, 0.5, 0.0, 6.2831855, false).size(), 362u);
}

// Bulged segments lie within the chord error of their arcs at any
// radius, and an open polyline ending on a bulge ends on its last vertex.
TEST(DxfCurves, LargeBulgesKeepTheChordErrorAndOpenOnesEndOnTheirLastVertex)
{
    for (const double radius : {1.0, 50.0, 500.0}) {
        // A quarter arc (bulge tan 22.5 degrees) from (r, 0) to (0, r).
        const std::vector<glm::vec2> arc =
            flattenBulgePolyline({{radius, 0, std::tan(Math::kPi / 8)}, {0, radius, 0}}, false);
        EXPECT_EQ(arc.back(), glm::vec2(0, float(radius)));
        for (std::size_t i = 0; i + 1 < arc.size(); ++i) {
            EXPECT_NEAR(glm::length(arc[i]), radius, 1e-4 * radius) << radius;
            const glm::vec2 mid = (arc[i] + arc[i + 1]) / 2.0f;
            EXPECT_GT(glm::length(mid), radius - 1.05e-3) << radius << " chord " << i;
        }
    }
}

} // namespace
