#pragma once
// The research plan's layers of atoms, sliced from the planning-frame mesh
// across the rotary axis (planning Z) by the roughing planner's slicing:
// tool-offset atoms for finishing (the contours grown by the finishing tip,
// each piece facing its nearest part point), or raw atoms (each edge of a
// slice contour as it is), which also make the axial roughing's envelope.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <vector>

namespace FourAxisResearch {

// Layer height raised to at least 0.001, tolerance to at least 0.0001.
std::vector<Path4d::RoughingLayer>
SliceRawAtoms(const std::vector<ToolCollision::MeshSlicerTriangle>& planningTriangles,
              float layerHeight, float tolerance);

// Layer height raised to at least 0.0001; grown by ToolTipRadius + 0.002,
// resampled at AtomicSpacing.
std::vector<Path4d::RoughingLayer>
SliceToolOffsetAtoms(const std::vector<ToolCollision::MeshSlicerTriangle>& planningTriangles,
                     const CoarsePath4d::RoughingPlannerParameters& parameters);

} // namespace FourAxisResearch
