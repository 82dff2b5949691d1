/*
 * Turns planning-frame triangles into layers in two steps, slicing and then conversion; both
 * functions share the slicer and differ in the height floor and in whether contours are offset for
 * the tool.
 */
#include "toolpath/fouraxis/research/Path4dSliceAtoms.h"

#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"

namespace FourAxisResearch {

std::vector<Path4d::RoughingLayer>
SliceRawAtoms(const std::vector<ToolCollision::MeshSlicerTriangle>& planningTriangles,
              float layerHeight, float tolerance)
{
    return CoarsePath4d::UnoffsetLayersFromSlices(
        CoarsePath4d::SlicePlanningTriangles(planningTriangles, layerHeight, 0.001f, tolerance));
}

std::vector<Path4d::RoughingLayer>
SliceToolOffsetAtoms(const std::vector<ToolCollision::MeshSlicerTriangle>& planningTriangles,
                     const CoarsePath4d::RoughingPlannerParameters& parameters)
{
    // The slicer needs only height and tolerance, while the offsetting gets the full settings.
    return CoarsePath4d::OffsetLayersFromSlices(
        CoarsePath4d::SlicePlanningTriangles(planningTriangles, parameters.LayerHeight, 0.0001f,
                                             parameters.GeometryTolerance),
        parameters);
}

} // namespace FourAxisResearch
