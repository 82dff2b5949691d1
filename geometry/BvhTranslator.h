#pragma once
// Flattens a two-level hierarchy (one box hierarchy per mesh, one over the
// mesh instances) into a single node array for a shader or kernel.

#include "geometry/MeshInstance.h"
#include "geometry/RadeonRaysBvh.h"

#include <glm/vec3.hpp>

#include <vector>

namespace RadeonRays {

class BvhTranslator
{
public:
    // Nine floats. LRLeaf: interior (left, right, 0); bottom-level leaf
    // (first triangle in the concatenated index space, count, 1); top-level
    // leaf (first mesh's root, 0, -instance - 1).
    struct Node
    {
        glm::vec3 bboxmin{0.0f};
        glm::vec3 bboxmax{0.0f};
        glm::vec3 LRLeaf{0.0f};
    };

    // meshBvhs holds each mesh's bottom-level hierarchy, in mesh order.
    void Process(const Bvh* top, const std::vector<const Bvh*>& meshBvhs,
                 const std::vector<MeshInstance>& instances);
    void ProcessBLAS();
    int ProcessTLAS();
    int ProcessBLASNodes(const Bvh::Node* node);
    int ProcessTLASNodes(const Bvh::Node* node);

    int topLevelIndex = 0;
    std::vector<Node> nodes;
    int curNode = 0;
    int curTriIndex = 0;
    std::vector<int> bvhRootStartIndices;
    std::vector<MeshInstance> meshInstances;
    std::vector<const Bvh*> meshes;
    const Bvh* topLevelBvh = nullptr;
};

} // namespace RadeonRays
