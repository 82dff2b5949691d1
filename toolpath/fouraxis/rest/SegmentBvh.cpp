/*
 * Finds the segments whose boxes meet a query box without testing the whole set. The constructor
 * builds the tree by reordering its list of pointers until every node covers one contiguous run,
 * and Query walks that tree with a stack. The segments are not owned and must outlive the tree and
 * the query results.
 */
#include "toolpath/fouraxis/rest/SegmentBvh.h"

#include <glm/common.hpp>

#include <algorithm>
#include <utility>

namespace Path4d {

namespace {

constexpr std::uint64_t kSegmentLeafSize = 16;

glm::vec3 segmentCentroid(const AtomicSegment* s)
{
    return 0.5f * (s->BoundsMin + s->BoundsMax);
}

bool boxesMeet(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin,
               const glm::vec3& bMax)
{
    // Inclusive on every axis, so boxes that merely touch count as meeting.
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y &&
           aMin.z <= bMax.z && bMin.z <= aMax.z;
}

} // namespace

SegmentBvh::SegmentBvh(std::vector<const AtomicSegment*> items) : items_(std::move(items))
{
    if (!items_.empty()) {
        // An estimate only: 100 items reserve 14 nodes but split into 15, so the array may still
        // move during the build.
        nodes_.reserve(2 * (items_.size() / kSegmentLeafSize + 1));
        build(0, items_.size());
    }
}

// Needs at least one item, since it reads the first to start the bounds.
std::int32_t SegmentBvh::build(std::uint64_t first, std::uint64_t count)
{
    const auto begin = items_.begin() + std::ptrdiff_t(first);
    const auto end = begin + std::ptrdiff_t(count);
    glm::vec3 lo = (*begin)->BoundsMin, hi = (*begin)->BoundsMax;
    glm::vec3 cLo = segmentCentroid(*begin), cHi = cLo;
    for (auto it = begin; it != end; ++it) {
        lo = glm::min(lo, (*it)->BoundsMin);
        hi = glm::max(hi, (*it)->BoundsMax);
        const glm::vec3 c = segmentCentroid(*it);
        cLo = glm::min(cLo, c);
        cHi = glm::max(cHi, c);
    }
    const auto index = std::int32_t(nodes_.size());
    nodes_.push_back({lo, hi, first, count, -1, -1});
    if (count <= kSegmentLeafSize)
        return index;

    // The spread of the centres picks the axis, not the node's box; x wins a tie with y.
    const glm::vec3 extent = cHi - cLo;
    int axis = 0;
    if (extent.y > extent.x)
        axis = 1;
    if (extent.z > std::max(extent.x, extent.y))
        axis = 2;
    // Splitting by count ends the recursion even when all centres coincide: 33 items become 16 and
    // 17, then the 17 become 8 and 9.
    const std::uint64_t half = count / 2;
    std::nth_element(begin, begin + std::ptrdiff_t(half), end,
                     [axis](const AtomicSegment* a, const AtomicSegment* b) {
                         return segmentCentroid(a)[axis] < segmentCentroid(b)[axis];
                     });
    const std::int32_t left = build(first, half);
    const std::int32_t right = build(first + half, count - half);
    // Fetched by index only now, because the recursive calls append to nodes_ and could leave an
    // earlier reference dangling.
    SegmentBvhNode& node = nodes_[std::size_t(index)];
    node.Left = left;
    node.Right = right;
    node.Count = 0;
    return index;
}

// Matches on boxes alone, so a returned segment may itself miss the query box. Results follow the
// tree's left-to-right order.
std::vector<const AtomicSegment*> SegmentBvh::Query(const glm::vec3& boxMin,
                                                    const glm::vec3& boxMax) const
{
    std::vector<const AtomicSegment*> found;
    if (nodes_.empty())
        return found;
    std::vector<std::int32_t> stack{0};
    while (!stack.empty()) {
        const SegmentBvhNode& node = nodes_[std::size_t(stack.back())];
        stack.pop_back();
        if (!boxesMeet(node.BoundsMin, node.BoundsMax, boxMin, boxMax))
            continue;
        if (node.Left >= 0) {
            stack.push_back(node.Right); // popped after the left subtree
            stack.push_back(node.Left);
            continue;
        }
        for (std::uint64_t i = node.First; i < node.First + node.Count; ++i) {
            const AtomicSegment* s = items_[std::size_t(i)];
            if (boxesMeet(s->BoundsMin, s->BoundsMax, boxMin, boxMax))
                found.push_back(s);
        }
    }
    return found;
}

} // namespace Path4d
