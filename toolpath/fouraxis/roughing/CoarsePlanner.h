#pragma once
// The four-axis roughing planner: it holds one checked and raised settings
// record and nothing else, so one planner serves any number of meshes.

#include "CoarsePlannerParameters.h"

namespace CoarsePath4d {

class Planner
{
public:
    // Throws std::invalid_argument: "RoughingEndTurnExtension must be finite
    // and non-negative" (checked first), "Planner parameters must be finite
    // numbers", "GeometryTolerance must be finite and non-negative",
    // "SliceDirection cannot be the zero vector". Lengths below their
    // minimum are raised silently.
    explicit Planner(PlannerParameters parameters);

    const PlannerParameters& Parameters() const { return parameters_; }

private:
    PlannerParameters parameters_;
};

} // namespace CoarsePath4d
