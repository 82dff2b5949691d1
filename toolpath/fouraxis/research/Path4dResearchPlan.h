#pragma once
// The research plan of a whole part over the rest planner's settings.

#include "toolpath/fouraxis/rest/RestPlanner.h"

namespace FourAxisResearch {

// The slice direction and planning frame, the cylinder stock, the layers
// (raw atoms when rawSlices, and then no finishing), every layer's closed
// finishing loop in parallel, the optional roughing (axial Z x A coverage or
// rotary offset loops), then roughing and finishing poses joined into one
// list. Progress goes to the report sink. Throws std::runtime_error "Mesh
// slicing produced no valid contours", the lowest failing layer's or
// slice's error, the assembly's errors, and std::length_error "Radial
// roughing grid exceeds the supported cell count"; no partial result.
Path4d::RoughingPlanningResult Plan(const Path4d::Planner& planner,
                                    const FourAxisContours::TriangleMesh& mesh, bool rawSlices);

} // namespace FourAxisResearch
