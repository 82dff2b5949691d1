// The roughing road over a turned part: the stepped shaft in a stock of
// radius 22, turned into the planning frame, sliced, roughed axially with a
// flat and a ball cutter, its components joined, every pose written as a
// machine position and judged by the oracle; and the middle tool's stretches
// on a C-profile slice.

#include "geometry/clipper2/Clipper2.h"
#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/OpenPieceLayers.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/roughing/OccludedRegion.h"
#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "toolpath/fouraxis/roughing/RadialCoverage.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/RoughingComponentConnection.h"
#include "toolpath/fouraxis/roughing/SliceLoopPlanning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

namespace road = brenwick::test::fouraxis;
using CoarsePath4d::PoseMotion;
using CoarsePath4d::RoughingLayer;
using CoarsePath4d::ToolPose;

// All lengths are in the planning frame's units, and radii are measured from the rotary axis.
constexpr float kStockRadius = 22.0f;
constexpr float kAllowance = 0.5f;
constexpr float kStepover = 2.0f;
constexpr float kCutterRadius = 3.0f;

// The quarter turn that puts the rotary axis (model +X) on planning +Z.
PlanningFrame quarterTurn()
{
    PlanningFrame frame;
    // glm takes columns, so these are the images of X, Y and Z: the point (20, 3, 4) goes to (3,
    // 4, 20). The axes are only permuted cyclically, which keeps the handedness and adds no
    // rounding.
    frame.rotation = glm::mat3(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    return frame;
}

// The vertex order is kept, so under a pure rotation the triangles still face the same way.
road::Triangles toPlanning(const road::Triangles& model, const PlanningFrame& frame)
{
    road::Triangles out;
    for (const auto& t : model)
        out.push_back({frame.rotation * t.v0 + frame.translation,
                       frame.rotation * t.v1 + frame.translation,
                       frame.rotation * t.v2 + frame.translation});
    return out;
}

// Kind 0 is the flat cutter and 1 the ball. The tool is given by diameters while the planner takes
// radii, hence the factor of 2.
ToolGeometry roughingCutter(int kind)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.tipDiameter = tool.shankDiameter = 2.0 * kCutterRadius;
    tool.overallLength = tool.cuttingLength = 30.0;
    return tool;
}

// Everything the planner needs from the part, built once and shared by both cutters: coarse slices
// to cut on, fine ones for collisions, and the vertices, repeated for each triangle that uses
// them.
struct ShaftRoad
{
    PlanningFrame frame = quarterTurn();
    // Built from frame, so it must stay declared after it: members are initialised in declaration
    // order.
    road::Triangles planning = toPlanning(road::shaftTriangles(road::steppedShaftShape(96)), frame);
    std::vector<RoughingLayer> layers;
    std::vector<RoughingLayer> collision;
    std::vector<glm::vec3> vertices;

    ShaftRoad()
    {
        Path4d::SliceSettings s;
        s.LayerHeight = 2.0f;
        layers = road::openPieceLayers(Path4d::SliceTrianglesByLayer(s, planning));
        s.LayerHeight = 0.5f; // the collision spacing
        collision = road::openPieceLayers(Path4d::SliceTrianglesByLayer(s, planning));
        for (const auto& t : planning)
            vertices.insert(vertices.end(), {t.v0, t.v1, t.v2});
    }
};

