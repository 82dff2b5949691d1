/*
 * Answers whether a triangle of the mesh lies closer than a given distance to a swept quad or a
 * segment. The constructor builds a box tree, then stores the triangles in the tree's leaf order,
 * so a leaf is just an index range into the list. Both queries walk the nodes with a local stack,
 * discard boxes that cannot be near and leave the decision to the exact distance functions. They
 * change no member, and they stop at the first hit.
 */
#include "toolpath/fouraxis/middle/Stage4TriangleBvh.h"

#include "geometry/MedianBoxTree.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Path4d {

namespace {

bool stage4BoxesOverlap(const glm::dvec3& aMin, const glm::dvec3& aMax, const glm::dvec3& bMin,
                        const glm::dvec3& bMax)
{
    // Boxes that merely touch count as overlapping, so a flat box of zero thickness is still
    // found.
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y &&
           aMin.z <= bMax.z && bMin.z <= aMax.z;
}

// The interval a box covers along a unit axis.
void boxProjection(const glm::dvec3& boxMin, const glm::dvec3& boxMax, const glm::dvec3& axis,
                   double& lo, double& hi)
{
    const glm::dvec3 centre = 0.5 * (boxMin + boxMax);
    const glm::dvec3 half = 0.5 * (boxMax - boxMin);
    const double c = glm::dot(centre, axis);
    // The absolute axis picks the furthest corner whatever the signs. For a box from (0, 0, 0) to
    // (2, 4, 0) and axis (0.6, -0.8, 0), c is -1 and r is 2.2, giving -3.2 to 1.2.
    const double r = glm::dot(half, glm::abs(axis));
    lo = c - r;
    hi = c + r;
}

// A slab [lo, hi] grown by the radius, with a tolerance relative to the
// magnitudes compared, so rounding never rejects a node that may hit.
bool outsideSlab(double boxLo, double boxHi, double lo, double hi, double radius)
{
    // The fixed part keeps a margin when the values compared are near zero; at magnitude 100 the
    // sum is 1.01e-8.
    const double tolerance =
        1e-10 * std::max({std::fabs(boxLo), std::fabs(boxHi), std::fabs(lo), std::fabs(hi)}) +
        1e-10;
    return boxHi < lo - radius - tolerance || boxLo > hi + radius + tolerance;
}

} // namespace

Stage4TriangleBvh::Stage4TriangleBvh(const std::vector<ToolCollision::MeshSlicerTriangle>& input)
{
    triangles.reserve(input.size());
    for (const ToolCollision::MeshSlicerTriangle& t : input) {
        Stage4BvhTriangle record;
        record.corners = {glm::dvec3(t.v0), glm::dvec3(t.v1), glm::dvec3(t.v2)};
        record.boxMin = glm::min(glm::min(record.corners.a, record.corners.b), record.corners.c);
        record.boxMax = glm::max(glm::max(record.corners.a, record.corners.b), record.corners.c);
        triangles.push_back(record);
    }
    // Box i belongs to triangle i, which lets the positions in tree.order() index the triangle
    // list below.
    std::vector<geometry::MedianBoxD> boxes;
    boxes.reserve(triangles.size());
    for (const Stage4BvhTriangle& record : triangles)
        boxes.push_back({record.boxMin, record.boxMax});
    const geometry::MedianBoxTreeD tree(std::move(boxes),
                                        {8, geometry::MedianSplitAxis::NodeBox, false});
    // The node ranges count positions in leaf order, so the list has to be rearranged before a
    // query reads them. Sorting or editing triangles afterwards would break the link between nodes
    // and triangles.
    std::vector<Stage4BvhTriangle> inLeafOrder;
    inLeafOrder.reserve(triangles.size());
    for (const std::uint64_t position : tree.order())
        inLeafOrder.push_back(triangles[std::size_t(position)]);
    triangles = std::move(inLeafOrder);
    // The nodes are copied in the tree's own order because left, right and root are indices into
    // that list.
    nodes.reserve(tree.nodes().size());
    for (const geometry::MedianBoxTreeNodeD& node : tree.nodes())
        nodes.push_back({node.boxMin, node.boxMax, node.left, node.right, std::size_t(node.first),
                         std::size_t(node.end)});
    root = tree.root();
}

