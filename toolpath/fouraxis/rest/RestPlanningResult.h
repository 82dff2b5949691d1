#pragma once
// The rest planner's result and mesh are the roughing planner's records under
// the rest planner's names: one definition, so a roughing result passes to
// the rest planner unchanged.

#include "toolpath/fouraxis/roughing/CoarsePlanningResult.h"
#include "toolpath/fouraxis/roughing/CoarseTriangleMesh.h"

namespace Path4d {
using CoarsePath4d::RoughingPlanningResult;
} // namespace Path4d
