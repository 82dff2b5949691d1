// The four-axis engine's road over a turned part: the stepped shaft is sliced
// across its axis, finishing rings round each section become machine
// positions, every machine move is proven or refused, and the retract runs
// between the rings are shortened without ever touching the part.

#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/collision/FinishPoseTransition.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/finishing/FinishRetraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace roadShapes = brenwick::test::fouraxis;

constexpr int kShaftFacets = 96;

ToolGeometry roadTool(bool tapered)
{
    ToolGeometry tool;
    tool.kind = tapered ? 2 : 1;
    tool.tipDiameter = tapered ? 2.0 : 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 20.0;
    tool.taperHalfAngle = tapered ? 10.0 : 0.0;
    return tool;
}

const roadShapes::Triangles& shaftModel()
{
    static const roadShapes::Triangles triangles =
        roadShapes::shaftTriangles(roadShapes::steppedShaftShape(kShaftFacets));
    return triangles;
}

const ToolCollision::Mesh& shaftMesh()
{
    static const ToolCollision::Mesh mesh(shaftModel(), roadShapes::rotaryAxisFrame());
    return mesh;
}

// The section radius at planning height z: 10, 15 and 20 over 20 mm each.
double sectionRadius(double z)
{
    return z < 20.0 ? 10.0 : (z < 40.0 ? 15.0 : 20.0);
}

ToolCollision::FinishLayerPose roadPose(double r, double degrees, double z, bool rapid, int layer)
{
    const double a = degrees * Math::kPi / 180.0;
    ToolCollision::FinishLayerPose pose;
    pose.direction = glm::vec3(float(std::cos(a)), float(std::sin(a)), 0.0f);
    pose.position = glm::vec3(float(r * std::cos(a)), float(r * std::sin(a)), float(z));
    pose.rapid = rapid;
    pose.layer = layer;
    return pose;
}

// A closed ring of cutting poses 0.01 mm off the section at height z, a
// degree apart as the finishing samples are.
std::vector<ToolCollision::FinishLayerPose> finishingRing(double z, int layer)
{
    std::vector<ToolCollision::FinishLayerPose> ring;
    for (int k = 0; k <= 360; ++k)
        ring.push_back(roadPose(sectionRadius(z) + 0.01, double(k), z, false, layer));
    return ring;
}

glm::dvec4 machineVertex(const ToolCollision::FinishLayerPose& pose)
{
    return ToolCollision::RoundedMachinePosition(
        {glm::dvec3(pose.position), glm::dvec3(pose.direction)});
}

std::vector<glm::dvec4> machineRoute(const std::vector<ToolCollision::FinishLayerPose>& poses)
{
    std::vector<ToolCollision::Pose> route;
    for (const ToolCollision::FinishLayerPose& pose : poses)
        route.push_back({glm::dvec3(pose.position), glm::dvec3(pose.direction)});
    return ToolCollision::RoundedMachineRoute(route);
}

// Whether the oracle finds the cutter, shrunk by the model's 1e-4 side
// tolerance, touching the shaft at any of the interior samples of the
// machine motion from a to b.
bool oracleTouchesMove(const ToolGeometry& tool, const ToolCollision::FinishLayerPose& a,
                       const ToolCollision::FinishLayerPose& b, int samples)
{
    const double angleA = ToolCollision::RotaryAngleOf(glm::dvec3(a.direction));
    const double turn = std::remainder(
        ToolCollision::RotaryAngleOf(glm::dvec3(b.direction)) - angleA, 2.0 * Math::kPi);
    for (int k = 1; k < samples; ++k) {
        glm::dvec4 m;
        ToolCollision::InterpolateMachinePosition(m, tool, b.rapid, angleA, turn, angleA,
                                                  double(k) / double(samples),
                                                  glm::dvec3(a.position), glm::dvec3(b.position));
        if (roadShapes::oracleTouches(shaftMesh().triangles, tool,
                                      ToolCollision::Mesh::MachinePose(m), -1e-4))
            return true;
    }
    return false;
}

TEST(FourAxisCollisionRoad, ShaftSlicedAlongItsAxisHasOneRoundContourPerLayer)
{
    const LayerContourMap layers = FourAxisContours::ExtractRobustOuterContours(
        shaftModel(), {1, 0, 0}, 2.0f, 1e-5f, nullptr, true, 1.0f);
    ASSERT_EQ(layers.size(), 29u);
    const double inscribed = std::cos(Math::kPi / kShaftFacets);
    int expectedKey = 0;
    for (const auto& [key, contours] : layers) {
        EXPECT_EQ(key, expectedKey++);
        ASSERT_EQ(contours.size(), 1u) << "layer " << key;
        const double height = 3.0 + 2.0 * key;
        const double r = sectionRadius(height);
        EXPECT_GE(contours[0].size(), std::size_t(kShaftFacets)) << "layer " << key;
        for (const glm::vec3& p : contours[0]) {
            EXPECT_NEAR(p.x, height, 1e-4) << "layer " << key;
            const double radius = std::hypot(p.y, p.z);
            EXPECT_GE(radius, r * inscribed - 1e-4) << "layer " << key;
            EXPECT_LE(radius, r + 1e-4) << "layer " << key;
        }
    }
}

