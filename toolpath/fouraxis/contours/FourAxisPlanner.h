#pragma once
// The middle stage's contour planner: built once per stage from its settings,
// which it adjusts and checks, then the contour operations run through it.
// Immutable after construction; one planner may serve several threads.

#include "LayerContourMap.h"
#include "PlannerParameters.h"
#include "PlanningResult.h"

#include <glm/vec3.hpp>

namespace FourAxis {

class Planner
{
public:
    // Throws std::invalid_argument "Planner parameters must be finite
    // numbers" for a float field that is not finite, then raises lengths to
    // their lower bounds (see the record), sets direction_step_deg to 5 and
    // normalises requested_slice_direction; a zero one throws
    // std::invalid_argument "SliceDirection cannot be the zero vector".
    explicit Planner(PlannerParameters parameters);

    const PlannerParameters& Parameters() const { return parameters_; }

private:
    PlannerParameters parameters_;
};

} // namespace FourAxis
