#include "geometry/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Each constant against the literal that code spelled before it: the
// shared constant must be that very number, or replacing a spelling would
// change results.
struct DoubleCase
{
    std::string name;
    double constant;
    double spelled;
};

struct FloatCase
{
    std::string name;
    float constant;
    float spelled;
};

TEST(MathConstantsTest, EachConstantIsTheNumberItReplaces)
{
    const DoubleCase doubles[] = {
        {"pi", Math::kPi, 3.141592653589793},
        {"pi by acos", Math::kPi, std::acos(-1.0)},
        {"two pi", Math::kTwoPi, 6.283185307179586},
        {"half pi", Math::kHalfPi, 1.5707963267948966},
        {"degrees per radian", Math::kDegPerRad, 57.29577951308232},
        {"radians per degree", Math::kRadPerDeg, 0.017453292519943295},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(c.constant, c.spelled) << c.name;

    const FloatCase floats[] = {
        {"pi", Math::kPiF, 3.1415927f},
        {"two pi", Math::kTwoPiF, 6.2831855f},
        {"half pi", Math::kHalfPiF, 1.5707964f},
        {"degrees per radian", Math::kDegPerRadF, 57.29578f},
        {"radians per degree", Math::kRadPerDegF, 0.017453292f},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(c.constant, c.spelled) << c.name;
}

} // namespace
