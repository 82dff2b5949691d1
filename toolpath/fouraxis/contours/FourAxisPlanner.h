#pragma once
// The middle stage's contour planner: built once per stage from its settings,
// which it adjusts and checks, then the contour operations run through it.
// Immutable after construction; one planner may serve several threads.

#include "toolpath/fouraxis/contours/LayerContourMap.h"
#include "toolpath/fouraxis/contours/PlannerParameters.h"
#include "toolpath/fouraxis/contours/PlannerTriangleMesh.h"
#include "toolpath/fouraxis/contours/PlanningResult.h"

#include <glm/vec3.hpp>

namespace FourAxisContours {

class MiddlePlanner
{
public:
    // Throws std::invalid_argument "Planner parameters must be finite
    // numbers" for a float field that is not finite, then raises lengths to
    // their lower bounds (see the record), sets direction_step_deg to 5 and
    // normalises requested_slice_direction; a zero one throws
    // std::invalid_argument "SliceDirection cannot be the zero vector".
    explicit MiddlePlanner(PlannerParameters parameters);

    const PlannerParameters& Parameters() const { return parameters_; }

    // Atoms, reachable directions and kept MDS segments of every layer of
    // safeContours (model coordinates) in the frame that turns sliceNormal
    // onto +Z and centres the layers on the axis. Reports progress and
    // timing lines; throws on empty input, a zero normal, or no usable
    // layer, and then returns nothing.
    PlanningResult ComputeReachableContours(const LayerContourMap& safeContours,
                                            glm::vec3 sliceNormal) const;

    // One smoothed tool direction per atom of each closed contour, tested
    // against the layer's safe and closed contours: a closed segment where
    // every atom is reachable, else open runs between the unreachable ones.
    // Layers without a safe layer of the same index are left out.
    PlanningResult ComputeClosedBackboneContours(const LayerContourMap& closedContours,
                                                 const LayerContourMap& safeContours,
                                                 glm::vec3 sliceNormal) const;

    // The reachable contours straight from a mesh (model coordinates): the
    // slice direction searched when optimize_orientation is set, else the
    // requested one; the mesh turned onto it and centred, sliced at the
    // layer height, each layer united with its two neighbours. Throws
    // std::runtime_error "Mesh slicing produced no valid contours" when no
    // layer gives atoms.
    PlanningResult ComputeReachableContours(const TriangleMesh& mesh) const;

private:
    PlannerParameters parameters_;
};

} // namespace FourAxisContours