TEST(FourAxisCollisionRoad, RingMovesAreProvenClearOrRefused)
{
    for (const bool tapered : {false, true}) {
        const ToolGeometry tool = roadTool(tapered);
        std::vector<std::vector<ToolCollision::FinishLayerPose>> rings;
        for (const double z : {10.0, 30.0, 50.0})
            rings.push_back(finishingRing(z, int(rings.size())));
        int proven = 0;
        for (const std::vector<ToolCollision::FinishLayerPose>& ring : rings) {
            // A along the ring as the program writes it: continuous through
            // the direction's wrap at 180 degrees.
            const std::vector<glm::dvec4> machine = machineRoute(ring);
            for (std::size_t k = 0; k < ring.size(); ++k) {
                // Machine vertex and pose are one another's inverse.
                const ToolCollision::Pose back = ToolCollision::Mesh::MachinePose(machine[k]);
                EXPECT_NEAR(glm::length(back.position - glm::dvec3(ring[k].position)), 0.0, 2e-5);
                if (k == 0)
                    continue;
                const glm::dvec4& from = machine[k - 1];
                const glm::dvec4& to = machine[k];
                EXPECT_NEAR(to.w - from.w, -1.0, 1e-4) << tapered << " move " << k;
                const MachineSweepResult result =
                    shaftMesh().CheckMachineSweep(tool, from, to, 256, 0.0);
                EXPECT_EQ(result.status, 0) << tapered << " move " << k;
                if (result.status != 0)
                    continue;
                ++proven;
                // The oracle is slow: two moves round each ring.
                if (k % 180 == 45) {
                    EXPECT_FALSE(oracleTouchesMove(tool, ring[k - 1], ring[k], 3))
                        << tapered << " ring " << ring[k].layer << " move " << k;
                }
            }
        }
        // Turning about the axis at a fixed distance is provable a degree at
        // a time, the wrap included.
        EXPECT_EQ(proven, 3 * 360) << tapered;

        // Straight across the shoulders from the small section to the big one.
        const MachineSweepResult across = shaftMesh().CheckMachineSweep(
            tool, machineVertex(rings[0][0]), machineVertex(rings[2][0]), 256, 0.0);
        EXPECT_NE(across.status, 0) << tapered;
        // 0.5 mm into the middle section, where the oracle finds contact too.
        const ToolCollision::FinishLayerPose inside = roadPose(14.5, 120, 30, false, 1);
        EXPECT_TRUE(roadShapes::oracleTouches(
            shaftMesh().triangles, tool, ToolCollision::Mesh::MachinePose(machineVertex(inside)),
            -1e-4));
        const MachineSweepResult into = shaftMesh().CheckMachineSweep(
            tool, machineVertex(rings[1][120]), machineVertex(inside), 256, 0.0);
        EXPECT_EQ(into.status, 1) << tapered;
        EXPECT_TRUE(into.endpointCollision) << tapered;
    }
}

// Rings on the three sections and a fourth beside the last, joined by full
// retracts to 40 mm, transfers and approaches 0.5 mm above the next ring.
std::vector<ToolCollision::FinishLayerPose> retractedRoute()
{
    std::vector<ToolCollision::FinishLayerPose> route{roadPose(40, 0, 10, true, 0)};
    const double heights[] = {10.0, 30.0, 50.0, 54.0};
    for (int layer = 0; layer < 4; ++layer) {
        const double z = heights[layer];
        if (layer > 0) {
            const double from = heights[layer - 1];
            route.push_back(roadPose(40, 0, from, true, layer - 1));
            route.push_back(roadPose(40, 0, z, true, layer));
            route.push_back(roadPose(sectionRadius(z) + 0.51, 0, z, true, layer));
        }
        const std::vector<ToolCollision::FinishLayerPose> ring = finishingRing(z, layer);
        route.insert(route.end(), ring.begin(), ring.end());
    }
    route.push_back(roadPose(40, 0, 54, true, 3));
    return route;
}

std::vector<ToolCollision::FinishLayerPose>
cuttingPoses(const std::vector<ToolCollision::FinishLayerPose>& route)
{
    std::vector<ToolCollision::FinishLayerPose> out;
    for (const ToolCollision::FinishLayerPose& pose : route) {
        if (!pose.rapid)
            out.push_back(pose);
    }
    return out;
}

TEST(FourAxisCollisionRoad, ShortenedRetractsKeepTheCutAndNeverTouchTheShaft)
{
    for (const bool tapered : {false, true}) {
        const ToolGeometry tool = roadTool(tapered);
        const std::vector<ToolCollision::FinishLayerPose> before = retractedRoute();
        std::vector<ToolCollision::FinishLayerPose> route = before;
        const FourAxisFinishing::FinishRetractionStats stats =
            FourAxisFinishing::ShortenRetractions(route, shaftMesh(), tool, 0.005, 0.0);
        // Beside the last ring the direct move is shortest; across the
        // shoulders only a transfer just above the higher section is clear.
        EXPECT_EQ(stats.direct, 1u) << tapered;
        EXPECT_EQ(stats.lowered, 2u) << tapered;
        EXPECT_EQ(stats.originalFallback, 0u) << tapered;
        EXPECT_LT(route.size(), before.size());

        const std::vector<ToolCollision::FinishLayerPose> cutBefore = cuttingPoses(before);
        const std::vector<ToolCollision::FinishLayerPose> cutAfter = cuttingPoses(route);
        ASSERT_EQ(cutAfter.size(), cutBefore.size());
        for (std::size_t k = 0; k < cutAfter.size(); ++k) {
            EXPECT_EQ(cutAfter[k].position, cutBefore[k].position) << k;
            EXPECT_EQ(cutAfter[k].layer, cutBefore[k].layer) << k;
        }
        int linked = 0;
        for (std::size_t k = 1; k < route.size(); ++k) {
            if (!route[k].link)
                continue;
            ++linked;
            EXPECT_TRUE(route[k].continuousCheck);
            EXPECT_FALSE(oracleTouchesMove(tool, route[k - 1], route[k], 4))
                << tapered << " move into " << k;
        }
        EXPECT_EQ(linked, 1 + 2 * 3) << tapered;
    }
}

} // namespace
