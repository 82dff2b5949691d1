#pragma once
// Two steps of the finishing stage with rules of their own: the finishing
// planner's settings record and the stage-wide safety radius.

#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/LayerFrame.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/contours/PlannerParameters.h"
#include "toolpath/fouraxis/contours/StageSettings.h"

#include <memory>

namespace FourAxisFinishing {

// The planner's record from the stage settings: the collision view of a
// tapered flat end is a tapered ball, negative counts become 0.
FourAxisContours::PlannerParameters
FinishStagePlannerParameters(const FourAxisContours::FinishStageSettings& settings,
                             const glm::vec3& sliceNormal,
                             const std::shared_ptr<ToolCollision::Mesh>& planningMesh);

// The radius of the cylinder the connections retract to: the largest reach
// from the rotary axis (through centre, in the layer frame) of the tool-safe
// contours and the segment poses when the radius is dynamic, at least the
// planning model's reach plus half the shank in FAST validation, plus the
// clearance (at least 0.1); 150 when nothing reaches out. Never inside the
// stock's outer radius plus that clearance, where the stock is known.
float FinishStageSafetyRadius(const FourAxisContours::MdsLayerSet& set,
                              const FourAxisContours::LayerContours& toolSafe,
                              const FourAxisContours::FinishStageSettings& settings,
                              const ToolCollision::Mesh* planningMesh, const glm::vec3& centre,
                              const FourAxisContours::LayerFrame& frame);

} // namespace FourAxisFinishing