TEST(RadialRoughingRoad, ShaftRoughedAxiallyStaysOffThePartAndCoversTheStock)
{
    const ShaftRoad shaft;
    ASSERT_EQ(shaft.layers.size(), 27u); // 2 to 58, less the shoulders at 20 and 40
    // The mesh gets the triangles in the model's own frame with the turn beside them, not the ones
    // ShaftRoad has already turned.
    const ToolCollision::Mesh mesh(road::shaftTriangles(road::steppedShaftShape(96)), shaft.frame);

    // The kind never reaches the planner parameters, so both rounds plan the same road; only the
    // cutter given to the oracle changes.
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "flat" : "ball");
        CoarsePath4d::RoughingPlannerParameters p;
        p.ToolTipRadius = p.ToolShankRadius = p.RoughingToolRadius = kCutterRadius;
        p.LayerHeight = 2.0f;
        p.RoughingStepover = kStepover;
        p.RoughingFinishAllowance = kAllowance;
        p.RoughingSegmentSpacing = 0.75f;
        p.RoughingSafeClearance = 1.0f;
        p.GeometryTolerance = 1e-4f;
        const CoarsePath4d::RadialCoverageResult coverage = CoarsePath4d::PlanRadialCoverage(
            shaft.layers, shaft.collision, shaft.vertices, p, kStockRadius);
        EXPECT_EQ(coverage.UnreachableCells, 0u);
        ASSERT_FALSE(coverage.Components.empty());

        CoarsePath4d::RoughingPlanningResult result;
        result.Layers = shaft.layers;
        CoarsePath4d::RoughingAssembly assembly;
        // The assembly holds pointers, so result and p must outlive it. The poses checked below
        // are those the connection calls gather in result.
        assembly.Result = &result;
        assembly.Planner = &p;
        assembly.Transfers = &p;
        assembly.StockRadius = kStockRadius;
        for (const auto& component : coverage.Components)
            CoarsePath4d::ConnectRoughingComponent(assembly, component);

        const ToolGeometry cutter = roughingCutter(kind);
        const float safe = kStockRadius + p.RoughingSafeClearance;
        std::size_t judged = 0;
        for (std::size_t i = 0; i < result.Poses.size(); ++i) {
            const ToolPose& pose = result.Poses[i];
            // Each pose goes to a rounded machine position and back, so the oracle judges what the
            // machine would be told and not the planner's unrounded pose.
            const glm::dvec4 machine = ToolCollision::RoundedMachinePosition(
                {glm::dvec3(pose.ToolPosition), glm::dvec3(pose.ToolDirection)});
            // A non-finite value would make the pose computed from it meaningless, so the test
            // stops here.
            ASSERT_TRUE(std::isfinite(machine.w));
            const ToolCollision::Pose back = ToolCollision::Mesh::MachinePose(machine);
            const float r = std::hypot(pose.ToolPosition.x, pose.ToolPosition.y);
            if (pose.Motion == PoseMotion::Retract) {
                EXPECT_GE(r, safe - 1e-3f) << i;
            } else if (pose.Motion == PoseMotion::Cut) {
                // Outside the part plus allowance under the whole footprint.
                EXPECT_GT(r, road::steppedShaftEnvelope(pose.ToolPosition.z, kCutterRadius) +
                                 kAllowance - 1e-3f)
                    << i;
                // The oracle on every 40th cutting pose, cutter grown by the
                // allowance.
                if (judged++ % 40 == 0) {
                    // The cutter grows by 0.5 - 0.001 = 0.499, so a pose lying exactly at the
                    // allowance is not reported as a touch. The counter advances on cutting poses
                    // only, which makes the first, the 41st and the 81st the ones judged.
                    EXPECT_FALSE(
                        road::oracleTouches(mesh.triangles, cutter, back, kAllowance - 1e-3, 0.1))
                        << i;
                }
            }
            // Transfers come in along the tool axis from the safe circle.
            if (pose.Motion == PoseMotion::Transfer && i > 0 &&
                result.Poses[i - 1].Motion == PoseMotion::Retract) {
                // Turning while coming in would sweep the cutter sideways, so the first transfer
                // pose must keep the angle of the retract before it. Whole turns between the two
                // do not count.
                EXPECT_NEAR(std::fabs(Path4d::SignedTurn(pose.Angle - result.Poses[i - 1].Angle)),
                            0.0f, 1e-4f);
            }
        }

        // Coverage: at every slice the deepest axial cut reaches within one
        // stepover of the allowance surface under the footprint.
        for (const RoughingLayer& layer : shaft.layers) {
            // Starts at 23, outside the stock, and keeps that value if no cutting move crosses
            // this slice.
            float deepest = kStockRadius + 1.0f;
            for (std::size_t i = 1; i < result.Poses.size(); ++i) {
                const ToolPose& a = result.Poses[i - 1];
                const ToolPose& b = result.Poses[i];
                // Both ends must be cutting poses, otherwise the approach or retract between two
                // cuts would count as material removed.
                if (a.Motion != PoseMotion::Cut || b.Motion != PoseMotion::Cut)
                    continue;
                // A move covers every height between its ends, since poses need not fall on a
                // slice: one from z = 3.6 to 4.2 covers the slice at 4. The slack of 1e-4 admits
                // moves that end on the slice.
                const float lo = std::min(a.ToolPosition.z, b.ToolPosition.z);
                const float hi = std::max(a.ToolPosition.z, b.ToolPosition.z);
                if (layer.Height >= lo - 1e-4f && layer.Height <= hi + 1e-4f)
                    deepest = std::min(deepest, std::hypot(b.ToolPosition.x, b.ToolPosition.y));
            }
            // Radius layers are one stepover apart, so the deepest clear one can lie up to 2 above
            // the allowance surface. The limit is therefore the envelope plus 0.5 + 2 + 0.001 =
            // 2.501.
            EXPECT_LE(deepest, road::steppedShaftEnvelope(layer.Height, kCutterRadius) +
                                   kAllowance + kStepover + 1e-3f)
                << layer.Height;
        }
    }
}

