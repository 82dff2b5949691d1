#pragma once
// The workpiece of the roughing planner, in model coordinates: the contour
// planners' record. The vertices place the planning frame and bound the
// stock; the triangles are sliced and score slice directions.

#include "toolpath/fouraxis/contours/PlannerTriangleMesh.h"

namespace CoarsePath4d {
} // namespace CoarsePath4d
