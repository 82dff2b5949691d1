// The contour planners' checks and adjustments of their settings.

#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A tool that the finishing planner accepts. Tests that need a refusal start from it and spoil a
// single field.
ToolGeometry plannerTool()
{
    ToolGeometry tool;
    tool.kind = 0;
    tool.tipDiameter = 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 40.0;
    tool.cuttingLength = 20.0;
    return tool;
}

std::string constructionError(const FourAxisContours::PlannerParameters& p)
{
    // An empty result means that the planner was built. Only std::invalid_argument is turned into
    // text, so an exception of another type fails the calling test.
    try {
        FourAxisContours::MiddlePlanner planner(p);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return {};
}

std::string finishConstructionError(const FourAxisContours::PlannerParameters& p)
{
    // The same check for the finishing planner, which also validates its two tools, so callers
    // must fill those in to get past that step.
    try {
        FourAxisContours::FinishPlanner planner(p);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return {};
}

TEST(ContourPlanner, RaisesValuesToTheirBounds)
{
    // Values below the bound are raised to 1, and 1 itself, which lies on the bound, must stay.
    for (const int candidates : {0, -3, 1}) {
        FourAxisContours::PlannerParameters p;
        p.layer_height_mm = 0.0f;
        p.atomic_spacing_mm = -1.0f;
        p.tool_tip_radius_mm = 0.0f;
        p.tool_shank_radius_mm = -2.0f;
        p.min_tool_length_mm = 0.0f;
        p.tool_length_mm = 0.0f;
        // This field is limited from above, unlike the others set here: 12.5 is lowered to 5.
        p.direction_step_deg = 12.5f;
        p.retract_distance_mm = 0.5f;
        p.orientation_candidates = candidates;
        p.min_mds_segment_length_mm = -1.0f;
        p.research_min_length_mm = -4.0f;
        p.requested_slice_direction = {0, 0, 2};
        const FourAxisContours::PlannerParameters& q =
            FourAxisContours::MiddlePlanner(p).Parameters();
        EXPECT_EQ(q.layer_height_mm, 0.001f);
        EXPECT_EQ(q.atomic_spacing_mm, 0.001f);
        EXPECT_EQ(q.tool_tip_radius_mm, 0.001f);
        // The tip has to be raised first. Measured against its original value of 0, the shank
        // would end at 0 instead of 0.001.
        EXPECT_EQ(q.tool_shank_radius_mm, 0.001f); // raised to the tip
        EXPECT_EQ(q.min_tool_length_mm, 0.001f);
        EXPECT_EQ(q.tool_length_mm, 0.001f);
        EXPECT_EQ(q.direction_step_deg, 5.0f);
        EXPECT_EQ(q.retract_distance_mm, 1.0f);
        EXPECT_EQ(q.orientation_candidates, 1);
        EXPECT_EQ(q.min_mds_segment_length_mm, 0.0f);
        EXPECT_EQ(q.research_min_length_mm, 0.0f);
        // The direction is scaled to unit length, so (0, 0, 2) and (0, 0, 1) ask for the same
        // slices.
        EXPECT_EQ(q.requested_slice_direction, glm::vec3(0, 0, 1));
    }
    // Values above their bounds, and the unadjusted fields, stay.
    FourAxisContours::PlannerParameters p;
    // The shank is already wider than the tip, so the rule that lifts it to the tip radius must
    // leave it at 4.
    p.tool_tip_radius_mm = 3.0f;
    p.tool_shank_radius_mm = 4.0f;
    p.collision_allowance_mm = -1.0f;
    p.orientation_candidates = 7;
    const FourAxisContours::PlannerParameters& q = FourAxisContours::MiddlePlanner(p).Parameters();
    EXPECT_EQ(q.tool_shank_radius_mm, 4.0f);
    EXPECT_EQ(q.collision_allowance_mm, -1.0f);
    EXPECT_EQ(q.orientation_candidates, 7);
}

TEST(ContourPlanner, RefusesZeroDirectionAndNonFiniteNumbers)
{
    FourAxisContours::PlannerParameters p;
    p.requested_slice_direction = {0, 0, 0};
    EXPECT_EQ(constructionError(p), "SliceDirection cannot be the zero vector");

    // Bounds alone would not stop these values: NaN compares false with every number, and infinity
    // lies above every lower bound.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (const float value : bad) {
        FourAxisContours::PlannerParameters q;
        q.tool_tip_radius_mm = value;
        EXPECT_EQ(constructionError(q), "Planner parameters must be finite numbers");
        // Resetting the record leaves one bad field at a time, so each message can be traced to
        // the field just set.
        q = {};
        q.reach_length_mm = value;
        EXPECT_EQ(constructionError(q), "Planner parameters must be finite numbers");
        q = {};
        q.requested_slice_direction.y = value;
        EXPECT_EQ(constructionError(q), "Planner parameters must be finite numbers");
    }
}

TEST(ContourPlanner, FinishingPlannerChecksItsToolsFirst)
{
    FourAxisContours::PlannerParameters p;
    p.cutting_tool = plannerTool();
    p.collision_tool = plannerTool();
    p.tool_tip_radius_mm = 0.0f;
    p.requested_slice_direction = {0, 3, 0};
    // With valid tools the finishing planner adjusts its settings in the same way: the tip radius
    // rises from 0 to 0.001 and (0, 3, 0) is scaled to (0, 1, 0).
    const FourAxisContours::FinishPlanner planner(p);
    EXPECT_EQ(planner.Parameters().tool_tip_radius_mm, 0.001f);
    EXPECT_EQ(planner.Parameters().requested_slice_direction, glm::vec3(0, 1, 0));

    // The tool checks come before the finite-number and direction checks.
    FourAxisContours::PlannerParameters bad = p;
    // All three faults are present at once, and the message shows which check ran first. They are
    // then mended one by one in the order of the checks, so each step uncovers the next message.
    bad.collision_tool.tipDiameter = -1.0;
    bad.reach_length_mm = std::numeric_limits<float>::quiet_NaN();
    bad.requested_slice_direction = {0, 0, 0};
    const std::string toolMessage = finishConstructionError(bad);
    // The wording of the tool message is left open. It only has to exist and differ from the
    // finite-number message that would appear if the order were reversed.
    EXPECT_FALSE(toolMessage.empty());
    EXPECT_NE(toolMessage, "Planner parameters must be finite numbers");
    bad.collision_tool = plannerTool();
    // The direction is still zero here, so this also shows that the finite-number check runs
    // before the direction check.
    EXPECT_EQ(finishConstructionError(bad), "Planner parameters must be finite numbers");
    bad.reach_length_mm = 10.0f;
    EXPECT_EQ(finishConstructionError(bad), "SliceDirection cannot be the zero vector");
}

TEST(ContourPlanner, FinishingRecordSharesTheCollisionModel)
{
    const std::vector<ToolCollision::MeshSlicerTriangle> triangle{
        {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)}};
    // The count of owners starts at one with this pointer and becomes two when the parameters
    // below take their copy.
    auto mesh = std::make_shared<const ToolCollision::Mesh>(triangle, PlanningFrame{});
    FourAxisContours::PlannerParameters p;
    p.collision_mesh = mesh;
    p.cutting_tool = plannerTool();
    p.collision_tool = plannerTool();
    {
        const FourAxisContours::FinishPlanner planner(p);
        EXPECT_EQ(planner.Parameters().collision_mesh, mesh);
        // The three owners are the local pointer, p and the planner's own parameters. The planner
        // shares the mesh instead of copying it, and gives up its share at the end of the scope.
        EXPECT_EQ(mesh.use_count(), 3);
    }
    EXPECT_EQ(mesh.use_count(), 2);
    p.cutting_tool.overallLength = -1.0;
    // The braces matter: written with parentheses, this statement would declare a new variable
    // named p instead of building a planner from the existing one.
    EXPECT_THROW(FourAxisContours::FinishPlanner{p}, std::invalid_argument);
    EXPECT_EQ(mesh.use_count(), 2); // the argument's copy is released
}

} // namespace