bool Stage4TriangleBvh::QuadHits(const std::array<glm::dvec3, 4>& quad, const glm::dvec3& axis,
                                 const glm::dvec3& across, double radius,
                                 double radiusSquared) const
{
    // Without this test a root of -1 would be converted to a huge index in the walk.
    if (root < 0)
        return false;
    // Besides the axis-aligned box, the quad's extent along axis and across is kept. For a quad
    // lying askew to x and y the plain box is far larger than the quad, and these two slabs reject
    // nodes it would let through.
    glm::dvec3 quadMin = quad[0], quadMax = quad[0];
    double axisLo = glm::dot(quad[0], axis), axisHi = axisLo;
    double acrossLo = glm::dot(quad[0], across), acrossHi = acrossLo;
    for (const glm::dvec3& corner : quad) {
        quadMin = glm::min(quadMin, corner);
        quadMax = glm::max(quadMax, corner);
        axisLo = std::min(axisLo, glm::dot(corner, axis));
        axisHi = std::max(axisHi, glm::dot(corner, axis));
        acrossLo = std::min(acrossLo, glm::dot(corner, across));
        acrossHi = std::max(acrossHi, glm::dot(corner, across));
    }
    // radius serves the rejection tests and radiusSquared the exact one. radius must be no less
    // than the root of radiusSquared, or triangles within reach are skipped.
    const glm::dvec3 paddedMin = quadMin - glm::dvec3(radius);
    const glm::dvec3 paddedMax = quadMax + glm::dvec3(radius);
    const Stage4Triangle first{quad[0], quad[1], quad[2]};
    const Stage4Triangle second{quad[0], quad[2], quad[3]};

    // The stack is local to the call, so concurrent queries share nothing they write. The order of
    // visits affects the time taken, not the answer.
    std::vector<int> stack{root};
    while (!stack.empty()) {
        const Stage4BvhNode& node = nodes[std::size_t(stack.back())];
        stack.pop_back();
        if (!stage4BoxesOverlap(node.boxMin, node.boxMax, paddedMin, paddedMax))
            continue;
        double lo = 0.0, hi = 0.0;
        boxProjection(node.boxMin, node.boxMax, axis, lo, hi);
        if (outsideSlab(lo, hi, axisLo, axisHi, radius))
            continue;
        boxProjection(node.boxMin, node.boxMax, across, lo, hi);
        if (outsideSlab(lo, hi, acrossLo, acrossHi, radius))
            continue;
        if (node.left >= 0) {
            // Left before right: the right child goes on the stack first.
            stack.push_back(node.right);
            stack.push_back(node.left);
            continue;
        }
        for (std::size_t i = node.first; i < node.end; ++i) {
            const Stage4BvhTriangle& t = triangles[i];
            if (!stage4BoxesOverlap(t.boxMin, t.boxMax, paddedMin, paddedMax))
                continue;
            // The comparison is strict: a triangle at exactly the radius is no hit, and with
            // radiusSquared = 0 even a crossing triangle, at distance 0, is none.
            if (TriangleTriangleDistanceSquared(t.corners, first) < radiusSquared ||
                TriangleTriangleDistanceSquared(t.corners, second) < radiusSquared)
                return true;
        }
    }
    return false;
}

bool Stage4TriangleBvh::SegmentHits(const glm::dvec3& p, const glm::dvec3& q, double radius,
                                    double radiusSquared) const
{
    if (root < 0)
        return false;
    // A segment gets the padded box test alone, without slabs. The same rules hold as for the
    // quad: radius must cover the root of radiusSquared, and a distance equal to the radius is no
    // hit.
    const glm::dvec3 paddedMin = glm::min(p, q) - glm::dvec3(radius);
    const glm::dvec3 paddedMax = glm::max(p, q) + glm::dvec3(radius);
    std::vector<int> stack{root};
    while (!stack.empty()) {
        const Stage4BvhNode& node = nodes[std::size_t(stack.back())];
        stack.pop_back();
        if (!stage4BoxesOverlap(node.boxMin, node.boxMax, paddedMin, paddedMax))
            continue;
        if (node.left >= 0) {
            stack.push_back(node.right);
            stack.push_back(node.left);
            continue;
        }
        for (std::size_t i = node.first; i < node.end; ++i) {
            const Stage4BvhTriangle& t = triangles[i];
            if (stage4BoxesOverlap(t.boxMin, t.boxMax, paddedMin, paddedMax) &&
                SegmentTriangleDistanceSquared(p, q, t.corners) < radiusSquared)
                return true;
        }
    }
    return false;
}

} // namespace Path4d
