/*
 * Builds a bounding volume hierarchy over a list of boxes: it gathers the non-empty ones, lets the
 * binned SAH builder fill a flat node array and an index order, then copies the nodes reachable
 * from the root into a pointer-linked layout. The builder sees only gathered positions, so its
 * order is mapped back to the caller's numbering before it is stored. Each build replaces the
 * previous hierarchy.
 */
#include "geometry/RadeonRaysBvh.h"

#include "geometry/BinnedSahBuilder.h"

#include <functional>

namespace RadeonRays {

namespace {

struct BoxPrims
{
    std::vector<glm::vec3> lo, hi, centre;

    glm::vec3 lower(uint32_t i) const { return lo[i]; }
    glm::vec3 upper(uint32_t i) const { return hi[i]; }
    glm::vec3 centroid(uint32_t i) const { return centre[i]; }
};

} // namespace

void Bvh::Build(const std::vector<glm::AABB>& primBounds)
{
    // Cleared before the early return below, so input with no usable box leaves root() null rather
    // than an old tree.
    nodes_.clear();
    packedIndices_.clear();

    BoxPrims prims;
    std::vector<int> primNumber;
    for (size_t i = 0; i < primBounds.size(); ++i) {
        const glm::AABB& b = primBounds[i];
        if (b.isEmpty())
            continue;
        prims.lo.push_back(b.min);
        prims.hi.push_back(b.max);
        prims.centre.push_back(b.getCenter());
        primNumber.push_back(int(i));
    }
    const auto count = uint32_t(prims.lo.size());
    if (count == 0)
        return;

    std::vector<BVHImp::BVHNode> flat(2 * size_t(count) + 2);
    std::vector<uint32_t> order(count);
    BVHImp::BinnedSahBuilder<BoxPrims> builder(prims, count, flat.data(), order.data());
    builder.Build();

    // Skipped boxes shift positions: if box 1 of 0 to 2 is empty, primNumber is {0, 2} and an
    // order of {1, 0} is stored as {2, 0}.
    for (uint32_t i : order)
        packedIndices_.push_back(primNumber[i]);

    // Lay the nodes out depth first; the vector never grows past its
    // reservation, so the child pointers stay valid.
    size_t total = 0;
    std::function<void(uint32_t)> countNodes = [&](uint32_t n) {
        ++total;
        if (!flat[n].isLeaf()) {
            countNodes(flat[n].leftFirst);
            countNodes(flat[n].leftFirst + 1);
        }
    };
    countNodes(0);
    nodes_.reserve(total);
    std::function<const Node*(uint32_t)> emit = [&](uint32_t n) -> const Node* {
        const BVHImp::BVHNode& src = flat[n];
        nodes_.emplace_back();
        // Taken before the recursion, which appends both subtrees behind this node.
        const size_t at = nodes_.size() - 1;
        nodes_[at].lower = glm::vec3(src.minx, src.miny, src.minz);
        nodes_[at].upper = glm::vec3(src.maxx, src.maxy, src.maxz);
        if (src.isLeaf()) {
            nodes_[at].leaf = true;
            nodes_[at].startIdx = src.leftFirst;
            nodes_[at].numPrims = src.triCount;
        } else {
            const Node* left = emit(src.leftFirst);
            const Node* right = emit(src.leftFirst + 1);
            nodes_[at].lc = left;
            nodes_[at].rc = right;
        }
        return &nodes_[at];
    };
    emit(0);
}

} // namespace RadeonRays