TEST(RadialRoughingRoad, MiddleToolStretchesStayInTheCProfilesHiddenRegion)
{
    const road::Triangles planning = toPlanning(road::cProfile(), quarterTurn());
    Path4d::SliceSettings s;
    // This step fits the profile's length just once, so there is a single plane to work on.
    s.LayerHeight = 20.0f;
    const auto sliced = Path4d::SliceTrianglesByLayer(s, planning);
    ASSERT_EQ(sliced.size(), 1u);
    const std::vector<RoughingLayer> layers = road::openPieceLayers(sliced);
    const RoughingLayer& layer = layers.front();
    std::vector<ToolPose> loop;
    std::vector<const CoarsePath4d::AtomicSegment*> all;
    // Each piece adds only its start, because its end is the start of the next one. The pointers
    // in all refer to pieces owned by layers, which must stay unchanged while the search uses
    // them.
    for (const auto& piece : layer.Contours.front()) {
        ToolPose pose;
        pose.ToolPosition = pose.ContactPoint = piece.Start;
        loop.push_back(pose);
        all.push_back(&piece);
    }
    Path4d::SliceLoopParameters p;
    p.Tool.ToolTipRadius = p.Tool.ToolShankRadius = 1.0f;
    p.Tool.ToolLength = 2.0f;
    p.RoughingStepover = 1.5f;
    p.RoughingFinishAllowance = 1.2f;
    p.RoughingSegmentSpacing = 0.5f;
    const auto path = Path4d::FindClosedOrientations(
        layer, loop, all, p, nullptr, -1.0f, layer.Height, 25.0f, Path4d::SliceLoopMode::Middle);
    ASSERT_FALSE(path.empty());

    const Clipper2Lib::PathsD hidden = Path4d::OccludedRegion(Path4d::SliceLoopFromPoses(loop));
    // Grown by 0.001 so that a stretch running along the border of the hidden region still counts
    // as inside after rounding.
    Clipper2Lib::PathsD grown = Clipper2Lib::InflatePaths(
        hidden, 1e-3, Clipper2Lib::JoinType::Miter, Clipper2Lib::EndType::Polygon, 2.0, 6);
    const ToolCollision::Mesh mesh(road::cProfile(), quarterTurn());
    ToolGeometry ball;
    ball.kind = 1;
    ball.tipDiameter = ball.shankDiameter = 2.0;
    ball.overallLength = ball.cuttingLength = 1.0; // the ball alone
    for (const ToolPose& pose : path) {
        const Clipper2Lib::PointD at(pose.ToolPosition.x, pose.ToolPosition.y);
        bool inside = false;
        for (const auto& region : grown)
            inside = inside || Clipper2Lib::PointInPolygon(at, region) !=
                                   Clipper2Lib::PointInPolygonResult::IsOutside;
        // A position passes if it lies in or on the border of at least one of the grown regions.
        EXPECT_TRUE(inside) << at.x << " " << at.y;
        // Every stretch lies at least the allowance (1.2) off the part, so a
        // 1 mm ball from there, grown by 0.19, touches nothing.
        const ToolCollision::Pose tip{glm::dvec3(pose.ToolPosition),
                                      glm::dvec3(pose.ToolDirection)};
        EXPECT_FALSE(road::oracleTouches(mesh.triangles, ball, tip, 0.19, 0.1))
            << at.x << " " << at.y;
    }
}

} // namespace
