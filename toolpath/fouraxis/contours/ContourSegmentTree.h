#pragma once
// A bounding-box tree over the edges of a layer's contours, for the nearest
// contour point of each atom sample. Lives for one atom build.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace FourAxisContours {

struct ContourSegment
{
    glm::vec3 start{0.0f};
    glm::vec3 delta{0.0f}; // end - start
    float lengthSquared = 0.0f;
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
    // Running number over the layer (contours, then edges, in input order):
    // of two equally near edges the lower number wins.
    std::uint64_t index = 0;
};

struct ContourSegmentNode
{
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
    std::int32_t left = -1; // -1 for a leaf
    std::int32_t right = -1;
    std::uint64_t first = 0; // half-open range of the segment list
    std::uint64_t end = 0;
};

struct ContourSegmentTree
{
    std::vector<ContourSegment> segments; // reordered by the build
    std::vector<ContourSegmentNode> nodes;
    std::int32_t root = -1;
};

// Builds the node over segments [first, end) and its children (leaves of at
// most 8, split at the median box centre of the widest axis); returns its index.
std::int32_t BuildContourSegmentTree(ContourSegmentTree& tree, std::uint64_t first,
                                     std::uint64_t end);

// Refines best, bestDistanceSquared and bestIndex with the segments under
// node. Start with the query as best, +infinity and the largest index.
void NearestContourPoint(const ContourSegmentTree& tree, std::int32_t node, const glm::vec3& query,
                         glm::vec3& best, float& bestDistanceSquared, std::uint64_t& bestIndex);

} // namespace FourAxisContours
