#include "toolpath/fouraxis/contours/AtomTree.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cstddef>

namespace FourAxis {

void BuildAtomTree(AtomTree& tree, const LayerAtoms& layer)
{
    tree.leaves.clear();
    tree.nodes.clear();
    tree.root = -1;
    for (std::size_t c = 0; c < layer.contours.size(); ++c)
        for (std::size_t i = 0; i < layer.contours[c].size(); ++i) {
            const ContourAtom& atom = layer.contours[c][i];
            AtomTreeLeaf leaf;
            leaf.atom = &atom;
            leaf.boxMin = glm::min(atom.startPoint, atom.endPoint);
            leaf.boxMax = glm::max(atom.startPoint, atom.endPoint);
            leaf.contour = c;
            leaf.index = i;
            tree.leaves.push_back(leaf);
        }
    if (!tree.leaves.empty())
        tree.root = BuildAtomTreeNode(tree, 0, tree.leaves.size());
}

std::int32_t BuildAtomTreeNode(AtomTree& tree, std::uint64_t first, std::uint64_t end)
{
    AtomTreeNode node;
    node.first = first;
    node.end = end;
    node.boxMin = tree.leaves[first].boxMin;
    node.boxMax = tree.leaves[first].boxMax;
    for (std::uint64_t i = first + 1; i < end; ++i) {
        node.boxMin = glm::min(node.boxMin, tree.leaves[i].boxMin);
        node.boxMax = glm::max(node.boxMax, tree.leaves[i].boxMax);
    }
    node.centre = (node.boxMin + node.boxMax) / 2.0f;
    node.radius = glm::length(node.boxMax - node.boxMin) / 2.0f + 1e-5f;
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
    const auto base = tree.leaves.begin();
    std::nth_element(base + std::ptrdiff_t(first), base + std::ptrdiff_t(mid),
                     base + std::ptrdiff_t(end),
                     [axis](const AtomTreeLeaf& a, const AtomTreeLeaf& b) {
                         return a.boxMin[axis] + a.boxMax[axis] < b.boxMin[axis] + b.boxMax[axis];
                     });
    const std::int32_t left = BuildAtomTreeNode(tree, first, mid);
    const std::int32_t right = BuildAtomTreeNode(tree, mid, end);
    tree.nodes[std::size_t(index)].left = left;
    tree.nodes[std::size_t(index)].right = right;
    return index;
}

} // namespace FourAxis
