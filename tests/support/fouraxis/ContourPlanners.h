#pragma once
// Contour planners and layer contours for the contour engine's tests.

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include <vector>

namespace brenwick::test::fouraxis {

// A flat end mill of the given tip and shank radii, 40 mm long.
inline ToolGeometry contourTool(double tipRadius, double shankRadius, int kind = 0)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.tipDiameter = 2.0 * tipRadius;
    tool.shankDiameter = 2.0 * shankRadius;
    tool.overallLength = 40.0;
    tool.cuttingLength = 20.0;
    tool.taperHalfAngle = kind >= 2 ? 10.0 : 0.0;
    return tool;
}

inline FourAxisContours::PlannerParameters middleParameters(float spacing, float tipRadius,
                                                            float shankRadius, float reach)
{
    FourAxisContours::PlannerParameters p;
    p.cutting_tool = contourTool(tipRadius, shankRadius);
    p.layer_height_mm = tipRadius;
    p.atomic_spacing_mm = spacing;
    p.tool_tip_radius_mm = tipRadius;
    p.tool_shank_radius_mm = shankRadius;
    p.tool_length_mm = 40.0f;
    p.reach_length_mm = reach;
    p.requested_slice_direction = {1, 0, 0};
    return p;
}

inline FourAxisContours::MiddlePlanner middlePlanner(float spacing, float tipRadius,
                                                     float shankRadius = 0.0f, float reach = 30.0f)
{
    return FourAxisContours::MiddlePlanner(
        middleParameters(spacing, tipRadius, shankRadius, reach));
}

inline FourAxisContours::FinishPlanner finishPlanner(float spacing, float tipRadius, int kind,
                                                     float reach = 30.0f)
{
    FourAxisContours::PlannerParameters p;
    p.cutting_tool = contourTool(tipRadius, 3.0, kind);
    p.collision_tool = p.cutting_tool;
    if (p.collision_tool.kind == 3)
        p.collision_tool.kind = 2;
    p.layer_height_mm = spacing;
    p.atomic_spacing_mm = spacing;
    p.tool_tip_radius_mm = tipRadius;
    p.tool_shank_radius_mm = 3.0f;
    p.tool_length_mm = 40.0f;
    p.reach_length_mm = reach;
    return FourAxisContours::FinishPlanner(p);
}

// A ball end of radius 1, 40 mm long, planned along model X (the axis of
// the shaft shapes) with the Figure 9 tour at the given layer height.
inline FourAxisContours::PlannerParameters ballAlongXParameters(float layerHeight)
{
    FourAxisContours::PlannerParameters p = middleParameters(0.5f, 1.0f, 1.0f, 30.0f);
    p.cutting_tool.kind = 1;
    p.cutting_tool.cuttingLength = 40.0;
    p.layer_height_mm = layerHeight;
    p.retract_distance_mm = 5.0f;
    p.requested_slice_direction = {1.0f, 0.0f, 0.0f};
    p.optimize_orientation = false;
    p.connection_strategy = 0;
    return p;
}

// A counter-clockwise rectangle at height z.
inline std::vector<glm::vec3> rectangleContour(float x0, float y0, float x1, float y1,
                                               float z = 0.0f)
{
    return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

} // namespace brenwick::test::fouraxis
