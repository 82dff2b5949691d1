#pragma once
// A bounding-box tree built by median splits: a node's boxes are halved at
// the median of their centres along its longest axis, down to small leaves.
// It keeps a copy of the boxes in leaf order, not the items they bound:
// callers keep their own items and reach them through the positions order()
// gives. Centres that are NaN sort after all
// others, so a bad box lands in a leaf instead of breaking the split.

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace geometry {

template <class Scalar> struct BasicMedianBox
{
    glm::vec<3, Scalar> min{Scalar(0)};
    glm::vec<3, Scalar> max{Scalar(0)};
};

// Which spread picks a node's split axis: that of the node's box (the union
// of its boxes) or that of its boxes' centres. Ties go to the lower axis.
enum class MedianSplitAxis { NodeBox, CentreSpread };

template <class Scalar> struct BasicMedianBoxTreeNode
{
    glm::vec<3, Scalar> boxMin{Scalar(0)}; // union of the node's boxes
    glm::vec<3, Scalar> boxMax{Scalar(0)};
    std::int32_t left = -1; // both -1 in a leaf
    std::int32_t right = -1;
    std::uint64_t first = 0; // half-open range of order()
    std::uint64_t end = 0;

    bool isLeaf() const { return left < 0; }
};

// Float and double trees are built (the .cpp instantiates both).
template <class Scalar> class BasicMedianBoxTree
{
public:
    using Vec = glm::vec<3, Scalar>;
    using Box = BasicMedianBox<Scalar>;
    using Node = BasicMedianBoxTreeNode<Scalar>;

    struct Options
    {
        std::uint64_t leafSize = 8; // a node of at most this many boxes is a leaf
        MedianSplitAxis axis = MedianSplitAxis::NodeBox;
        // Equal centres keep their given order (a total order, so the shape
        // does not hang on how the selection breaks ties).
        bool positionBreaksTies = false;
    };

    BasicMedianBoxTree() = default;
    // Nodes in pre-order (a node before its left, then its right subtree);
    // no boxes, no nodes.
    BasicMedianBoxTree(std::vector<Box> boxes, Options options);

    const std::vector<Node>& nodes() const { return nodes_; }
    // The box of each leaf slot: slotBoxes()[i] is the box given at position
    // order()[i]. Kept in slot order so that a leaf's boxes lie together.
    const std::vector<Box>& slotBoxes() const { return boxes_; }
    // The position in the built-from list of each leaf slot.
    const std::vector<std::uint64_t>& order() const { return order_; }
    std::int32_t root() const { return nodes_.empty() ? -1 : 0; }

    // Positions of the boxes that meet the closed box (touching counts): left
    // subtree before right, a leaf's slots in order.
    std::vector<std::uint64_t> overlapping(const Vec& boxMin, const Vec& boxMax) const;

    // found(slot) for each leaf slot whose box meets the closed box, in the
    // order of overlapping(); allocates nothing.
    template <class Found>
    void forEachOverlapping(const Vec& boxMin, const Vec& boxMax, Found found) const
    {
        visit([&](const Node& node) { return boxesMeet(node.boxMin, node.boxMax, boxMin, boxMax); },
              [&](const Node& leaf) {
                  for (std::uint64_t i = leaf.first; i < leaf.end; ++i) {
                      const Box& box = boxes_[std::size_t(i)];
                      if (boxesMeet(box.min, box.max, boxMin, boxMax))
                          found(i);
                  }
              });
    }

    // Depth first from the root, left subtree before right; a node for which
    // enter(node) is false is skipped with its subtree, and leaf(node) sees
    // each leaf entered.
    template <class Enter, class Leaf> void visit(Enter enter, Leaf leaf) const
    {
        if (nodes_.empty())
            return;
        // Median splits halve every node, so no path is deeper than the bits
        // of a count, and a depth-first stack holds at most one more entry
        // than the path it is on.
        std::array<std::int32_t, 2 * 64> stack;
        std::size_t size = 0;
        stack[size++] = 0;
        while (size > 0) {
            const Node& node = nodes_[std::size_t(stack[--size])];
            if (!enter(node))
                continue;
            if (node.isLeaf()) {
                leaf(node);
                continue;
            }
            stack[size++] = node.right; // popped after the left subtree
            stack[size++] = node.left;
        }
    }

    // Depth first from the root, the nearer child first (by distance(node),
    // the left one on ties); a node whose distance exceeds bound() is skipped
    // with its subtree. leaf(node) sees each leaf reached; it may tighten the
    // bound.
    template <class Distance, class Bound, class Leaf>
    void visitNearestFirst(Distance distance, Bound bound, Leaf leaf) const
    {
        if (!nodes_.empty())
            visitNearestFirst(0, distance, bound, leaf);
    }

private:
    std::int32_t build(std::uint64_t first, std::uint64_t end);

    static bool boxesMeet(const Vec& aMin, const Vec& aMax, const Vec& bMin, const Vec& bMax)
    {
        return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y &&
               aMin.z <= bMax.z && bMin.z <= aMax.z;
    }

    template <class Distance, class Bound, class Leaf>
    void visitNearestFirst(std::int32_t index, Distance& distance, Bound& bound, Leaf& leaf) const
    {
        const Node& node = nodes_[std::size_t(index)];
        if (distance(node) > bound())
            return;
        if (node.isLeaf()) {
            leaf(node);
            return;
        }
        const auto dl = distance(nodes_[std::size_t(node.left)]);
        const auto dr = distance(nodes_[std::size_t(node.right)]);
        visitNearestFirst(dl <= dr ? node.left : node.right, distance, bound, leaf);
        visitNearestFirst(dl <= dr ? node.right : node.left, distance, bound, leaf);
    }

    Options options_;
    std::vector<Box> boxes_; // in the given order while building, then in slot order
    std::vector<std::uint64_t> order_;
    std::vector<Node> nodes_;
};

using MedianBox = BasicMedianBox<float>;
using MedianBoxTreeNode = BasicMedianBoxTreeNode<float>;
using MedianBoxTree = BasicMedianBoxTree<float>;
using MedianBoxD = BasicMedianBox<double>;
using MedianBoxTreeNodeD = BasicMedianBoxTreeNode<double>;
using MedianBoxTreeD = BasicMedianBoxTree<double>;

extern template class BasicMedianBoxTree<float>;
extern template class BasicMedianBoxTree<double>;

} // namespace geometry
