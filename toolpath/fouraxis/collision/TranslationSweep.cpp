/*
 * Checks a straight move at constant direction by leaving the cutter at its start pose and moving
 * the workpiece the opposite way. Each triangle then sweeps out a prism, whose faces go through
 * TriangleHitsTool, and a point test catches a cutter enclosed by the prism. The bounding-box tree
 * is walked with two box tests, so prisms are built just for leaves the move may reach. A false
 * result means a hit or input that cannot be judged.
 */
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/collision/ToolPoseTests.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace ToolCollision {

namespace {

bool allFiniteTranslation(const glm::dvec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TriangleRecord recordOf(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c)
{
    TriangleRecord r;
    r.vertex0 = a;
    r.vertex1 = b;
    r.vertex2 = c;
    r.boxMin = glm::min(a, glm::min(b, c));
    r.boxMax = glm::max(a, glm::max(b, c));
    return r;
}

// The triangle's prism swept by shift, as seen from a cutter that stands
// still: start and end faces and two triangles per side.
std::array<TriangleRecord, 8> sweptPrism(const TriangleRecord& t, const glm::dvec3& shift)
{
    const glm::dvec3 v[3] = {t.vertex0, t.vertex1, t.vertex2};
    std::array<TriangleRecord, 8> faces;
    faces[0] = recordOf(v[0], v[1], v[2]);
    faces[1] = recordOf(v[0] + shift, v[1] + shift, v[2] + shift);
    for (int i = 0; i < 3; ++i) {
        const glm::dvec3& a = v[i];
        const glm::dvec3& b = v[(i + 1) % 3];
        // Both halves of the side must share the diagonal from a to b + shift, or the prism's
        // surface would have a gap.
        faces[std::size_t(2 + 2 * i)] = recordOf(a, b, b + shift);
        faces[std::size_t(3 + 2 * i)] = recordOf(a, b + shift, a + shift);
    }
    return faces;
}

// Whether the point lies inside the swept prism: on the centroid's side of
// every face plane.
bool insidePrism(const std::array<TriangleRecord, 8>& faces, const glm::dvec3& centroid,
                 const glm::dvec3& point)
{
    for (const TriangleRecord& f : faces) {
        const glm::dvec3 normal = glm::cross(f.vertex1 - f.vertex0, f.vertex2 - f.vertex0);
        const double pointSide = glm::dot(normal, point - f.vertex0);
        const double centroidSide = glm::dot(normal, centroid - f.vertex0);
        // Comparing signs makes the result independent of each face's winding. The test relies on
        // the prism being convex, and a point on a face plane counts as inside.
        if (pointSide * centroidSide < 0.0)
            return false;
    }
    return true;
}

bool boxesMeet(const glm::dvec3& aMin, const glm::dvec3& aMax, const glm::dvec3& bMin,
               const glm::dvec3& bMax)
{
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y &&
           aMin.z <= bMax.z && bMin.z <= aMax.z;
}

} // namespace

// The direction is taken from a alone and b contributes just its position, so the result holds for
// poses that share a direction.
bool Mesh::TranslationSweepClear(const ToolGeometry& tool, const Pose& a, const Pose& b,
                                 double clearance) const
{
    ToolFrame frame;
    // A move that cannot be judged is never answered "clear".
    if (!MakeToolFrame(a, frame) || !allFiniteTranslation(b.position) || !std::isfinite(clearance))
        return false;
    // Opposite to the tool's motion: a tool going from x = 0 to x = 10 sees the workpiece shift by
    // -10.
    const glm::dvec3 shift = a.position - b.position;
    if (glm::length(shift) < 1e-12)
        return !Collides(tool, a, clearance, 1e-4);
    if (nodes.empty())
        return true;

    const double length = tool.overallLength;
    const glm::dvec3 axis = length * frame.d;
    const double margin =
        (1.0 + ToolTaperSlope(tool)) * clearance + tool.shankDiameter / 2.0 + 1e-9;
    // Box around the tool axis at both ends of the move, widened by the largest grown radius. Axis
    // points in between are convex combinations of the end ones, so the box covers the whole move.
    const glm::dvec3 queryMin =
        glm::min(glm::min(a.position, b.position), glm::min(a.position + axis, b.position + axis)) -
        glm::dvec3(margin);
    const glm::dvec3 queryMax =
        glm::max(glm::max(a.position, b.position), glm::max(a.position + axis, b.position + axis)) +
        glm::dvec3(margin);
    // BoxMayTouchTool knows no motion, so the move becomes a tool at the midpoint and boxes
    // widened by half the shift on each tool axis: 10 units along d turn into 5 either way.
    ToolFrame middle = frame;
    middle.tip = (a.position + b.position) / 2.0;
    const glm::dvec3 extra(std::fabs(glm::dot(shift, frame.d)) / 2.0,
                           std::fabs(glm::dot(shift, frame.e1)) / 2.0,
                           std::fabs(glm::dot(shift, frame.e2)) / 2.0);
    const glm::dvec3 axisMiddle = a.position + frame.d * (length / 2.0);

    std::vector<std::int32_t> stack{0};
    while (!stack.empty()) {
        const MeshNode& node = nodes[std::size_t(stack.back())];
        stack.pop_back();
        if (!boxesMeet(node.boxMin, node.boxMax, queryMin, queryMax) ||
            !BoxMayTouchTool(tool, middle, node.boxMin, node.boxMax, clearance, extra))
            continue;
        if (node.left >= 0) {
            stack.push_back(node.right);
            stack.push_back(node.left);
            continue;
        }
        for (std::uint64_t i = node.first; i < node.end; ++i) {
            const TriangleRecord& t = triangles[i];
            const std::array<TriangleRecord, 8> faces = sweptPrism(t, shift);
            for (const TriangleRecord& face : faces) {
                if (TriangleHitsTool(tool, frame, face, clearance, 1e-4))
                    return false;
            }
            // Twice the prism's volume. A shift parallel to the triangle's plane gives a flat
            // prism without an interior, for which the side test would mean nothing.
            const double volume = std::fabs(
                glm::dot(shift, glm::cross(t.vertex1 - t.vertex0, t.vertex2 - t.vertex0)));
            if (volume > 1e-14) {
                const glm::dvec3 centroid = (t.vertex0 + t.vertex1 + t.vertex2) / 3.0 + shift / 2.0;
                // When no face enters the cutter, it lies either wholly outside the prism or
                // wholly inside, so one point on its axis settles the matter. Without this step a
                // small cutter swallowed by the sweep of a large triangle would count as clear.
                if (insidePrism(faces, centroid, axisMiddle))
                    return false;
            }
        }
    }
    return true;
}

} // namespace ToolCollision
