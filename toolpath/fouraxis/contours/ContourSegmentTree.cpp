/*
 * Builds a box tree over a range of contour edges and searches it for the edge point nearest a
 * query. The build passes the edge boxes to geometry::MedianBoxTree, puts the segments into that
 * tree's order and appends its nodes to the shared node list, so several ranges can live in one
 * tree. The search recurses with the best point, distance and edge number held by reference, and
 * skips boxes farther away than the best so far.
 */
#include "toolpath/fouraxis/contours/ContourSegmentTree.h"

#include "geometry/MedianBoxTree.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace FourAxisContours {

namespace {

float segmentBoxDistanceSquared(const ContourSegmentNode& node, const glm::vec3& x)
{
    float sum = 0.0f;
    for (int a = 0; a < 3; ++a) {
        // On an axis where the point lies within the box the term is 0. With a box from 2 to 5 and
        // x at 7 it is max(0, -5, 2) = 2, which adds 4 to the sum.
        const float d = std::max({0.0f, node.boxMin[a] - x[a], x[a] - node.boxMax[a]});
        sum += d * d;
    }
    return sum;
}

} // namespace

std::int32_t BuildContourSegmentTree(ContourSegmentTree& tree, std::uint64_t first,
                                     std::uint64_t end)
{
    std::vector<geometry::MedianBox> boxes;
    boxes.reserve(std::size_t(end - first));
    for (std::uint64_t i = first; i < end; ++i)
        boxes.push_back(
            {tree.segments[std::size_t(i)].boxMin, tree.segments[std::size_t(i)].boxMax});
    const geometry::MedianBoxTree built(std::move(boxes),
                                        {8, geometry::MedianSplitAxis::NodeBox, false});
    if (built.nodes().empty())
        return -1;
    // The reordering reads from this copy, since permuting in place would overwrite segments still
    // to be read.
    const std::vector<ContourSegment> given(tree.segments.begin() + std::ptrdiff_t(first),
                                            tree.segments.begin() + std::ptrdiff_t(end));
    for (std::size_t k = 0; k < built.order().size(); ++k)
        tree.segments[std::size_t(first) + k] = given[std::size_t(built.order()[k])];
    // The range's nodes follow those already built.
    const auto base = std::int32_t(tree.nodes.size());
    for (const geometry::MedianBoxTreeNode& n : built.nodes()) {
        ContourSegmentNode node;
        node.boxMin = n.boxMin;
        node.boxMax = n.boxMax;
        // Child numbers count from the start of the new tree's own list: with 10 nodes already
        // stored, child 1 becomes node 11.
        node.left = n.isLeaf() ? -1 : base + n.left;
        node.right = n.isLeaf() ? -1 : base + n.right;
        node.first = first + n.first;
        node.end = first + n.end;
        tree.nodes.push_back(node);
    }
    return base;
}

void NearestContourPoint(const ContourSegmentTree& tree, std::int32_t nodeIndex,
                         const glm::vec3& query, glm::vec3& best, float& bestDistanceSquared,
                         std::uint64_t& bestIndex)
{
    const ContourSegmentNode& node = tree.nodes[std::size_t(nodeIndex)];
    // Only a strictly farther box is skipped, because one at equal distance may hold an equally
    // near edge with a lower number.
    if (segmentBoxDistanceSquared(node, query) > bestDistanceSquared)
        return;
    if (node.left >= 0) {
        const float dl = segmentBoxDistanceSquared(tree.nodes[std::size_t(node.left)], query);
        const float dr = segmentBoxDistanceSquared(tree.nodes[std::size_t(node.right)], query);
        const std::int32_t nearFirst = dl <= dr ? node.left : node.right;
        const std::int32_t other = dl <= dr ? node.right : node.left;
        // Searching the nearer child first shrinks the best distance early, so the other child is
        // more often skipped by the test above.
        NearestContourPoint(tree, nearFirst, query, best, bestDistanceSquared, bestIndex);
        NearestContourPoint(tree, other, query, best, bestDistanceSquared, bestIndex);
        return;
    }
    for (std::uint64_t i = node.first; i < node.end; ++i) {
        const ContourSegment& s = tree.segments[std::size_t(i)];
        glm::vec3 candidate = s.start;
        // An edge no longer than 1e-8 is taken as its start point, which also avoids a division by
        // zero.
        if (s.lengthSquared > 1e-16f) {
            const float t =
                std::clamp(glm::dot(query - s.start, s.delta) / s.lengthSquared, 0.0f, 1.0f);
            candidate = s.start + t * s.delta;
        }
        const glm::vec3 d = candidate - query;
        const float distanceSquared = glm::dot(d, d);
        if (distanceSquared < bestDistanceSquared ||
            (distanceSquared == bestDistanceSquared && s.index < bestIndex)) {
            bestDistanceSquared = distanceSquared;
            bestIndex = s.index;
            best = candidate;
        }
    }
}

} // namespace FourAxisContours
