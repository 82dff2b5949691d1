/*
 * Builds a box tree over contour pieces and answers which pieces' bounds overlap a given box. The
 * pieces are stored again in the tree's order, so a slot reported by the tree indexes that list
 * directly. The tree's nodes are also copied into a flat form of their own.
 */
#include "toolpath/fouraxis/roughing/SegmentBvh.h"

#include <utility>

namespace Path4d {

namespace {

// Box i belongs to item i, which is what lets the tree's order be applied to the items. Every
// pointer is dereferenced, so none may be null.
std::vector<geometry::MedianBox> segmentBoxes(const std::vector<const AtomicSegment*>& items)
{
    std::vector<geometry::MedianBox> boxes;
    boxes.reserve(items.size());
    for (const AtomicSegment* s : items)
        boxes.push_back({s->BoundsMin, s->BoundsMax});
    return boxes;
}

} // namespace

// The boxes must be read before items is moved away. Members initialise in declaration order, so
// tree_ has to be declared ahead of given_.
SegmentBvh::SegmentBvh(std::vector<const AtomicSegment*> items)
    : tree_(segmentBoxes(items), {16, geometry::MedianSplitAxis::CentreSpread, false}),
      given_(std::move(items))
{
    items_.reserve(given_.size());
    for (const std::uint64_t position : tree_.order())
        items_.push_back(given_[std::size_t(position)]);
    nodes_.reserve(tree_.nodes().size());
    // A leaf covering slots 16 up to 30 stores a count of 14. Inner nodes store 0, which tells the
    // two apart.
    for (const geometry::MedianBoxTreeNode& node : tree_.nodes())
        nodes_.push_back({node.boxMin, node.boxMax, node.first,
                          node.isLeaf() ? node.end - node.first : 0, node.left, node.right});
}

std::vector<const AtomicSegment*> SegmentBvh::Query(const glm::vec3& boxMin,
                                                    const glm::vec3& boxMax) const
{
    std::vector<const AtomicSegment*> found;
    tree_.forEachOverlapping(
        boxMin, boxMax, [&](std::uint64_t slot) { found.push_back(items_[std::size_t(slot)]); });
    return found;
}

} // namespace Path4d
