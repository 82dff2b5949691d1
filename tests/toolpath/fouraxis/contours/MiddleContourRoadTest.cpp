// The middle stage's contour road over a turned part: the stepped shaft is
// sliced along its axis at half the middle tool's tip diameter, its layers
// are made tool-safe, and the planner's closed backbone and reachable
// contours give tool poses that the oracle checks against the shaft.

#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/ContourPlanners.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/contours/ToolSafeContours.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace middleRoad = brenwick::test::fouraxis;

// Used both to build the shaft and to work out the radius of its inscribed circle in the test, so
// the two stay in step.
constexpr int kRoadFacets = 96;

// Built on first use and then shared, so both tool kinds are checked against the same triangles.
const middleRoad::Triangles& roadShaft()
{
    static const middleRoad::Triangles triangles =
        middleRoad::shaftTriangles(middleRoad::steppedShaftShape(kRoadFacets));
    return triangles;
}

// The mesh lives in the rotary axis frame. posesOf moves its poses into that same frame; with
// different frames the collision checks would compare unrelated places.
const ToolCollision::Mesh& roadShaftMesh()
{
    static const ToolCollision::Mesh mesh(roadShaft(), middleRoad::rotaryAxisFrame());
    return mesh;
}

// The middle tool: 6 mm, flat or ball end.
ToolGeometry middleTool(int kind)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.tipDiameter = 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 40.0;
    tool.cuttingLength = 20.0;
    return tool;
}

// What the middle stage passes its planner.
FourAxisContours::MiddlePlanner middleStagePlanner(const ToolGeometry& tool)
{
    // The lengths that depend on the tool are derived from it: with a 6 mm tip, the layer height
    // and the tip radius are both 3. The test slices its contours with the same half diameter.
    FourAxisContours::PlannerParameters p;
    p.cutting_tool = tool;
    p.layer_height_mm = float(tool.tipDiameter / 2.0);
    p.atomic_spacing_mm = 0.2f;
    // posesOf turns direction indices into angles with this same step, written there in radians,
    // so both have to change together.
    p.direction_step_deg = 5.0f;
    p.tool_tip_radius_mm = float(tool.tipDiameter / 2.0);
    p.tool_shank_radius_mm = float(tool.shankDiameter / 2.0);
    p.min_tool_length_mm = 0.001f;
    p.tool_length_mm = float(tool.overallLength);
    p.reach_length_mm = float(tool.overallLength);
    p.retract_distance_mm = 200.0f;
    p.collision_allowance_mm = 0.0001f;
    p.feed_rate_mm_per_min = 800.0f;
    p.orientation_candidates = 2000;
    p.direction_smoothing_iterations = 200;
    p.min_mds_segment_length_mm = 5.0f;
    // The slice direction is fixed to the shaft's axis and the search for an orientation is
    // switched off.
    p.requested_slice_direction = {1, 0, 0};
    p.optimize_orientation = false;
    p.connection_strategy = 1;
    return FourAxisContours::MiddlePlanner(p);
}

// Discards reports while it lives and then restores the former sink, also when a failed assertion
// leaves the test early.
class SilentReports
{
public:
    SilentReports()
        : previous_(FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {}))
    {
    }
    ~SilentReports() { FourAxis::SetReportSink(previous_); }

private:
    FourAxis::ReportSink previous_;
};

// A pose of a segment as the pipeline exports it: tool tip and axis in
// model coordinates, then in the collision model's frame and as machine
// X, Y, Z, A.
struct RoadPose
{
    glm::vec3 modelTip;
    glm::vec3 modelAxis;
    glm::dvec4 machine;
};

// Turns planned atoms into tool poses by undoing the planning frame, then applying the collision
// frame, then converting to machine coordinates. Atoms come out in segment order, layer by layer.
std::vector<RoadPose> posesOf(const FourAxisContours::PlanningResult& result)
{
    // For a rotation the transpose is the inverse.
    const glm::mat3 back = glm::transpose(result.rotation);
    const PlanningFrame meshFrame = middleRoad::rotaryAxisFrame();
    std::vector<RoadPose> poses;
    for (std::size_t i = 0; i < result.layers.size(); ++i)
        for (const FourAxisContours::MdsSegment& segment : result.layer_segments[i])
            for (std::size_t a = 0; a < segment.atoms.size(); ++a) {
                // Segments store indices only: the contour number picks a contour of the same
                // layer and the atom number a place on it.
                const FourAxisContours::ContourAtom& atom =
                    result.layers[i]
                        .contours[std::size_t(segment.contour)][std::size_t(segment.atoms[a])];
                // The lowest direction of the arc stands for the whole arc. At 5 degrees a step,
                // index 18 gives 90 degrees and the axis (0, 1, 0) in the planning frame.
                const float angle = float(segment.arcs[a].directions.Lowest()) * 0.08726647f;
                RoadPose pose;
                // The translation was added after the rotation, so it has to be taken off before
                // rotating back. The axis below is a direction and is only rotated.
                pose.modelTip = back * (atom.toolPoint - result.planning_translation);
                pose.modelAxis = back * glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
                const ToolCollision::Pose planning{
                    glm::dvec3(meshFrame.rotation * pose.modelTip + meshFrame.translation),
                    glm::dvec3(meshFrame.rotation * pose.modelAxis)};
                // The position is kept as rounded for the machine, so the later checks include the
                // rounding error.
                pose.machine = ToolCollision::RoundedMachinePosition(planning);
                poses.push_back(pose);
            }
    return poses;
}

