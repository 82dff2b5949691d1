/*
 * Takes the requested slice direction or searches for one, then turns the mesh so that this
 * direction becomes +Z and shifts it onto the axis. One rotation and one translation serve
 * vertices and triangles alike, which keeps both in the same frame. The stock radius is measured
 * on the moved vertices, so it comes after the move.
 */
#include "toolpath/fouraxis/roughing/RoughingPlanFrame.h"

#include "toolpath/fouraxis/contours/BestSliceDirection.h"
#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CoarsePath4d {

glm::vec3 ChooseSliceDirection(const RoughingPlannerParameters& parameters,
                               const FourAxisContours::TriangleMesh& mesh)
{
    // The requested direction is returned as it stands, without normalising, and the mesh is not
    // looked at.
    if (!parameters.OptimizeOrientation)
        return parameters.SliceDirection;
    // The contour planner chooses its slice direction by the same rule.
    return FourAxisContours::BestSliceDirection(mesh.triangles,
                                                parameters.OrientationCandidateCount);
}

PlanningMesh MoveIntoPlanningFrame(const FourAxisContours::TriangleMesh& mesh,
                                   const glm::vec3& direction,
                                   FourAxisContours::HalfTurnHelper helper)
{
    PlanningMesh out;
    out.Frame.rotation =
        FourAxisContours::RotationBetweenDirections(direction, glm::vec3(0, 0, 1), helper);
    const glm::mat3& r = out.Frame.rotation;

    out.Vertices.reserve(mesh.vertices.size());
    constexpr float big = std::numeric_limits<float>::max();
    glm::vec3 lo(big), hi(-big);
    for (const glm::vec3& v : mesh.vertices) {
        out.Vertices.push_back(r * v);
        lo = glm::min(lo, out.Vertices.back());
        hi = glm::max(hi, out.Vertices.back());
    }
    // X from -3 to 7 gives a shift of -2 and a span of -5 to 5. Without vertices lo and hi still
    // hold the float limits, so the shift is skipped.
    if (!out.Vertices.empty())
        out.Frame.translation = glm::vec3(-(lo.x + hi.x) / 2.0f, -(lo.y + hi.y) / 2.0f, -lo.z);
    const glm::vec3& t = out.Frame.translation;
    for (glm::vec3& v : out.Vertices)
        v += t;

    out.Triangles.reserve(mesh.triangles.size());
    // Only the vertices shaped the box, so triangle corners must lie among them to end up centred
    // as well.
    for (const ToolCollision::MeshSlicerTriangle& tri : mesh.triangles)
        out.Triangles.push_back({r * tri.v0 + t, r * tri.v1 + t, r * tri.v2 + t});
    return out;
}

float DerivedStockRadius(const std::vector<glm::vec3>& planningVertices)
{
    if (planningVertices.empty())
        return 0.0f;
    constexpr float big = std::numeric_limits<float>::max();
    float loX = big, loY = big, hiX = -big, hiY = -big;
    for (const glm::vec3& v : planningVertices) {
        loX = std::min(loX, v.x);
        hiX = std::max(hiX, v.x);
        loY = std::min(loY, v.y);
        hiY = std::max(hiY, v.y);
    }
    const float width = hiX - loX;
    const float depth = hiY - loY;
    // A box 6 wide and 8 deep gives 10 / 2 = 5, the distance from its centre to a corner.
    return std::sqrt(width * width + depth * depth) / 2.0f;
}

} // namespace CoarsePath4d
