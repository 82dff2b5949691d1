// Roughing components appended to the plan's poses behind arc or lifted
// transfers, with the program's angle carried on.

#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/RoughingComponentConnection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using brenwick::test::coarse::componentPose;
using CoarsePath4d::PoseMotion;
using CoarsePath4d::ToolPose;

// The connection's own retract distance over the shared slices.
struct AssemblyFixture : brenwick::test::coarse::ComponentAssembly
{
    explicit AssemblyFixture(CoarsePath4d::RoughingStrategyKind strategy)
        : ComponentAssembly(strategy)
    {
        planner.RetractDistance = 35.0f;
    }
};

TEST(RoughingConnection, AxialComponentsBehindArcTransfers)
{
    AssemblyFixture f(CoarsePath4d::RoughingStrategyKind::Axial);
    // The first one: no transfer, just its rapid approach.
    CoarsePath4d::ConnectRoughingComponent(
        f.assembly, {componentPose(20, 10, 0.5f, 0), componentPose(21, 10, 0.5f, 1)});
    ASSERT_EQ(f.result.Poses.size(), 3u);
    EXPECT_EQ(f.result.Poses[0].Motion, PoseMotion::Transfer);
    EXPECT_EQ(f.result.Poses[0].ToolPosition, f.result.Poses[1].ToolPosition);
    EXPECT_EQ(f.assembly.LayerPosition, 1u);

    // Same angle and radius: retract, one swing pose, approach. The rapids
    // keep to the safe circle; the way in from it is fed, since it ends in
    // stock that this component is still to cut.
    CoarsePath4d::ConnectRoughingComponent(f.assembly, {componentPose(22, 10, 0.5f, 2)});
    ASSERT_EQ(f.result.Poses.size(), 3u + 3u + 2u);
    EXPECT_EQ(f.result.Poses[3].Motion, PoseMotion::Retract);
    EXPECT_NEAR(std::hypot(f.result.Poses[3].ToolPosition.x, f.result.Poses[3].ToolPosition.y),
                12.0f, 1e-4f);
    EXPECT_EQ(f.result.Poses[3].ToolPosition.z, 1.0f);
    EXPECT_EQ(f.result.Poses[4].ToolPosition.z, 2.0f); // at the target's height
    EXPECT_EQ(f.result.Poses[4].Motion, PoseMotion::Retract);
    EXPECT_EQ(f.result.Poses[5].Motion, PoseMotion::Cut);
    EXPECT_EQ(f.result.Poses[5].ToolPosition, f.result.Poses[6].ToolPosition);
    EXPECT_EQ(f.assembly.LayerPosition, 2u);

    // 170 degrees at R 10, Rsafe 12: three swing steps of about 56.7.
    const float turn = 2.9670597f;
    CoarsePath4d::ConnectRoughingComponent(f.assembly, {componentPose(23, 10, 0.5f + turn, 3)});
    ASSERT_EQ(f.result.Poses.size(), 8u + 1u + 3u + 1u + 2u);
    for (int k = 1; k <= 3; ++k) {
        const ToolPose& swing = f.result.Poses[8 + std::size_t(k)];
        EXPECT_NEAR(swing.UnwrappedAngle - f.result.Poses[8].UnwrappedAngle, float(k) * turn / 3.0f,
                    1e-4f);
        EXPECT_NEAR(std::hypot(swing.ToolPosition.x, swing.ToolPosition.y), 12.0f, 1e-4f);
    }
    EXPECT_NEAR(f.result.Poses.back().UnwrappedAngle, 0.5f + turn, 1e-4f);
}

