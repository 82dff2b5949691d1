/*
 * Builds the workpiece's triangle tree once and answers two queries by walking it: the reach from
 * the rotary axis within a z slab, and whether a cutter at a pose touches a triangle. Both skip
 * whole subtrees by their boxes and test single triangles only in leaves. The walks depend on the
 * triangles being stored in tree order, so that each node's first and end index them directly, and
 * on each node's maxRadius covering its whole range.
 */
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"

#include "geometry/MedianBoxTree.h"
#include "toolpath/fouraxis/collision/ToolPoseTests.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace ToolCollision {

namespace {

// Widened to double before multiplying, so the products and sums do not add single-precision
// rounding to the vertices.
glm::dvec3 toPlanning(const glm::vec3& p, const PlanningFrame& frame)
{
    const glm::dmat3 rotation(frame.rotation);
    return double(p.x) * rotation[0] + double(p.y) * rotation[1] + double(p.z) * rotation[2] +
           glm::dvec3(frame.translation);
}

// Distance from the axis is convex over a triangle, so its largest value lies at a vertex and
// three tests are enough.
double radialReach(const TriangleRecord& t)
{
    return std::max({std::hypot(t.vertex0.x, t.vertex0.y), std::hypot(t.vertex1.x, t.vertex1.y),
                     std::hypot(t.vertex2.x, t.vertex2.y)});
}

// Bounds that just touch count as overlapping.
bool overlapsSlabInZ(const glm::dvec3& boxMin, const glm::dvec3& boxMax, double z0, double z1)
{
    return !(z0 > boxMax.z || boxMin.z > z1);
}

bool boxesOverlap(const glm::dvec3& aMin, const glm::dvec3& aMax, const glm::dvec3& bMin,
                  const glm::dvec3& bMax)
{
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y &&
           aMin.z <= bMax.z && bMin.z <= aMax.z;
}

double slabExtent(const Mesh& mesh, std::int32_t index, double z0, double z1)
{
    const MeshNode& node = mesh.nodes[std::size_t(index)];
    if (!overlapsSlabInZ(node.boxMin, node.boxMax, z0, z1))
        return 0.0;
    // With the node's box wholly inside the slab, every triangle below it meets the slab too, so
    // the stored maximum answers without descending.
    if (z0 <= node.boxMin.z && node.boxMax.z <= z1)
        return node.maxRadius;
    if (node.left >= 0)
        return std::max(slabExtent(mesh, node.left, z0, z1), slabExtent(mesh, node.right, z0, z1));
    double reach = 0.0;
    for (std::uint64_t i = node.first; i < node.end; ++i) {
        const TriangleRecord& t = mesh.triangles[i];
        // A triangle that meets the slab counts with its full reach, even if its farthest vertex
        // lies outside the slab. The result can therefore exceed the reach of the part inside, but
        // never falls short of it.
        if (overlapsSlabInZ(t.boxMin, t.boxMax, z0, z1))
            reach = std::max(reach, radialReach(t));
    }
    return reach;
}

} // namespace

