// Lowering the planned finishing route onto the part: the planned points
// stand a tip radius out (the layer contours are grown by it), the program
// moves the tip.
#include "toolpath/fouraxis/finishing/FinishTipPlacement.h"
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/BallOverCylinder.h"
#include "toolpath/fouraxis/collision/FinishPoseTransition.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

namespace shapes = brenwick::test::fouraxis;

// Cutting poses about the radius-20 cylinder's axis at radius r and height
// 30, pointing away from it, every step degrees over a quarter turn.
std::vector<ToolCollision::FinishLayerPose> arcOfPoses(float r, float stepDegrees)
{
    std::vector<ToolCollision::FinishLayerPose> poses;
    for (float a = 0.0f; a <= 90.0f + 1e-3f; a += stepDegrees) {
        const float t = a * Math::kRadPerDegF;
        ToolCollision::FinishLayerPose pose;
        pose.direction = {std::cos(t), std::sin(t), 0.0f};
        pose.position = glm::vec3(r * pose.direction.x, r * pose.direction.y, 30.0f);
        poses.push_back(pose);
    }
    return poses;
}

float radialOf(const ToolCollision::FinishLayerPose& pose)
{
    return std::hypot(pose.position.x, pose.position.y);
}

bool sameBits(const ToolCollision::FinishLayerPose& a, const ToolCollision::FinishLayerPose& b)
{
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.direction, &b.direction, sizeof a.direction) == 0;
}

// The route keeps one pose for the way down onto a layer and the layer's
// first cut (the same point): the way down stays, the cut gets its pose back.
TEST(FinishTipPlacement, FedPosesComeDownByTheTipRadiusAndTheWaysInAndOutStay)
{
    const ToolGeometry ball = shapes::sixMillimetreBall();
    std::vector<ToolCollision::FinishLayerPose> route = arcOfPoses(23.01f, 1.0f);
    route[10].link = true; // an adjusted pose is cut like any other
    ToolCollision::FinishLayerPose& down = route.front();
    down.link = down.straightFeed = true;
    ToolCollision::FinishLayerPose rapid = down;
    rapid.position *= glm::vec3(2.0f, 2.0f, 1.0f);
    rapid.rapid = true;
    rapid.link = rapid.straightFeed = false;
    route.insert(route.begin(), rapid);
    ToolCollision::FinishLayerPose lift = route.back();
    lift.position += 5.0f * lift.direction;
    lift.rapid = true;
    route.push_back(lift);
    std::vector<ToolCollision::FinishLayerPose> planned = route;

    const FourAxisFinishing::FinishTipPlacement placement =
        FourAxisFinishing::PlaceFinishToolTips(route, *shapes::radiusTwentyCylinderMesh(), ball,
                                               FourAxisFinishing::FinishExportSettings{});
    ASSERT_EQ(route.size(), planned.size() + 1);
    EXPECT_EQ(placement.lowered, 91u);
    EXPECT_EQ(placement.partial, 0u);
    EXPECT_EQ(placement.unchanged, 0u);
    EXPECT_TRUE(sameBits(route[0], planned[0]));
    EXPECT_TRUE(sameBits(route[1], planned[1]));
    EXPECT_TRUE(route[1].straightFeed);
    EXPECT_FALSE(route[2].straightFeed);
    EXPECT_TRUE(sameBits(route.back(), planned.back()));
    planned.insert(planned.begin() + 2, planned[1]);
    for (std::size_t i = 2; i + 1 < route.size(); ++i) {
        const glm::vec3 expected = planned[i].position - 3.0f * planned[i].direction;
        EXPECT_EQ(route[i].position, expected) << i;
        EXPECT_EQ(route[i].direction, planned[i].direction) << i;
    }
}

