#pragma once
// Where the roughing plan works: the slice direction it takes or searches,
// and the planning frame that turns that direction onto +Z and centres the
// part on the axis with its lowest point at Z = 0. Every later stage of the
// four-axis job shares this frame.

#include "toolpath/fouraxis/collision/PlanningFrame.h"
#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarseTriangleMesh.h"

#include <glm/vec3.hpp>

#include <vector>

namespace CoarsePath4d {

// The requested direction, or (optimising) of OrientationCandidateCount
// candidates on the upper half sphere the one most surface runs along; on
// equal scores the lower candidate. parameters are the planner's clamped ones.
glm::vec3 ChooseSliceDirection(const RoughingPlannerParameters& parameters,
                               const FourAxisContours::TriangleMesh& mesh);

// The workpiece moved into the planning frame of a unit slice direction.
struct PlanningMesh
{
    PlanningFrame Frame;
    std::vector<glm::vec3> Vertices;
    std::vector<ToolCollision::MeshSlicerTriangle> Triangles;
};

// The rotation maps direction onto +Z; the translation centres the rotated
// vertices' X-Y box on the axis and lifts their lowest point to 0 (none: no
// translation).
PlanningMesh MoveIntoPlanningFrame(
    const FourAxisContours::TriangleMesh& mesh, const glm::vec3& direction,
    FourAxisContours::HalfTurnHelper helper = FourAxisContours::HalfTurnHelper::XThenY);

// Half the diagonal of the vertices' X-Y box: the stock that just holds the
// part's box when none is given. 0 without vertices.
float DerivedStockRadius(const std::vector<glm::vec3>& planningVertices);

} // namespace CoarsePath4d
