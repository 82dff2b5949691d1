#pragma once
// Box hierarchy of one level of a two-level scene hierarchy (a mesh's
// triangles, or the mesh instances), built with the triangle BVH's binned
// SAH builder. Holds only what the flattening reads.

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RadeonRays {

class Bvh
{
public:
    struct Node
    {
        glm::vec3 lower{0.0f};
        glm::vec3 upper{0.0f};
        bool leaf = false;
        uint32_t startIdx = 0;    // leaf: first entry in the packed index array
        uint32_t numPrims = 0;    // leaf: number of primitives
        const Node* lc = nullptr; // interior: children
        const Node* rc = nullptr;
    };

    Bvh() = default;
    Bvh(const Bvh&) = delete;
    Bvh& operator=(const Bvh&) = delete;
    Bvh(Bvh&&) = default;
    Bvh& operator=(Bvh&&) = default;

    // One primitive per box, in the given order; empty boxes are skipped.
    void Build(const std::vector<glm::AABB>& primBounds);

    size_t nodeCount() const { return nodes_.size(); }
    const Node* root() const { return nodes_.empty() ? nullptr : &nodes_.front(); }
    size_t indexCount() const { return packedIndices_.size(); }
    // Primitive numbers (positions in the list given to Build), leaf by leaf.
    const int* packedIndices() const { return packedIndices_.data(); }

private:
    std::vector<Node> nodes_; // depth first, left subtree first
    std::vector<int> packedIndices_;
};

} // namespace RadeonRays
