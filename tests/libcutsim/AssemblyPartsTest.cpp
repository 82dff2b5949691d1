// The tool assembly above the cutter: collision outlines, the shank
// profile, the axis of an A angle, angle keys and the reach tests.
#include "libcutsim/src/AssemblyParts.h"
#include "libcutsim/src/AngleKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using cutsim::CollisionKind;
using cutsim::CollisionProfile;
using cutsim::CompressVolume;

namespace {

// A flat cutter of radius 3 with flutes up to height 20; only the handle and shoulder vary, so the
// expected shanks below start at {3, 20} unless a case edits the tool.
cutsim::CNCToolInfo flatCutter(float handleDiameter, float shoulder)
{
    cutsim::CNCToolInfo tool;
    tool.type = "flat end";
    tool.diameter = 6;
    tool.fluteLength = 20;
    tool.shoulderLength = shoulder;
    tool.handleDiameter = handleDiameter;
    tool.profileRadii = {3, 3};
    tool.profileHeights = {0, 20};
    return tool;
}

// Pairs each radius with its height so a whole profile compares in one check. The loop counts
// radii and indexes heights, so the two lists must be equally long.
std::vector<std::pair<float, float>> shankPoints(const cutsim::CNCToolInfo& tool, float length)
{
    std::vector<float> radii, heights;
    cutsim::BuildShankProfile(tool, radii, heights, length, 0.0f);
    std::vector<std::pair<float, float>> points;
    for (std::size_t i = 0; i < radii.size(); ++i)
        points.emplace_back(radii[i], heights[i]);
    return points;
}

// 100 x 50 x 10 of stock from the origin.
const CompressVolume& testStock()
{
    // Built on the first call and shared by the tests as const, so the returned reference stays
    // valid.
    static const CompressVolume stock(false, 100, 50, 10, 1);
    return stock;
}

} // namespace

TEST(AssemblyParts, InvalidCollarProfilesAreNoPart)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Samples are (axial, radius) pairs, the reverse of the (radius, height) points in the shank
    // test.
    const std::pair<const char*, CollisionProfile> invalid[] = {
        {"one sample", {{0, 5}}},
        {"radius 0", {{0, 5}, {10, 0}}},
        {"negative axial", {{-1, 5}, {10, 5}}},
        {"decreasing axial", {{0, 5}, {10, 5}, {8, 5}}},
        {"no length", {{4, 5}, {4, 6}}},
        {"not finite", {{0, 5}, {nan, 5}}},
        {"empty", {}},
    };
    // Inside the stock, so a refused collar reports no touch because of its profile and not
    // because it misses.
    const glm::vec3 inside(50, 25, 5);
    for (const auto& [what, collar] : invalid) {
        EXPECT_FALSE(cutsim::isValidCollisionProfile(collar)) << what;
        // Filled beforehand, so the check for empty lists proves that the conversion clears its
        // outputs for an invalid profile.
        std::vector<float> radii = {1}, heights = {1};
        cutsim::AssemblyProfileToRevolution(collar, radii, heights);
        EXPECT_TRUE(radii.empty() && heights.empty()) << what;
        EXPECT_FALSE(
            cutsim::PartSweepTouchesStock(collar, {0, 0, 1}, inside, inside, testStock(), 1.0f))
            << what;
    }
    // Two samples at axial 30 make a step from radius 8 to 10: equal axial values are allowed as
    // long as the whole profile has some length.
    const CollisionProfile collar = {{30, 8}, {30, 10}, {40, 10}};
    EXPECT_TRUE(cutsim::isValidCollisionProfile(collar));
    std::vector<float> radii, heights;
    cutsim::AssemblyProfileToRevolution(collar, radii, heights);
    EXPECT_EQ(radii, (std::vector<float>{8, 10, 10}));
    EXPECT_EQ(heights, (std::vector<float>{30, 30, 40}));

    cutsim::ToolAssemblyProfile assembly{collar, {{50, 20}, {90, 20}}};
    // Comparing addresses shows that the getter returns the assembly's own member and not a copy.
    EXPECT_EQ(&cutsim::GetAssemblyCollisionProfile(assembly, CollisionKind::StopCollar),
              &assembly.stopCollar);
    EXPECT_EQ(&cutsim::GetAssemblyCollisionProfile(assembly, CollisionKind::Spindle),
              &assembly.spindle);
    EXPECT_TRUE(cutsim::GetAssemblyCollisionProfile(assembly, CollisionKind::Shank).empty());
}