Mesh::Mesh(const std::vector<ToolCollision::MeshSlicerTriangle>& input, const PlanningFrame& frame)
{
    triangles.reserve(input.size());
    for (const ToolCollision::MeshSlicerTriangle& t : input) {
        TriangleRecord r;
        r.vertex0 = toPlanning(t.v0, frame);
        r.vertex1 = toPlanning(t.v1, frame);
        r.vertex2 = toPlanning(t.v2, frame);
        r.boxMin = glm::min(r.vertex0, glm::min(r.vertex1, r.vertex2));
        r.boxMax = glm::max(r.vertex0, glm::max(r.vertex1, r.vertex2));
        maxRadius = std::max(maxRadius, radialReach(r));
        triangles.push_back(r);
    }
    if (triangles.empty())
        throw std::invalid_argument("Mesh collision geometry is empty");
    // Splits at the median centre of the node box's longest axis, leaves of 8.
    std::vector<geometry::MedianBoxD> boxes;
    boxes.reserve(triangles.size());
    for (const TriangleRecord& r : triangles)
        boxes.push_back({r.boxMin, r.boxMax});
    const geometry::MedianBoxTreeD built(std::move(boxes),
                                         {8, geometry::MedianSplitAxis::NodeBox, false});
    // Box i was made from triangle i, so the positions in order() index this old list. The
    // reordering must come before the node loop below, which reads triangles through the new
    // ranges.
    const std::vector<TriangleRecord> given = std::move(triangles);
    triangles.clear();
    triangles.reserve(given.size());
    for (const std::uint64_t position : built.order())
        triangles.push_back(given[std::size_t(position)]);
    nodes.reserve(built.nodes().size());
    for (const geometry::MedianBoxTreeNodeD& n : built.nodes()) {
        MeshNode node;
        node.boxMin = n.boxMin;
        node.boxMax = n.boxMax;
        node.first = n.first;
        node.end = n.end;
        node.left = n.left;
        node.right = n.right;
        // Inner nodes scan their range as well as leaves, because slabExtent may stop at any level
        // and take this value.
        for (std::uint64_t i = n.first; i < n.end; ++i)
            node.maxRadius = std::max(node.maxRadius, radialReach(triangles[std::size_t(i)]));
        nodes.push_back(node);
    }
}

double Mesh::RadialExtentInSlab(double z0, double z1) const
{
    if (nodes.empty())
        return 0.0;
    if (z0 > z1)
        std::swap(z0, z1);
    return slabExtent(*this, 0, z0, z1);
}

bool Mesh::Collides(const ToolGeometry& tool, const Pose& pose, double clearance,
                    double tolerance) const
{
    ToolFrame frame;
    // A pose that cannot be judged is never answered "clear".
    if (!MakeToolFrame(pose, frame) || !std::isfinite(clearance) || !std::isfinite(tolerance))
        return true;
    if (nodes.empty())
        return false;

    const double length = tool.overallLength;
    // The query box is the box around the axis from tip to top, grown by this margin on all sides.
    // With a taper slope of 0, a 3.175 shank and a clearance of 0.5, it grows by 0.5 + 1.5875 =
    // 2.0875. The tiny last term keeps rounding from dropping a box that only touches.
    const double margin =
        (1.0 + ToolTaperSlope(tool)) * clearance + tool.shankDiameter / 2.0 + 1e-9;
    const glm::dvec3 top = frame.tip + length * frame.d;
    const glm::dvec3 queryMin = glm::min(frame.tip, top) - glm::dvec3(margin);
    const glm::dvec3 queryMax = glm::max(frame.tip, top) + glm::dvec3(margin);

    // Pre-order, left child first, as a recursion would visit them.
    std::vector<std::int32_t> stack;
    stack.reserve(64);
    stack.push_back(0);
    while (!stack.empty()) {
        const MeshNode& node = nodes[std::size_t(stack.back())];
        stack.pop_back();
        // The cheap comparison of axis-aligned boxes runs first and spares most distant nodes the
        // costlier test against the tilted cutter.
        if (!boxesOverlap(node.boxMin, node.boxMax, queryMin, queryMax) ||
            !BoxMayTouchTool(tool, frame, node.boxMin, node.boxMax, clearance))
            continue;
        if (node.left >= 0) {
            // The stack returns the last entry first, so the right child goes in before the left.
            stack.push_back(node.right);
            stack.push_back(node.left);
            continue;
        }
        for (std::uint64_t i = node.first; i < node.end; ++i) {
            // The first hit settles the answer; a clear result needs each leaf that survived the
            // box tests to be searched in full.
            if (TriangleHitsTool(tool, frame, triangles[i], clearance, tolerance))
                return true;
        }
    }
    return false;
}

} // namespace ToolCollision
