#pragma once
// The four-axis roughing planner: it holds one checked and raised settings
// record and nothing else, so one planner serves any number of meshes.

#include "CoarsePlannerParameters.h"
#include "CoarsePlanningResult.h"
#include "CoarseTriangleMesh.h"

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

    // Plans the mesh (model frame) into a roughing result: frame, slices,
    // roughing poses and, unless roughingOnly, one finishing circuit per
    // layer behind them. Progress lines go to the report sink. Throws
    // std::runtime_error "Mesh slicing produced no valid contours", "Unable
    // to generate a collision-free transfer between slice <a> and slice
    // <b>", and the errors of the stages it runs; no partial result.
    PlanningResult Plan(const TriangleMesh& mesh, bool roughingOnly) const;

private:
    PlannerParameters parameters_;
};

} // namespace CoarsePath4d