// A shank runs from the flute top at 20 to the given length, with the neck up to the shoulder and
// the handle radius above it.
TEST(AssemblyParts, ShankProfiles)
{
    using Points = std::vector<std::pair<float, float>>;
    // The edited tools start from one that does give a shank, so an empty result comes from the
    // field changed here.
    cutsim::CNCToolInfo laser = flatCutter(6, 25);
    laser.type = "laser";
    cutsim::CNCToolInfo noFlute = flatCutter(6, 25);
    noFlute.fluteLength = 0;
    cutsim::CNCToolInfo noProfile = flatCutter(6, 25);
    noProfile.profileRadii.clear();
    // With neither a handle nor a cutter diameter, the radius has to come from the cutter profile,
    // here 2.5.
    cutsim::CNCToolInfo noHandle = flatCutter(0, 25);
    noHandle.diameter = 0;
    noHandle.profileRadii = {2, 2.5f};
    struct Case
    {
        const char* what;
        cutsim::CNCToolInfo tool;
        float length;
        Points expected;
    };
    // For the wider handle, the neck of radius 3 ends at shoulder 25 and steps to 8 / 2 = 4. A
    // shoulder at 10 moves that step up to 20, and one at 60 is past the length 40, so the handle
    // radius never appears.
    const Case cases[] = {
        {"neck at the cutter radius", flatCutter(6, 25), 40, {{3, 20}, {3, 25}, {3, 40}}},
        {"wider handle", flatCutter(8, 25), 40, {{3, 20}, {3, 25}, {4, 25}, {4, 40}}},
        {"shoulder below the flutes", flatCutter(8, 10), 40, {{3, 20}, {4, 20}, {4, 40}}},
        {"shoulder above the length", flatCutter(8, 60), 40, {{3, 20}, {3, 40}}},
        {"no shoulder given", flatCutter(6, std::nanf("")), 40, {{3, 20}, {3, 40}}},
        {"diameter from the cutter profile", noHandle, 30, {{2.5f, 20}, {2.5f, 25}, {2.5f, 30}}},
        {"length at the flutes", flatCutter(6, 25), 20, {}},
        {"laser", laser, 40, {}},
        {"no flutes", noFlute, 40, {}},
        {"no cutter profile", noProfile, 40, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shankPoints(c.tool, c.length), c.expected) << c.what;

    const cutsim::Tool shank =
        cutsim::BuildShankTool(flatCutter(8, 25), 24, 40, 0.0f, 0.5f, {0, 0, 1});
    EXPECT_NEAR(shank.zMin, 20.0f, 1e-3f);
    EXPECT_NEAR(shank.zMax, 40.0f, 1e-3f);
}

TEST(AssemblyParts, AngleKeysAndAxes)
{
    // Keys are whole degrees that wrap after rounding: 359.6 rounds to 360 and becomes 0, and
    // 720.5 leaves 0.5, which rounds up to 1. For -1e-7, adding 360 in float gives exactly 360,
    // which must still wrap to 0.
    const std::pair<float, int> keys[] = {
        {-0.4f, 0},   {359.6f, 0}, {720.5f, 1}, {-90.0f, 270},
        {90.5f, 91},  {719.7f, 0}, {-1e-7f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e30f, 120},
    };
    for (const auto& [angle, key] : keys) {
        EXPECT_EQ(cutsim::angleKey(angle), key) << angle;
        const int k = cutsim::angleKey(angle);
        EXPECT_TRUE(k >= 0 && k < 360) << angle;
    }
    EXPECT_EQ(cutsim::NormalizeAngle(-90.0f), 270.0f);

    struct Axis
    {
        float angle;
        bool tilt;
        glm::vec3 direction;
    };
    // Each component of a unit vector halfway between two axes.
    const float half = std::sqrt(0.5f);
    // Without tilt the direction is (0, sin A, cos A). Tilt is not a plain reversal: at 90 that
    // would give (0, -1, 0), not the halfway direction expected here.
    const Axis axes[] = {
        {0, false, {0, 0, 1}}, {90, false, {0, 1, 0}},       {-90, false, {0, -1, 0}},
        {0, true, {0, 0, -1}}, {90, true, {0, half, -half}}, {180, false, {0, 0, -1}},
    };
    for (const Axis& a : axes) {
        const glm::vec3 d = cutsim::ToolAxisDirection(a.angle, a.tilt);
        EXPECT_NEAR(d.x, a.direction.x, 1e-6f) << a.angle << a.tilt;
        EXPECT_NEAR(d.y, a.direction.y, 1e-6f) << a.angle << a.tilt;
        EXPECT_NEAR(d.z, a.direction.z, 1e-6f) << a.angle << a.tilt;
    }
}

TEST(AssemblyParts, ShankReach)
{
    const cutsim::CNCToolInfo tool = flatCutter(6, 25);
    const glm::vec3 up(0, 0, 1);
    // A start value no call should leave behind: a miss must write 0, not just return false.
    float reach = 99;
    // The tip two cells above the stock top: the stock never reaches the shank.
    EXPECT_FALSE(
        cutsim::ShankReach(tool, up, {50, 25, 12}, {60, 25, 12}, testStock(), reach, 1.0f));
    EXPECT_EQ(reach, 0.0f);
    // 15 below the surface the flutes (20) still cover it all.
    EXPECT_FALSE(
        cutsim::ShankReach(tool, up, {50, 25, -5}, {50, 25, -5}, testStock(), reach, 1.0f));
    // 25 below the top the shank meets the stock: reach 1 + 25.
    EXPECT_TRUE(
        cutsim::ShankReach(tool, up, {50, 25, -15}, {50, 25, -15}, testStock(), reach, 1.0f));
    // The shank starts at -15 + 20 = 5, which is 5 below the stock top at 10.
    EXPECT_FLOAT_EQ(reach, 26.0f);
    // Far beside the stock the swept box misses it.
    EXPECT_FALSE(
        cutsim::ShankReach(tool, up, {-50, 25, -15}, {-40, 25, -15}, testStock(), reach, 1.0f));
    // The variable still held 26 from the hit, so this shows that a later miss resets it.
    EXPECT_EQ(reach, 0.0f);
    // A laser has no shank.
    cutsim::CNCToolInfo laser = tool;
    // Swept at the position that just gave a hit, so only the type can make the result false.
    laser.type = "laser";
    EXPECT_FALSE(
        cutsim::ShankReach(laser, up, {50, 25, -15}, {50, 25, -15}, testStock(), reach, 1.0f));
}

TEST(AssemblyParts, PartSweepTouchesStock)
{
    // A plain cylinder of radius 10, from 30 to 40 above the tip.
    const CollisionProfile collar = {{30, 10}, {40, 10}};
    const glm::vec3 up(0, 0, 1);
    struct Case
    {
        glm::vec3 from, to;
        bool touches;
    };
    // Sideways the collar reaches 10 + 0.5 past its axis: from x = -11 that ends at -0.5, short of
    // the stock at 0, while from -10 it ends at 0.5 and touches.
    const Case cases[] = {
        {{50, 25, 10}, {50, 25, 10}, false},     // collar 40 to 50, stock top 10
        {{50, 25, -25}, {50, 25, -25}, true},    // collar 5 to 15
        {{50, 25, -20}, {50, 25, -20}, true},    // touching the top counts
        {{-20, 25, -25}, {-11, 25, -25}, false}, // beside, beyond radius and half cell
        {{-20, 25, -25}, {-10, 25, -25}, true},  // grown by radius 10 and half a cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutsim::PartSweepTouchesStock(collar, up, c.from, c.to, testStock(), 1.0f),
                  c.touches)
            << c.from.x << ", " << c.from.z;
}
