#pragma once
// The opening of every mesh-driven operation of both contour planners: the
// slice direction searched (optimize_orientation) or taken as requested,
// the rotation that turns it onto +Z, and the mesh moved into that frame.
// The result records of both stages carry the same frame fields.

#include "toolpath/fouraxis/contours/BestSliceDirection.h"
#include "toolpath/fouraxis/contours/PlannerTriangleMesh.h"
#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"
#include "toolpath/fouraxis/contours/TransformMeshToFrame.h"

#include <omp.h>

namespace FourAxisContours {

// Sets the result's workers, axis, rotation and translation; returns the
// mesh in the planning frame.
template <typename Result, typename StagePlanner>
TriangleMesh PlaceMeshInPlanningFrame(Result& result, const StagePlanner& planner,
                                      const TriangleMesh& mesh)
{
    const auto& p = planner.Parameters();
    result.openmp_workers = omp_get_max_threads();
    result.selected_rotation_axis =
        p.optimize_orientation ? BestSliceDirection(mesh.triangles, p.orientation_candidates)
                               : p.requested_slice_direction;
    result.rotation =
        RotationBetweenDirections(result.selected_rotation_axis, glm::vec3(0.0f, 0.0f, 1.0f));
    return TransformMeshToFrame(mesh, result.rotation, result.planning_translation);
}

} // namespace FourAxisContours
