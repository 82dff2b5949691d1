#pragma once
// A bounding-volume tree over a layer's atoms (leaves of at most 8), with a
// bounding sphere per node, for the clearance tests of every atom and tool
// direction of the layer. Refers to the layer's atoms: the layer must outlive
// the tree and keep its lists unchanged.

#include "toolpath/fouraxis/contours/LayerAtoms.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace FourAxisContours {

struct AtomTreeLeaf
{
    const ContourAtom* atom = nullptr;
    glm::vec3 boxMin{0.0f}; // of startPoint and endPoint
    glm::vec3 boxMax{0.0f};
    std::uint64_t contour = 0; // position of the atom's list in the layer
    std::uint64_t index = 0;   // position of the atom in its list
};

struct AtomTreeNode
{
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
    glm::vec3 centre{0.0f};
    float radius = 0.0f;    // half the box diagonal plus 1e-5
    std::int32_t left = -1; // -1 for a leaf node
    std::int32_t right = -1;
    std::uint64_t first = 0; // half-open range of the leaf list
    std::uint64_t end = 0;
};

struct AtomTree
{
    std::vector<AtomTreeLeaf> leaves;
    std::vector<AtomTreeNode> nodes;
    std::int32_t root = -1; // -1 without atoms
};

// Resets tree and builds it over every atom of layer (root 0 with atoms).
void BuildAtomTree(AtomTree& tree, const LayerAtoms& layer);

} // namespace FourAxisContours