// The arc transfer's way in from the safe circle plunges into stock the
// component is still to cut: marked so, and only it; every transfer of
// either strategy counted for the summary.
TEST(StageEngagementTransfers, ArcTransfersEndInAPlungeAndAreCounted)
{
    AssemblyFixture f(CoarsePath4d::RoughingStrategyKind::Axial);
    CoarsePath4d::ConnectRoughingComponent(
        f.assembly, {componentPose(20, 10, 0.5f, 0), componentPose(21, 10, 0.5f, 1)});
    EXPECT_EQ(f.result.RoughingTransferCount, 0u);
    CoarsePath4d::ConnectRoughingComponent(f.assembly, {componentPose(22, 10, 0.5f, 2)});
    CoarsePath4d::ConnectRoughingComponent(f.assembly, {componentPose(23, 10, 2.5f, 3)});
    EXPECT_EQ(f.result.RoughingTransferCount, 2u);
    std::vector<std::size_t> plunges;
    for (std::size_t k = 0; k < f.result.Poses.size(); ++k)
        if (f.result.Poses[k].Plunge)
            plunges.push_back(k);
    ASSERT_EQ(plunges.size(), 2u);
    for (const std::size_t k : plunges) {
        EXPECT_EQ(f.result.Poses[k].Motion, PoseMotion::Cut) << k;
        EXPECT_EQ(f.result.Poses[k - 1].Motion, PoseMotion::Retract) << k;
    }
    EXPECT_EQ(f.result.Poses[plunges[0]].ToolPosition, componentPose(22, 10, 0.5f, 2).ToolPosition);

    AssemblyFixture rotary(CoarsePath4d::RoughingStrategyKind::Rotary);
    rotary.assembly.LayerSegments = {{}, {}, {}, {}};
    CoarsePath4d::ConnectRoughingComponent(rotary.assembly, {componentPose(20, 10, 0, 0)});
    CoarsePath4d::ConnectRoughingComponent(rotary.assembly, {componentPose(21, 10, 1.0f, 0)});
    EXPECT_EQ(rotary.result.RoughingTransferCount, 1u);
}

TEST(RoughingConnection, AnglesContinueTheShortWay)
{
    AssemblyFixture f(CoarsePath4d::RoughingStrategyKind::Axial);
    CoarsePath4d::ConnectRoughingComponent(f.assembly, {componentPose(20, 10, 0.1f, 0)});
    ToolPose next = componentPose(21, 10, 6.23f, 1);
    next.UnwrappedAngle = 6.23f;
    CoarsePath4d::ConnectRoughingComponent(f.assembly, {next, next});
    EXPECT_NEAR(f.result.Poses.back().UnwrappedAngle, 0.1f + (6.23f - 0.1f - Math::kTwoPiF), 1e-4f);
    EXPECT_NEAR(f.result.Poses.back().UnwrappedAngle, -0.053f, 1e-3f);
}

TEST(RoughingConnection, UnknownSlicesAndUnconnectableComponents)
{
    AssemblyFixture f(CoarsePath4d::RoughingStrategyKind::Axial);
    const auto message = [&](std::vector<ToolPose> component) {
        try {
            CoarsePath4d::ConnectRoughingComponent(f.assembly, std::move(component));
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message({componentPose(7, 10, 0, 0)}), "Unknown roughing slice index 7");
    EXPECT_TRUE(f.result.Poses.empty());
    // An unknown last slice is found only after the component went in.
    EXPECT_EQ(message({componentPose(20, 10, 0, 0), componentPose(-3, 10, 0, 1)}),
              "Unknown roughing slice index -3");
    EXPECT_EQ(f.result.Poses.size(), 3u);
    EXPECT_EQ(message({}), "");
    EXPECT_EQ(f.result.Poses.size(), 3u);
    EXPECT_THROW(CoarsePath4d::FindLayerPosition({}, 0), std::runtime_error);

    // Rotary: a lifted transfer, or an error when the start is walled in.
    AssemblyFixture rotary(CoarsePath4d::RoughingStrategyKind::Rotary);
    CoarsePath4d::AtomicSegment wall;
    wall.Start = glm::vec3(10, 0, -1);
    wall.End = glm::vec3(10, 0, 1);
    wall.BoundsMin = glm::min(wall.Start, wall.End);
    wall.BoundsMax = glm::max(wall.Start, wall.End);
    rotary.assembly.LayerSegments = {{}, {}, {}, {}};
    CoarsePath4d::ConnectRoughingComponent(rotary.assembly, {componentPose(20, 10, 0, 0)});
    ASSERT_EQ(rotary.result.Poses.size(), 1u); // no rapid copy under the rotary strategy
    CoarsePath4d::ConnectRoughingComponent(rotary.assembly, {componentPose(21, 10, 1.0f, 0)});
    EXPECT_GT(rotary.result.Poses.size(), 2u);
    EXPECT_EQ(rotary.result.Poses[1].Motion, PoseMotion::Retract);
    rotary.assembly.LayerSegments[1] = {&wall};
    rotary.result.Poses.back() = componentPose(21, 10, 0, 0);
    const std::size_t before = rotary.result.Poses.size();
    try {
        CoarsePath4d::ConnectRoughingComponent(rotary.assembly, {componentPose(22, 10, 2.0f, 0)});
        FAIL() << "connected";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to connect roughing path components");
    }
    EXPECT_EQ(rotary.result.Poses.size(), before);
}

} // namespace