// Points 10 degrees apart a tip radius off the cylinder: lowered whole, the
// straight cut between two of them would dip 0.09 mm into it.
TEST(FinishTipPlacement, MovesThatWouldCutTheChordAreRaisedUntilTheyClear)
{
    const ToolGeometry ball = shapes::sixMillimetreBall();
    const auto mesh = shapes::radiusTwentyCylinderMesh();
    std::vector<ToolCollision::FinishLayerPose> route = arcOfPoses(23.0f, 10.0f);
    const FourAxisFinishing::FinishTipPlacement placement = FourAxisFinishing::PlaceFinishToolTips(
        route, *mesh, ball, FourAxisFinishing::FinishExportSettings{});
    EXPECT_EQ(placement.lowered + placement.partial, route.size());
    EXPECT_GT(placement.partial, 0u);
    for (std::size_t i = 0; i < route.size(); ++i) {
        EXPECT_GT(radialOf(route[i]), 20.002f) << i;
        EXPECT_LT(radialOf(route[i]), 20.2f) << i;
    }
    for (std::size_t i = 1; i < route.size(); ++i) {
        double length = 0.0;
        EXPECT_TRUE(ToolCollision::FinishPoseTransitionClear(*mesh, ball, route[i - 1], route[i],
                                                             length, true, 0.009))
            << i;
    }
}

TEST(FinishTipPlacement, ATiltedFlatEndComesDownUntilItsRimMeetsThePart)
{
    ToolGeometry flat = shapes::sixMillimetreBall();
    flat.kind = 0;
    const auto mesh = shapes::radiusTwentyCylinderMesh();
    ToolCollision::FinishLayerPose pose;
    const float tilt = 30.0f * Math::kRadPerDegF;
    pose.direction = {std::cos(tilt), std::sin(tilt), 0.0f};
    pose.position = {23.002f, 0.0f, 30.0f};
    std::vector<ToolCollision::FinishLayerPose> route{pose};
    const FourAxisFinishing::FinishTipPlacement placement = FourAxisFinishing::PlaceFinishToolTips(
        route, *mesh, flat, FourAxisFinishing::FinishExportSettings{});
    EXPECT_EQ(placement.partial, 1u);
    const float drop = glm::length(pose.position - route[0].position);
    EXPECT_GT(drop, 0.0f);
    EXPECT_LT(drop, 3.0f);
    const auto collides = [&](float by) {
        return mesh->Collides(
            flat, {glm::dvec3(pose.position - by * pose.direction), glm::dvec3(pose.direction)},
            FourAxisFinishing::kFinishTipClearance, 1e-4);
    };
    EXPECT_FALSE(collides(drop));
    EXPECT_TRUE(collides(drop + 0.002f));
}

// A route that already cuts into the part is not moved: the program's proof
// refuses it.
TEST(FinishTipPlacement, PlannedPointsThatTouchArePassedOnUnchanged)
{
    std::vector<ToolCollision::FinishLayerPose> route = arcOfPoses(19.5f, 5.0f);
    // A pose that cannot be written at all stays too, for the writer to name.
    route[3].position.x = std::nanf("");
    const std::vector<ToolCollision::FinishLayerPose> planned = route;
    const FourAxisFinishing::FinishTipPlacement placement = FourAxisFinishing::PlaceFinishToolTips(
        route, *shapes::radiusTwentyCylinderMesh(), shapes::sixMillimetreBall(),
        FourAxisFinishing::FinishExportSettings{});
    EXPECT_EQ(placement.unchanged, route.size());
    for (std::size_t i = 0; i < route.size(); ++i)
        EXPECT_TRUE(sameBits(route[i], planned[i])) << i;

    // Beside a pose that cannot be written the others still come down.
    std::vector<ToolCollision::FinishLayerPose> clear = arcOfPoses(23.01f, 1.0f);
    clear[3].position.x = std::nanf("");
    const FourAxisFinishing::FinishTipPlacement around = FourAxisFinishing::PlaceFinishToolTips(
        clear, *shapes::radiusTwentyCylinderMesh(), shapes::sixMillimetreBall(),
        FourAxisFinishing::FinishExportSettings{});
    EXPECT_EQ(around.unchanged, 3u); // the pose and its two neighbours
    EXPECT_EQ(around.lowered, clear.size() - 3u);
}

} // namespace
