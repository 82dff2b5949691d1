#pragma once
// The finishing stage's contour planner: the middle stage's design over the
// finishing settings, whose two tools are validated first.

#include "toolpath/fouraxis/collision/PlanningFrame.h"
#include "toolpath/fouraxis/contours/LayerContourMap.h"
#include "toolpath/fouraxis/contours/PlannerParameters.h"
#include "toolpath/fouraxis/contours/PlannerTriangleMesh.h"
#include "toolpath/fouraxis/contours/PlanningResult.h"

#include <glm/vec3.hpp>

namespace FourAxisContours {

class FinishPlanner
{
public:
    // ValidateToolGeometry on cutting_tool, then collision_tool (its
    // std::invalid_argument passes through), then the middle stage's checks
    // and adjustments.
    explicit FinishPlanner(PlannerParameters parameters);

    const PlannerParameters& Parameters() const { return parameters_; }

    // As the middle stage's, with atoms built layer after layer; a frame,
    // when given, replaces the computed rotation and translation. The
    // finishing-only members of the result keep their start values.
    PlanningResult ComputeReachableContours(const LayerContourMap& safeContours,
                                            glm::vec3 sliceNormal,
                                            const PlanningFrame* frame) const;

    // As the middle stage's from a mesh, the neighbours united one layer
    // after another; the result's slowest layer is reported, not kept.
    PlanningResult ComputeReachableContours(const FourAxisContours::TriangleMesh& mesh) const;

    // The finishing backbone of every layer of closedContours whose index
    // safeContours holds: atoms tested against the material near the layer
    // (for a tapered cutter outside fast mode, every slice of sliceContours
    // within a layer height plus half the shank), one direction per atom,
    // and for a tapered cutter the segments split at moves that are not
    // clear. Prints its report; throws on empty input, a zero normal, no
    // point or no usable layer, and then returns nothing.
    PlanningResult ComputeClosedBackboneContours(const LayerContourMap& closedContours,
                                                 const LayerContourMap& safeContours,
                                                 const LayerContourMap& sliceContours,
                                                 glm::vec3 sliceNormal,
                                                 const PlanningFrame* frame) const;

private:
    PlannerParameters parameters_;
};

} // namespace FourAxisContours
