#pragma once
// The all-layers research plan of both contour planners.

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

namespace FourAxisResearch {

// The mesh in the planner's planning frame, sliced; every layer's MDS
// segments, the short clusters between long ones removed, joined into one
// closed pose list by the connection strategy, layers in parallel; the
// layers' pose lists in layer order. Progress lines go to the report sink.
// Throws std::runtime_error "Mesh slicing produced no valid contours", or
// the error of the lowest failing layer; no partial result.
FourAxisContours::PlanningResult ConnectMdsSegments(const FourAxisContours::MiddlePlanner& planner,
                                                    const FourAxisContours::TriangleMesh& mesh);

// As the middle stage's, over this stage's layers (contracted by the tool
// profile), pose builder and collision tool.
FourAxisContours::PlanningResult ConnectMdsSegments(const FourAxisContours::FinishPlanner& planner,
                                                    const FourAxisContours::TriangleMesh& mesh);

} // namespace FourAxisResearch
