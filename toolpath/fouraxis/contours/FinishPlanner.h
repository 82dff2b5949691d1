#pragma once
// The finishing stage's contour planner: the middle stage's design over the
// finishing settings, whose two tools are validated first.

#include "FinishPlannerParameters.h"
#include "FinishPlanningResult.h"
#include "LayerContourMap.h"
#include "PlanningFrame.h"

#include <glm/vec3.hpp>

namespace FinishPath4d {

class Planner
{
public:
    // ValidateToolGeometry on cutting_tool, then collision_tool (its
    // std::invalid_argument passes through), then the middle stage's checks
    // and adjustments.
    explicit Planner(PlannerParameters parameters);

    const PlannerParameters& Parameters() const { return parameters_; }

    // As the middle stage's, with atoms built layer after layer; a frame,
    // when given, replaces the computed rotation and translation. The
    // finishing-only members of the result keep their start values.
    PlanningResult ComputeReachableContours(const LayerContourMap& safeContours,
                                            glm::vec3 sliceNormal,
                                            const PlanningFrame* frame) const;

private:
    PlannerParameters parameters_;
};

} // namespace FinishPath4d
