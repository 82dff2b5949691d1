#pragma once
// A bounding-volume tree over contour pieces: every collision query of the
// slice-loop operations goes through it. It refers to the pieces of a
// planning result without owning them, so it must not outlive them.

#include "toolpath/fouraxis/roughing/AtomicSegment.h"

#include "geometry/MedianBoxTree.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Path4d {

struct SegmentBvhNode
{
    glm::vec3 BoundsMin{0.0f};
    glm::vec3 BoundsMax{0.0f};
    std::uint64_t First = 0; // first item
    std::uint64_t Count = 0; // items of a leaf; 0 in an inner node
    std::int32_t Left = -1;  // both -1 in a leaf
    std::int32_t Right = -1;
};

class SegmentBvh
{
public:
    SegmentBvh() = default;
    // Median splits on the widest centroid axis down to leaves of at most
    // 16 pieces; no pieces, no nodes.
    explicit SegmentBvh(std::vector<const AtomicSegment*> items);

    // The pieces whose bounds meet the closed box (touching counts), left
    // subtree before right, a leaf's items in order.
    std::vector<const AtomicSegment*> Query(const glm::vec3& boxMin, const glm::vec3& boxMax) const;

    const std::vector<SegmentBvhNode>& Nodes() const { return nodes_; }
    const std::vector<const AtomicSegment*>& Items() const { return items_; }

private:
    geometry::MedianBoxTree tree_;
    std::vector<const AtomicSegment*> given_; // in the order built from
    std::vector<const AtomicSegment*> items_; // in leaf order
    std::vector<SegmentBvhNode> nodes_;
};

} // namespace Path4d
