#pragma once
// The last touches on an axial roughing component: collinear poses merged,
// and the end turns at the first and last slice pushed past the part when
// the surface field allows.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <vector>

namespace CoarsePath4d {

// Drops the inner poses of straight stretches on one radius layer at one
// angle that keep going the same way along the axis.
void MergeCollinearRoughingPoses(std::vector<ToolPose>& poses);

// Moves each block of cutting poses on the first (last) slice by the end
// turn extension below (above) it, unless a move of the extended block
// touches the part plus allowance in the field.
void ExtendRoughingEndTurns(std::vector<ToolPose>& poses, const std::vector<RoughingLayer>& layers,
                            const RadialSurfaceField& field,
                            const RoughingPlannerParameters& parameters, float toolRadius);

} // namespace CoarsePath4d
