/*
 * Checks a tool description two ways: whether validation accepts it or with which message it
 * refuses, and what radius the tool has at a given height above its tip. Both tests walk a table
 * of labelled cases, so a failing row names itself and the remaining rows still run. Expected
 * radii come from the profile formulas written out by hand, with two rounded decimals as a
 * separate check.
 */
#include "geometry/ToolGeometry.h"
#include "geometry/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Half-angles are stored in degrees, while std::tan and std::cos take radians.
const double kDeg = Math::kPi / 180.0;

ToolGeometry vBit(double halfAngle)
{
    // Positional order: kind, variant, tip diameter, shank diameter, overall length, cutting
    // length, half-angle. Both lengths are 20 here, so swapping them would go unnoticed.
    return ToolGeometry{3, 1, 0.2, 6.0, 20.0, 20.0, halfAngle};
}

// Turns the outcome into a string so that one table holds both results: empty means accepted. An
// exception of another type is not caught and fails the test.
std::string validationMessage(const ToolGeometry& tool)
{
    try {
        ValidateToolGeometry(tool);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ToolValidation, RulesAnswerInOrderWithTheirMessages)
{
    // Also the answer for a bad tip or shank diameter, not just the lengths it mentions.
    const std::string sizes =
        "Tool diameter, cutting length, and overall length must be finite positive numbers.";
    const std::string tip = "Tool tip diameter cannot be greater than shank diameter.";
    const std::string cutting = "Tool cutting length cannot be greater than overall length.";
    const std::string taper = "Taper half-angle must be between 0 and 90 degrees.";
    const std::string untapered = "Non-tapered tools cannot specify a taper angle.";
    const double inf = std::numeric_limits<double>::infinity();
    // NaN makes every ordered comparison false, so a rule written as "reject if x <= 0" would let
    // it through; the NaN rows guard against that.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        ToolGeometry tool;
        std::string message;
    };
    // Angle limits depend on the variant: 0 is refused for variant 1 of the tapered kinds but
    // allowed for variant 2. Untapered kinds tolerate rounding noise such as 1e-13, but not 0.001.
    const Case cases[] = {
        {"V-bit at 30 degrees", vBit(30.0), ""},
        {"tiny positive sizes", {0, 1, 1e-300, 1e-300, 1e-300, 1e-300, 0.0}, ""},
        {"zero tip", {0, 1, 0.0, 6.0, 20.0, 20.0, 0.0}, sizes},
        {"negative shank", {0, 1, 6.0, -6.0, 20.0, 20.0, 0.0}, sizes},
        {"infinite length", {0, 1, 6.0, 6.0, inf, 20.0, 0.0}, sizes},
        {"NaN cutting length", {0, 1, 6.0, 6.0, 20.0, nan, 0.0}, sizes},
        // A size error wins over every later rule.
        {"zero size and wide tip", {3, 1, 8.0, 6.0, 0.0, 30.0, 95.0}, sizes},
        {"tip above shank", {0, 1, 6.0001, 6.0, 20.0, 20.0, 0.0}, tip},
        {"cutting above overall", {0, 1, 6.0, 6.0, 20.0, 21.0, 0.0}, cutting},
        {"V-bit at 0", vBit(0.0), taper},
        {"V-bit at 90", vBit(90.0), taper},
        {"V-bit at -5", vBit(-5.0), taper},
        {"V-bit at NaN", vBit(nan), taper},
        {"V-bit variant 2 at 0", {3, 2, 0.2, 6.0, 20.0, 20.0, 0.0}, ""},
        {"tapered ball variant 2 at 0", {2, 2, 2.0, 6.0, 20.0, 20.0, 0.0}, ""},
        {"tapered ball variant 1 at 0", {2, 1, 2.0, 6.0, 20.0, 20.0, 0.0}, taper},
        {"tapered ball variant 2 at -1", {2, 2, 2.0, 6.0, 20.0, 20.0, -1.0}, taper},
        {"flat with 1e-13", {0, 1, 6.0, 6.0, 20.0, 20.0, 1e-13}, ""},
        {"flat with 0.001", {0, 1, 6.0, 6.0, 20.0, 20.0, 0.001}, untapered},
        {"ball with -0.001", {1, 1, 6.0, 6.0, 20.0, 20.0, -0.001}, untapered},
        {"ball with NaN", {1, 1, 6.0, 6.0, 20.0, 20.0, nan}, untapered},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validationMessage(c.tool), c.message) << c.what;
    }
}