TEST(MiddleContourRoad, ClosedBackboneAndReachableContoursKeepOffTheShaft)
{
    SilentReports quiet;
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const ToolGeometry tool = middleTool(kind);
        // Serves as slice spacing and as offset distance; it equals the tip radius, 3 for this
        // tool.
        const float spacing = float(tool.tipDiameter / 2.0);
        const LayerContourMap outer = FourAxisContours::ExtractRobustOuterContours(
            roadShaft(), {1, 0, 0}, spacing, 1e-5f, nullptr, true);
        ASSERT_GE(outer.size(), 15u);
        // The contours are moved out by the tip radius, so a tool centred on them just clears the
        // section they came from.
        const LayerContourMap safe =
            FourAxisContours::BuildToolSafeContours(outer, {1, 0, 0}, spacing, spacing);
        ASSERT_EQ(safe.size(), outer.size());
        const FourAxisContours::MiddlePlanner planner = middleStagePlanner(tool);

        // The same contours are passed for both contour arguments.
        const FourAxisContours::PlanningResult backbone =
            planner.ComputeClosedBackboneContours(safe, safe, {1, 0, 0});
        ASSERT_EQ(backbone.layers.size(), safe.size());
        for (std::size_t i = 0; i < backbone.layers.size(); ++i) {
            EXPECT_EQ(backbone.layer_stats[i].unmachinable, 0u) << i;
            ASSERT_EQ(backbone.layers[i].contours.size(), 1u) << i;
            ASSERT_EQ(backbone.layer_segments[i].size(), 1u) << i;
            // A closed backbone is one loop for each layer that uses every atom of its contour.
            EXPECT_TRUE(backbone.layer_segments[i][0].closed_loop);
            EXPECT_EQ(backbone.layer_segments[i][0].atoms.size(),
                      backbone.layers[i].contours[0].size());
        }
        const FourAxisContours::PlanningResult reachable =
            planner.ComputeReachableContours(safe, {1, 0, 0});
        ASSERT_EQ(reachable.layers.size(), safe.size());
        for (const FourAxisContours::LayerStatistics& stats : reachable.layer_stats)
            EXPECT_EQ(stats.unmachinable, 0u);

        // Both results go through the same pose checks, so the reachable contours get no looser
        // limits than the backbone.
        for (const FourAxisContours::PlanningResult* result : {&backbone, &reachable}) {
            const std::vector<RoadPose> poses = posesOf(*result);
            ASSERT_FALSE(poses.empty());
            std::size_t checked = 0;
            for (std::size_t k = 0; k < poses.size(); ++k) {
                const RoadPose& pose = poses[k];
                // Back in model coordinates: off the smallest section's
                // inscribed circle by the tip radius.
                const float radial = std::hypot(pose.modelTip.y, pose.modelTip.z);
                // A section of radius 10 with 96 facets has an inscribed radius of 10 * cos(pi /
                // 96), about 9.995, so the tip must stay beyond about 12.995.
                EXPECT_GT(radial, 10.0f * std::cos(float(Math::kPi) / kRoadFacets) + spacing) << k;
                // Tool directions lie in the slice plane, so in model coordinates the axis has no
                // part along the shaft.
                EXPECT_NEAR(pose.modelAxis.x, 0.0f, 1e-5f) << k;
                EXPECT_NEAR(glm::length(pose.modelAxis), 1.0f, 1e-5f) << k;
                // Machine X is the model's x.
                EXPECT_NEAR(pose.machine.x, pose.modelTip.x, 1e-4) << k;
                // Going back from the machine coordinates means the collision checks see the
                // rounded pose and not the planned one.
                const ToolCollision::Pose machinePose =
                    ToolCollision::Mesh::MachinePose(pose.machine);
                EXPECT_FALSE(roadShaftMesh().Collides(tool, machinePose, 0.0, 1e-4)) << k;
                // Every pose goes through Collides, but only poses 0, 17, 34 and so on go to the
                // oracle as well.
                if (k % 17 == 0) {
                    ++checked;
                    EXPECT_FALSE(middleRoad::oracleTouches(roadShaftMesh().triangles, tool,
                                                           machinePose, -1e-4, 0.1))
                        << k;
                }
            }
            // More than 100 oracle checks need at least 1701 poses, so a result with few poses
            // cannot pass unnoticed.
            EXPECT_GT(checked, 100u);
        }
    }
}

} // namespace
