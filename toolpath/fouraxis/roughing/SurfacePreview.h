#pragma once
// The single-layer variant of axial roughing: one axial pass per field
// column that keeps the tool tip, slice by slice, at the smallest radius
// clearing the part plus allowance, tracing the part's outer shape.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/RadialCoverage.h"
#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <vector>

namespace CoarsePath4d {

// Fills the components (one pass per column, even columns upwards, odd ones
// downwards) and counters of result. Throws std::runtime_error "Surface
// preview requires stock clearance for the cutter envelope" (the lowest
// failing column's) when the safe radius is not clear.
void PlanSurfacePreview(RadialCoverageResult& result, const std::vector<RoughingLayer>& layers,
                        const RadialSurfaceField& field,
                        const RoughingPlannerParameters& parameters, float toolRadius,
                        float stockRadius);

// The lowest radius, to 0.0001 by bisection below safeRadius, at which the
// tool clears the envelope over [zmin, zmax] at column.
float LowestClearRadius(const RadialSurfaceField& field, float zmin, float zmax,
                        std::int32_t column, float toolRadius, float clearance, float safeRadius);

} // namespace CoarsePath4d
