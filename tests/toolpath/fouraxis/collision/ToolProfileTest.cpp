/*
 * Tests the tool description that collision checks build on: the rules a tool must satisfy, its
 * radius at a height above the tip, and its division into stacked bands of constant radius.
 * Sampling applies the same validation first, so an invalid tool throws instead of giving a
 * profile. Expected radii come from the sphere and cone formulas, and the bands are compared with
 * the radius function itself. The squared distance between two segments is checked separately at
 * the end.
 */
#include "geometry/ToolProfile.h"
#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/SegmentDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// The default variant 1 samples the shaped part of a ball or tapered tool in bands. Variants 0 and
// 2 are passed only where a test needs their different treatment.
ToolGeometry makeTool(int kind, double tip, double shank, double overall, double cutting,
                      double angle = 0.0, int variant = 1)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.variant = variant;
    tool.tipDiameter = tip;
    tool.shankDiameter = shank;
    tool.overallLength = overall;
    tool.cuttingLength = cutting;
    tool.taperHalfAngle = angle;
    return tool;
}

// Returning the text as a string lets one table hold valid and invalid tools; an empty string
// means the tool was accepted.
std::string validationMessage(const ToolGeometry& tool)
{
    try {
        ValidateToolGeometry(tool);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

// The tests compare the whole text, so any change of wording in the validation has to be repeated
// here.
const char* const kPositive =
    "Tool diameter, cutting length, and overall length must be finite positive numbers.";
const char* const kTipOverShank = "Tool tip diameter cannot be greater than shank diameter.";
const char* const kCuttingOverOverall =
    "Tool cutting length cannot be greater than overall length.";
const char* const kTaperRange = "Taper half-angle must be between 0 and 90 degrees.";
const char* const kUntaperedAngle = "Non-tapered tools cannot specify a taper angle.";

TEST(FourAxisToolProfile, ValidationReportsTheFirstBrokenRule)
{
    struct Case
    {
        const char* name;
        ToolGeometry tool;
        const char* message; // "" when valid
    };
    // Rules are checked in the order of the messages above, and the first broken one is reported.
    // A tapered tool needs an angle above 0 and below 90, except that variant 2 also accepts 0. A
    // non-tapered tool tolerates rounding noise such as 1e-13 but not 0.001 of either sign. NaN
    // fails every ordinary comparison, so each rule has to be written to reject it rather than let
    // it slip past.
    const Case cases[] = {
        {"zero tip", makeTool(0, 0.0, 6, 30, 20), kPositive},
        {"NaN overall", makeTool(0, 6, 6, std::nan(""), 20), kPositive},
        {"infinite shank", makeTool(0, 6, HUGE_VAL, 30, 20), kPositive},
        {"tip over shank", makeTool(0, 6, 4, 30, 20), kTipOverShank},
        // Breaks the second and third rules: the second is reported.
        {"tip over shank and cutting too long", makeTool(0, 6, 4, 25, 30), kTipOverShank},
        {"cutting over overall", makeTool(0, 6, 6, 25, 30), kCuttingOverOverall},
        {"tapered ball without angle", makeTool(2, 2, 6, 30, 20, 0.0), kTaperRange},
        {"tapered ball without angle, variant 2", makeTool(2, 2, 6, 30, 20, 0.0, 2), ""},
        {"tapered flat without angle, variant 2", makeTool(3, 2, 6, 30, 20, 0.0, 2), ""},
        {"tapered ball at 90", makeTool(2, 2, 6, 30, 20, 90.0), kTaperRange},
        {"tapered flat at 90, variant 2", makeTool(3, 2, 6, 30, 20, 90.0, 2), kTaperRange},
        {"tapered flat NaN angle", makeTool(3, 2, 6, 30, 20, std::nan("")), kTaperRange},
        {"flat end with 1e-13", makeTool(0, 6, 6, 30, 20, 1e-13), ""},
        {"flat end with 0.001", makeTool(0, 6, 6, 30, 20, 0.001), kUntaperedAngle},
        {"ball with -0.001", makeTool(1, 6, 6, 30, 20, -0.001), kUntaperedAngle},
        {"ball with NaN angle", makeTool(1, 6, 6, 30, 20, std::nan("")), kUntaperedAngle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validationMessage(c.tool), c.message) << c.name;
}

TEST(FourAxisToolProfile, BallNoseRadiusFollowsTheSphere)
{
    const ToolGeometry ball = makeTool(1, 6, 6, 30, 20);
    // Within the ball the radius is sqrt(r^2 - (r - h)^2): at h = 1.5, sqrt(9 - 2.25) = 2.598.
    // From h = 3 it stays at 3 up to and including the top at 30. Just below the tip or above the
    // top there is no tool and the radius is 0.
    const struct
    {
        double h;
        double radius;
    } cases[] = {{-0.001, 0.0}, {0.0, 0.0},  {1.5, 2.598076}, {3.0, 3.0},
                 {10.0, 3.0},   {30.0, 3.0}, {30.001, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(ToolRadiusAtHeight(ball, c.h), c.radius, 1e-6) << "h " << c.h;
}

TEST(FourAxisToolProfile, TaperedBallSamplesSphereThenTaperUpToTheShank)
{
    ToolGeometry tool = makeTool(2, 2, 6, 40, 20, 10.0);
    // The sphere of radius 1 meets the 10 degree cone at height 1 - sin(10) = 0.826, where the
    // radius is cos(10) = 0.985. The cone then needs (3 - 0.985) / tan(10) = 11.429 mm more to
    // reach the 3 mm shank, which puts the end of the taper at 12.255.
    const double z0 = 0.826352, r0 = 0.984808, shankAt = 12.255075;
    EXPECT_NEAR(ToolRadiusAtHeight(tool, z0), r0, 1e-6);
    EXPECT_NEAR(ToolRadiusAtHeight(tool, shankAt), 3.0, 1e-6);

    struct Case
    {
        double cutting;
        double taperEnd;
    };
    // The taper ends where it reaches the shank radius or at the cutting length, whichever comes
    // first: at 12.255 with 20 mm of cutting length, at 5 with 5 mm. Both cases give 16 equal
    // bands for the shaped part and one for the rest up to 40.
    for (const Case c : {Case{20.0, shankAt}, Case{5.0, 5.0}}) {
        tool.cuttingLength = c.cutting;
        const std::vector<ToolProfileBand> bands = SampleToolProfile(tool);
        ASSERT_EQ(bands.size(), 17u) << "cutting " << c.cutting;
        EXPECT_EQ(bands.front().zLow, 0.0);
        EXPECT_NEAR(bands[15].zHigh, c.taperEnd, 1e-6);
        EXPECT_EQ(bands.back().zHigh, 40.0);
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const double taperEnd = bands[15].zHigh;
            EXPECT_NEAR(bands[i].zHigh - bands[i].zLow, i < 16 ? taperEnd / 16.0 : 40.0 - taperEnd,
                        1e-12);
            // Each band holds the larger radius of its ends: it covers the cutter.
            EXPECT_EQ(bands[i].radius, std::max(ToolRadiusAtHeight(tool, bands[i].zLow),
                                                ToolRadiusAtHeight(tool, bands[i].zHigh)));
            if (i > 0) {
                // Neighbouring bands must share the identical boundary value, since even a
                // rounding gap would leave a slice of the tool that no band covers.
                EXPECT_EQ(bands[i].zLow, bands[i - 1].zHigh);
            }
        }
    }
}

TEST(FourAxisToolProfile, BandCountsPerKindAndVariant)
{
    struct Case
    {
        const char* name;
        ToolGeometry tool;
        std::size_t bands;
        double firstHigh;
        double firstRadius;
    };
    // The single-band rows differ in which diameter counts: the flat end uses its tip, 6 / 2 = 3,
    // while the variant 0 ball uses its shank, 8 / 2 = 4. The sampled ball splits its 3 mm radius
    // into 16 bands of 0.1875 and adds one for the shank. In the last row the cone has grown only
    // to 1 + 20 * tan(1) = 1.35 at the top, so it never reaches the 3 mm shank.
    const Case cases[] = {
        {"flat end", makeTool(0, 6, 8, 30, 20), 1, 30.0, 3.0},
        {"ball rt 3", makeTool(1, 6, 6, 30, 20), 17, 0.1875,
         ToolRadiusAtHeight(makeTool(1, 6, 6, 30, 20), 0.1875)},
        {"ball, variant 0", makeTool(1, 6, 8, 30, 20, 0.0, 0), 1, 30.0, 4.0},
        {"tapered ball, variant 0", makeTool(2, 2, 6, 30, 20, 10.0, 0), 1, 30.0, 3.0},
        {"tapered flat, variant 0", makeTool(3, 2, 6, 30, 20, 10.0, 0), 1, 30.0, 3.0},
        // The whole taper fits the overall length: no band above it.
        {"tapered flat to the top", makeTool(3, 2, 6, 20, 20, 1.0), 16, 20.0 / 16.0,
         ToolRadiusAtHeight(makeTool(3, 2, 6, 20, 20, 1.0), 1.25)},
    };
    for (const Case& c : cases) {
        const std::vector<ToolProfileBand> bands = SampleToolProfile(c.tool);
        ASSERT_EQ(bands.size(), c.bands) << c.name;
        EXPECT_EQ(bands.front().zLow, 0.0) << c.name;
        EXPECT_NEAR(bands.front().zHigh, c.firstHigh, 1e-12) << c.name;
        EXPECT_NEAR(bands.front().radius, c.firstRadius, 1e-12) << c.name;
        EXPECT_EQ(bands.back().zHigh, c.tool.overallLength) << c.name;
    }
    // A tip wider than the shank must stop the sampling as well, not only a direct call to the
    // validation.
    EXPECT_THROW(SampleToolProfile(makeTool(0, 6, 4, 30, 20)), std::invalid_argument);
}

TEST(FourAxisToolProfile, SquaredSegmentDistance)
{
    struct Case
    {
        const char* name;
        glm::vec3 p1, q1, p2, q2;
        float squared;
    };
    // The results are squared, so 3 and 4 apart gives 25. The first three rows have segments of
    // zero length on one side or both, where dividing by the squared length would fail. Beyond the
    // ends the nearest points are (1, 0, 0) and (3, 0, 1), giving 4 + 1 = 5. In the opposite row
    // they are (4, 0, 0) and (5, 2, 0), giving 1 + 4 = 5, so the second segment's running
    // direction must not matter.
    const Case cases[] = {
        {"two points", {0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {3, 4, 0}, 25.0f},
        {"point and segment", {0, 3, 0}, {0, 3, 0}, {-1, 0, 0}, {1, 0, 0}, 9.0f},
        {"segment and point", {-1, 0, 0}, {1, 0, 0}, {0, 3, 0}, {0, 3, 0}, 9.0f},
        {"skew crossing", {-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}, 4.0f},
        {"skew beyond the ends", {0, 0, 0}, {1, 0, 0}, {3, -1, 1}, {3, 1, 1}, 5.0f},
        // Parallel: starts from s = 0, then clamps t and recomputes s.
        {"parallel apart", {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, 2.0f},
        {"parallel overlapping", {0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {2, 1, 0}, 1.0f},
        {"parallel, opposite", {0, 0, 0}, {4, 0, 0}, {6, 2, 0}, {5, 2, 0}, 5.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ToolCollision::ClosestPointsBetweenSegments(c.p1, c.q1, c.p2, c.q2), c.squared,
                    1e-5f)
            << c.name;
    }
}

} // namespace
