#include "toolpath/fouraxis/contours/ContourSegmentTree.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cstddef>

namespace FourAxis {

namespace {

float segmentBoxDistanceSquared(const ContourSegmentNode& node, const glm::vec3& x)
{
    float sum = 0.0f;
    for (int a = 0; a < 3; ++a) {
        const float d = std::max({0.0f, node.boxMin[a] - x[a], x[a] - node.boxMax[a]});
        sum += d * d;
    }
    return sum;
}

} // namespace

std::int32_t BuildContourSegmentTree(ContourSegmentTree& tree, std::uint64_t first,
                                     std::uint64_t end)
{
    ContourSegmentNode node;
    node.first = first;
    node.end = end;
    node.boxMin = tree.segments[first].boxMin;
    node.boxMax = tree.segments[first].boxMax;
    for (std::uint64_t i = first + 1; i < end; ++i) {
        node.boxMin = glm::min(node.boxMin, tree.segments[i].boxMin);
        node.boxMax = glm::max(node.boxMax, tree.segments[i].boxMax);
    }
    const auto index = std::int32_t(tree.nodes.size());
    tree.nodes.push_back(node);
    if (end - first <= 8)
        return index;

    const glm::vec3 extent = node.boxMax - node.boxMin;
    int axis = 0;
    if (extent.y > extent[axis])
        axis = 1;
    if (extent.z > extent[axis])
        axis = 2;
    const std::uint64_t mid = first + (end - first) / 2;
    const auto base = tree.segments.begin();
    std::nth_element(base + std::ptrdiff_t(first), base + std::ptrdiff_t(mid),
                     base + std::ptrdiff_t(end),
                     [axis](const ContourSegment& a, const ContourSegment& b) {
                         return a.boxMin[axis] + a.boxMax[axis] < b.boxMin[axis] + b.boxMax[axis];
                     });
    const std::int32_t left = BuildContourSegmentTree(tree, first, mid);
    const std::int32_t right = BuildContourSegmentTree(tree, mid, end);
    tree.nodes[std::size_t(index)].left = left;
    tree.nodes[std::size_t(index)].right = right;
    return index;
}

void NearestContourPoint(const ContourSegmentTree& tree, std::int32_t nodeIndex,
                         const glm::vec3& query, glm::vec3& best, float& bestDistanceSquared,
                         std::uint64_t& bestIndex)
{
    const ContourSegmentNode& node = tree.nodes[std::size_t(nodeIndex)];
    if (segmentBoxDistanceSquared(node, query) > bestDistanceSquared)
        return;
    if (node.left >= 0) {
        const float dl = segmentBoxDistanceSquared(tree.nodes[std::size_t(node.left)], query);
        const float dr = segmentBoxDistanceSquared(tree.nodes[std::size_t(node.right)], query);
        const std::int32_t nearFirst = dl <= dr ? node.left : node.right;
        const std::int32_t other = dl <= dr ? node.right : node.left;
        NearestContourPoint(tree, nearFirst, query, best, bestDistanceSquared, bestIndex);
        NearestContourPoint(tree, other, query, best, bestDistanceSquared, bestIndex);
        return;
    }
    for (std::uint64_t i = node.first; i < node.end; ++i) {
        const ContourSegment& s = tree.segments[std::size_t(i)];
        glm::vec3 candidate = s.start;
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

} // namespace FourAxis
