#pragma once
// The exact and the pruning tests behind ToolCollision::Mesh::Collides, shared
// with the sweep checks: a cutter's frame, whether a box may reach the grown
// cutter, and whether a triangle enters it.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/ToolCollisionPose.h"
#include "toolpath/fouraxis/collision/ToolCollisionTree.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>

namespace ToolCollision {

// The cutter's tip and orthonormal axes: d along the tool, e1 and e2 across.
struct ToolFrame
{
    glm::dvec3 tip{0.0};
    glm::dvec3 d{0.0, 0.0, 1.0};
    glm::dvec3 e1{1.0, 0.0, 0.0};
    glm::dvec3 e2{0.0, 1.0, 0.0};
};

// False when the pose cannot be judged: a non-finite number or a direction
// that does not normalise.
bool MakeToolFrame(const Pose& pose, ToolFrame& frame);

// tan of the taper half-angle for the tapered kinds, 0 for the others.
double ToolTaperSlope(const ToolGeometry& tool);

// Whether any point of the box may lie within the cutter grown by the
// clearance; extra widens the box along d, e1 and e2 (a translation sweep).
bool BoxMayTouchTool(const ToolGeometry& tool, const ToolFrame& frame, const glm::dvec3& boxMin,
                     const glm::dvec3& boxMax, double clearance,
                     const glm::dvec3& extra = glm::dvec3(0.0));

// Whether the triangle enters the cutter grown by clearance and shrunk
// radially by tolerance.
bool TriangleHitsTool(const ToolGeometry& tool, const ToolFrame& frame,
                      const TriangleRecord& triangle, double clearance, double tolerance);

// A convex polygon of points (x, y, h) in the tool frame, at most 12 points.
struct ToolPolygon
{
    std::array<glm::dvec3, 12> points;
    std::size_t count = 0;
};

// Keeps the part with h >= bound (keepAbove) or h <= bound. Throws
// std::out_of_range when more than 12 points would result.
ToolPolygon ClipPolygonAtHeight(const ToolPolygon& polygon, double bound, bool keepAbove);

// Whether x^2 + y^2 + a h^2 + b h + f < -1e-12 somewhere on the polygon,
// checked at the vertices, the stationary points of the edges and of the fan
// triangles.
bool QuadricNegativeOnPolygon(const ToolPolygon& polygon, double a, double b, double f);

} // namespace ToolCollision
