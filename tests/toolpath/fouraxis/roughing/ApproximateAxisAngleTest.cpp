// The cheap angle about the axis stays within its stated error of the exact
// one everywhere the field meets points: every octant and its edges, both
// signs of zero, points near and far from the axis.
#include "toolpath/fouraxis/roughing/ApproximateAxisAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

double exactAxisAngle(float x, float y)
{
    return std::atan2(double(y), double(x));
}

} // namespace

TEST(ApproximateAxisAngle, OctantEdgesAndSignedZerosAsTheArcTangent)
{
    struct Case
    {
        float x, y;
    };
    const Case cases[] = {
        {1.0f, 0.0f},   {1.0f, -0.0f},   {-1.0f, 0.0f},   {-1.0f, -0.0f},   {0.0f, 1.0f},
        {0.0f, -1.0f},  {-0.0f, 1.0f},   {1.0f, 1.0f},    {-1.0f, 1.0f},    {-1.0f, -1.0f},
        {1.0f, -1.0f},  {1.0f, 1.0001f}, {1.0001f, 1.0f}, {3e-30f, 2e-30f}, {-4e20f, 1e20f},
        {15.0f, 1e-6f}, {15.0f, -1e-6f}, {-15.0f, 1e-6f}, {-15.0f, -1e-6f}, {1e-6f, -15.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CoarsePath4d::ApproximateAxisAngle(c.x, c.y), exactAxisAngle(c.x, c.y),
                    CoarsePath4d::kAxisAngleError)
            << c.x << ", " << c.y;
    EXPECT_EQ(CoarsePath4d::ApproximateAxisAngle(0.0f, 0.0f), 0.0);
}

TEST(ApproximateAxisAngle, WithinItsErrorRoundTheRingAtEveryRadius)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> turn(-3.2f, 3.2f);
    double largest = 0.0;
    for (const float radius : {1e-3f, 0.5f, 10.0f, 22.0f, 4000.0f})
        for (int k = 0; k < 200000; ++k) {
            const float a = turn(random);
            const float x = radius * std::cos(a), y = radius * std::sin(a);
            largest = std::max(largest, std::fabs(CoarsePath4d::ApproximateAxisAngle(x, y) -
                                                  exactAxisAngle(x, y)));
        }
    EXPECT_LE(largest, CoarsePath4d::kAxisAngleError);
}
