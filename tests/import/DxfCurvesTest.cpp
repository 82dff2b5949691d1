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

TEST(DxfCurves, BulgesBecomeFiveDegreeArcs)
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

TEST(DxfCurves, SplinesAreSampledFiftyStepsASpanAsPairs)
{
    const std::vector<glm::dvec2> controls{{0, 0}, {1, 2}, {3, 2}, {4, 0}};
    const std::vector<glm::vec2> cubic = sampleSpline(controls, {0, 0, 0, 0, 1, 1, 1, 1}, 3);
    ASSERT_EQ(cubic.size(), 98u);
    EXPECT_EQ(cubic.front(), glm::vec2(0, 0));
    EXPECT_EQ(cubic.back(), glm::vec2(4, 0));
    EXPECT_EQ(cubic[1], cubic[2]);
    // The middle of a symmetric cubic lies at (2, 1.5).
    const glm::dvec2 mid = evaluateBSpline(controls, {0, 0, 0, 0, 1, 1, 1, 1}, 3, 3, 0.5);
    EXPECT_NEAR(mid.x, 2.0, 1e-12);
    EXPECT_NEAR(mid.y, 1.5, 1e-12);

    EXPECT_TRUE(sampleSpline(controls, {1, 1, 1, 1, 1, 1, 1, 1}, 3).empty());
    EXPECT_TRUE(sampleSpline(controls, {0, 0, 0, 1, 1}, 3).empty()); // too few knots
    EXPECT_TRUE(sampleSpline(controls, {0, 0, 0, 0, 1, 1, 1, 1}, -1).empty());
}

} // namespace