TEST(ToolValidation, RadiusFollowsEachKindsProfile)
{
    const ToolGeometry ball{1, 1, 6.0, 6.0, 20.0, 20.0, 0.0};
    // Variant 0 is as wide as the shank from the tip up: 3 at height 0, where the variant 1 ball
    // gives 0.
    const ToolGeometry envelope{1, 0, 2.0, 6.0, 20.0, 20.0, 0.0};
    const ToolGeometry taperedBall{2, 1, 2.0, 6.0, 20.0, 20.0, 30.0};
    // Variant 1 leaves the ball where the cone is tangent, at 1 - sin 30 = 0.5; variant 2 stays on
    // it up to the equator at height 1.
    ToolGeometry taperedBallTop = taperedBall;
    taperedBallTop.variant = 2;
    const ToolGeometry flat{0, 1, 4.0, 6.0, 20.0, 20.0, 0.0};
    struct Case
    {
        const char* what;
        ToolGeometry tool;
        double h;
        double radius;
    };
    // The cone is capped at the shank radius: at 5.03 it would reach 0.1 + 2.904 = 3.004, so 3 is
    // expected. Height 20 still belongs to the tool; beyond either end the radius is 0.
    const Case cases[] = {
        {"V-bit tip", vBit(30.0), 0.0, 0.1},
        {"V-bit at 5", vBit(30.0), 5.0, 0.1 + 5.0 * std::tan(30.0 * kDeg)},
        {"V-bit reaches the shank", vBit(30.0), 5.03, 3.0},
        {"V-bit at its top", vBit(30.0), 20.0, 3.0},
        {"V-bit above its top", vBit(30.0), 20.0001, 0.0},
        {"below the tip", vBit(30.0), -0.001, 0.0},
        {"ball tip", ball, 0.0, 0.0},
        {"ball equator", ball, 3.0, 3.0},
        {"ball halfway up the sphere", ball, 1.5, std::sqrt(9.0 - 2.25)},
        {"ball shank", ball, 15.0, 3.0},
        {"envelope at the tip", envelope, 0.0, 3.0},
        {"envelope at the top", envelope, 20.0, 3.0},
        {"flat ignores the shank", flat, 10.0, 2.0},
        {"tapered ball, ball ends", taperedBall, 0.5, std::cos(30.0 * kDeg)},
        {"tapered ball on the cone", taperedBall, 1.5,
         std::cos(30.0 * kDeg) + std::tan(30.0 * kDeg)},
        {"tapered ball inside the sphere", taperedBall, 0.25, std::sqrt(1.0 - 0.5625)},
        {"variant 2 still on the ball", taperedBallTop, 0.9, std::sqrt(1.0 - 0.01)},
        {"variant 2 cone starts at the equator", taperedBallTop, 1.0, 1.0},
        {"variant 2 on the cone", taperedBallTop, 2.0, 1.0 + std::tan(30.0 * kDeg)},
        {"tapered ball capped by the shank", taperedBall, 19.0, 3.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ToolRadiusAtHeight(c.tool, c.h), c.radius, 1e-9) << c.what;
    }
    // Plain decimals don't share kDeg or the formulas above, so a mistake common to table and code
    // would show here. They are rounded to three places, hence the wider tolerance.
    EXPECT_NEAR(ToolRadiusAtHeight(taperedBall, 0.5), 0.866, 5e-4);
    EXPECT_NEAR(ToolRadiusAtHeight(taperedBall, 1.5), 1.443, 5e-4);
}
