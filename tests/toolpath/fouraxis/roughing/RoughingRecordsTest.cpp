// The roughing planner's checks and raises of its settings, and the rest
// planner's names for the shared records.

#include "toolpath/fouraxis/rest/RestPlanningResult.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

using CoarsePath4d::RoughingPlannerParameters;

// These hold only while both names are the same type. A second struct with identical fields would
// stop the build here, before any code could pass one planner's poses or results where the other's
// are expected.
static_assert(std::is_same_v<Path4d::RoughingPlanningResult, CoarsePath4d::RoughingPlanningResult>);
static_assert(std::is_same_v<Path4d::ToolPose, CoarsePath4d::ToolPose>);

// Returns the text of the exception the constructor throws, or an empty string when the settings
// are accepted. Only std::invalid_argument is caught, so an exception of another type escapes and
// fails the calling test.
std::string roughingConstructionError(const RoughingPlannerParameters& p)
{
    try {
        // The planner is never used: constructing it is what runs the checks.
        CoarsePath4d::Planner planner(p);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return {};
}

// The tests compare these texts in full, so a reworded message in the planner has to be changed
// here as well.
const std::string kExtensionError = "RoughingEndTurnExtension must be finite and non-negative";
const std::string kFiniteError = "Planner parameters must be finite numbers";
const std::string kToleranceError = "GeometryTolerance must be finite and non-negative";
const std::string kDirectionError = "SliceDirection cannot be the zero vector";

TEST(RoughingRecords, EndTurnExtensionIsCheckedBeforeEverythingElse)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The smallest denormals on either side of zero show that the limit is exactly zero, with no
    // slack: the positive one passes and the negative one is refused.
    const struct
    {
        float extension;
        bool accepted;
    } cases[] = {{0.0f, true}, {-0.0f, true},    {std::numeric_limits<float>::denorm_min(), true},
                 {3.0f, true}, {-1e-30f, false}, {-std::numeric_limits<float>::denorm_min(), false},
                 {inf, false}, {-inf, false},    {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        RoughingPlannerParameters p;
        p.RoughingEndTurnExtension = c.extension;
        EXPECT_EQ(roughingConstructionError(p), c.accepted ? "" : kExtensionError);
        // With a zero direction too, the extension's error comes first.
        p.SliceDirection = glm::vec3(0.0f);
        // An accepted extension must now give the direction's error, which shows that the later
        // check still ran. A refused one must hide it.
        EXPECT_EQ(roughingConstructionError(p), c.accepted ? kDirectionError : kExtensionError);
    }
    RoughingPlannerParameters p;
    // Negative zero compares equal to zero, so only the sign bit can show that the planner stored
    // the value as given.
    p.RoughingEndTurnExtension = -0.0f;
    EXPECT_TRUE(std::signbit(CoarsePath4d::Planner(p).Parameters().RoughingEndTurnExtension));
}

TEST(RoughingRecords, RaisesLengthsToTheirMinimumsAgainstClampedBounds)
{
    RoughingPlannerParameters p;
    p.LayerHeight = 0.0f;
    p.AtomicSpacing = -1.0f;
    p.DirectionStepDegrees = 12.5f;
    p.ToolTipRadius = 0.0f;
    p.ToolShankRadius = -2.0f;
    p.RoughingToolRadius = -1.0f;
    // The tool length is below the minimum length here, so it is raised to another field's value,
    // 5 to 20, not to a fixed number.
    p.MinimumToolLength = 20.0f;
    p.ToolLength = 5.0f;
    p.RetractDistance = 0.5f;
    p.RoughingStepover = 0.0f;
    p.RoughingSegmentSpacing = 0.1f;
    p.RoughingSafeClearance = 0.0f;
    p.CylinderStockRadius = -4.0f;
    p.RoughingFinishAllowance = -0.5f;
    // Zero is a legal tolerance and has to come back as zero, unlike the lengths above that are
    // raised to a small positive value.
    p.GeometryTolerance = 0.0f;
    const RoughingPlannerParameters q = CoarsePath4d::Planner(p).Parameters();
    EXPECT_EQ(q.LayerHeight, 0.001f);
    EXPECT_EQ(q.AtomicSpacing, 0.001f);
    EXPECT_EQ(q.DirectionStepDegrees, 5.0f);
    EXPECT_EQ(q.ToolTipRadius, 0.001f);
    EXPECT_EQ(q.ToolShankRadius, 0.001f); // follows the raised tip
    EXPECT_EQ(q.RoughingToolRadius, 0.001f);
    EXPECT_EQ(q.MinimumToolLength, 20.0f);
    EXPECT_EQ(q.ToolLength, 20.0f);
    EXPECT_EQ(q.RetractDistance, 1.0f);
    EXPECT_EQ(q.RoughingStepover, 0.001f);
    EXPECT_EQ(q.RoughingSegmentSpacing, 0.2f);
    EXPECT_EQ(q.RoughingSafeClearance, 0.1f);
    EXPECT_EQ(q.CylinderStockRadius, 0.0f);
    EXPECT_EQ(q.RoughingFinishAllowance, 0.0f);
    EXPECT_EQ(q.GeometryTolerance, 0.0f);

    // A shank below a usable tip ends at the tip; values in range stay.
    p = RoughingPlannerParameters();
    p.ToolTipRadius = 3.0f;
    p.ToolShankRadius = 1.0f;
    p.LayerHeight = 0.4f;
    p.ToolLength = 50.0f;
    // Together with 12.5 above, this shows a replacement and not a clamp: an upper limit of 5
    // would also turn 12.5 into 5, but would leave -3 alone.
    p.DirectionStepDegrees = -3.0f;
    const RoughingPlannerParameters r = CoarsePath4d::Planner(p).Parameters();
    EXPECT_EQ(r.ToolShankRadius, 3.0f);
    EXPECT_EQ(r.LayerHeight, 0.4f);
    EXPECT_EQ(r.ToolLength, 50.0f);
    EXPECT_EQ(r.DirectionStepDegrees, 5.0f);
}

TEST(RoughingRecords, OrientationCandidatesBelowTwoBecomeOne)
{
    // The first entry names the pair type and the braced ones after it take that type. 2 and 2000
    // come back unchanged, so the count is not capped within this range.
    for (const auto& [given, kept] : {std::pair{0, 1}, {1, 1}, {-5, 1}, {2, 2}, {2000, 2000}}) {
        RoughingPlannerParameters p;
        p.OrientationCandidateCount = given;
        EXPECT_EQ(CoarsePath4d::Planner(p).Parameters().OrientationCandidateCount, kept) << given;
    }
}

TEST(RoughingRecords, SliceDirectionIsNormalisedOrRefused)
{
    RoughingPlannerParameters p;
    // Halving a length of 2 is exact in floating point, so whole vectors can be compared. The next
    // direction has length 5, giving 0.6 and -0.8, which need a comparison that allows rounding.
    p.SliceDirection = glm::vec3(0.0f, 0.0f, 2.0f);
    EXPECT_EQ(CoarsePath4d::Planner(p).Parameters().SliceDirection, glm::vec3(0.0f, 0.0f, 1.0f));
    p.SliceDirection = glm::vec3(3.0f, 0.0f, -4.0f);
    const glm::vec3 d = CoarsePath4d::Planner(p).Parameters().SliceDirection;
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.z, -0.8f);
    // The first vector is not zero but is too short to normalise reliably, and it gets the same
    // error as a true zero vector.
    for (const glm::vec3 tiny : {glm::vec3(1e-7f, 0.0f, 0.0f), glm::vec3(0.0f)}) {
        p.SliceDirection = tiny;
        EXPECT_EQ(roughingConstructionError(p), kDirectionError);
    }
}

