/*
 * Boxes each atom's segment, lets the general median tree arrange the boxes, and copies the
 * resulting order and nodes into the flat arrays that the clearance tests walk.
 */
#include "toolpath/fouraxis/contours/AtomTree.h"

#include "geometry/MedianBoxTree.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace FourAxisContours {

void BuildAtomTree(AtomTree& tree, const LayerAtoms& layer)
{
    tree.leaves.clear();
    tree.nodes.clear();
    tree.root = -1;
    std::vector<AtomTreeLeaf> given;
    std::vector<geometry::MedianBox> boxes;
    for (std::size_t c = 0; c < layer.contours.size(); ++c)
        for (std::size_t i = 0; i < layer.contours[c].size(); ++i) {
            const ContourAtom& atom = layer.contours[c][i];
            AtomTreeLeaf leaf;
            leaf.atom = &atom;
            leaf.boxMin = glm::min(atom.startPoint, atom.endPoint);
            leaf.boxMax = glm::max(atom.startPoint, atom.endPoint);
            leaf.contour = c;
            leaf.index = i;
            given.push_back(leaf);
            // boxes and given grow in step, so a position in the built order names the same atom
            // in both.
            boxes.push_back({leaf.boxMin, leaf.boxMax});
        }
    // Splits at the median centre of the node box's longest axis, leaves of 8.
    const geometry::MedianBoxTree built(std::move(boxes),
                                        {8, geometry::MedianSplitAxis::NodeBox, false});
    tree.leaves.reserve(given.size());
    // Leaves are stored in tree order, which makes each node's first-to-end range contiguous. An
    // order of 2, 0, 1 puts the third atom gathered first.
    for (const std::uint64_t position : built.order())
        tree.leaves.push_back(given[std::size_t(position)]);
    tree.nodes.reserve(built.nodes().size());
    for (const geometry::MedianBoxTreeNode& n : built.nodes()) {
        AtomTreeNode node;
        node.boxMin = n.boxMin;
        node.boxMax = n.boxMax;
        node.centre = (node.boxMin + node.boxMax) / 2.0f;
        // The small addition absorbs rounding and keeps the sphere of a point-sized box from
        // having radius 0. A 3 by 4 by 0 box gives 2.50001.
        node.radius = glm::length(node.boxMax - node.boxMin) / 2.0f + 1e-5f;
        node.left = n.left;
        node.right = n.right;
        node.first = n.first;
        node.end = n.end;
        tree.nodes.push_back(node);
    }
    tree.root = built.root();
}

} // namespace FourAxisContours