// A NaN survives every raise and makes contact tests answer "clear"; a
// negative tolerance lowers every clearance into the part.
TEST(RoughingRecords, RefusesNonFiniteFieldsAndANegativeTolerance)
{
    using Field = std::function<float&(RoughingPlannerParameters&)>;
    // Each lambda spells out its float& return type; without it the lambda would return a copy,
    // and the write below would not reach the parameters. The end turn extension is left out
    // because it fails with its own message.
    const Field fields[] = {
        [](RoughingPlannerParameters& p) -> float& { return p.LayerHeight; },
        [](RoughingPlannerParameters& p) -> float& { return p.AtomicSpacing; },
        [](RoughingPlannerParameters& p) -> float& { return p.ToolTipRadius; },
        [](RoughingPlannerParameters& p) -> float& { return p.ToolShankRadius; },
        [](RoughingPlannerParameters& p) -> float& { return p.RoughingToolRadius; },
        [](RoughingPlannerParameters& p) -> float& { return p.MinimumToolLength; },
        [](RoughingPlannerParameters& p) -> float& { return p.ToolLength; },
        [](RoughingPlannerParameters& p) -> float& { return p.RetractDistance; },
        [](RoughingPlannerParameters& p) -> float& { return p.GeometryTolerance; },
        [](RoughingPlannerParameters& p) -> float& { return p.FeedRate; },
        [](RoughingPlannerParameters& p) -> float& { return p.CylinderStockRadius; },
        [](RoughingPlannerParameters& p) -> float& { return p.RoughingFinishAllowance; },
        [](RoughingPlannerParameters& p) -> float& { return p.RoughingStepover; },
        [](RoughingPlannerParameters& p) -> float& { return p.RoughingSegmentSpacing; },
        [](RoughingPlannerParameters& p) -> float& { return p.RoughingSafeClearance; },
        [](RoughingPlannerParameters& p) -> float& { return p.SliceDirection.y; },
    };
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // Negative infinity matters as much as NaN: a raise to a minimum would turn it into an
        // ordinary number, so the check has to see the value as given.
        for (const float bad :
             {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
            SCOPED_TRACE(testing::Message() << "field " << i << " = " << bad);
            RoughingPlannerParameters p;
            fields[i](p) = bad;
            // For the tolerance, negative infinity is also negative, yet the finite-number error
            // is the one expected, so that check comes first.
            EXPECT_EQ(roughingConstructionError(p), kFiniteError);
        }
    }
    // A direction step is never read, so any value is accepted and replaced.
    RoughingPlannerParameters p;
    p.DirectionStepDegrees = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(CoarsePath4d::Planner(p).Parameters().DirectionStepDegrees, 5.0f);

    // The second value is the negative number closest to zero, so even the slightest negative
    // tolerance is refused.
    for (const float tolerance : {-1e-4f, -std::numeric_limits<float>::denorm_min()}) {
        p = RoughingPlannerParameters();
        p.GeometryTolerance = tolerance;
        EXPECT_EQ(roughingConstructionError(p), kToleranceError) << tolerance;
    }
    p = RoughingPlannerParameters();
    // Negative zero is not less than zero, so it passes as an ordinary zero tolerance.
    p.GeometryTolerance = -0.0f;
    EXPECT_EQ(roughingConstructionError(p), "");
}

} // namespace
