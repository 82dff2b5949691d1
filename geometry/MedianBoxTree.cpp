/*
 * Builds the tree by reordering a list of positions rather than the boxes, and answers box queries
 * with positions in the caller's list. The constructor fills order_, lets build partition it
 * recursively while nodes are appended, and only then rearranges the boxes to match. Until that
 * last step a box is reached through order_; afterwards a slot indexes boxes_ directly, which is
 * what the traversal behind overlapping relies on.
 */
#include "geometry/MedianBoxTree.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>

namespace geometry {

namespace {

// Twice the centre: min + max orders and spreads as the centre does, without
// the rounding of a halving.
template <class Scalar> glm::vec<3, Scalar> twiceCentre(const BasicMedianBox<Scalar>& box)
{
    return box.min + box.max;
}

// Strict weak order with every NaN after every number (plain < is no order
// once a NaN takes part, and the sort may then run past the range).
template <class Scalar> bool centreBefore(Scalar a, Scalar b)
{
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

// Component-wise union bounds that pass over NaN, so one bad box cannot hide
// its node's good ones from every query.
template <class Vec> Vec lowerOf(const Vec& a, const Vec& b)
{
    // A component comes out NaN only when both inputs are NaN there.
    Vec out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::isnan(a[i]) ? b[i] : std::isnan(b[i]) ? a[i] : std::min(a[i], b[i]);
    return out;
}

template <class Vec> Vec upperOf(const Vec& a, const Vec& b)
{
    Vec out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::isnan(a[i]) ? b[i] : std::isnan(b[i]) ? a[i] : std::max(a[i], b[i]);
    return out;
}

template <class Vec> int longestAxis(const Vec& extent)
{
    // Strict comparisons leave ties on the lower axis: extents (2, 5, 5) give axis 1.
    int axis = 0;
    if (extent.y > extent.x)
        axis = 1;
    if (extent.z > std::max(extent.x, extent.y))
        axis = 2;
    return axis;
}

} // namespace

template <class Scalar>
BasicMedianBoxTree<Scalar>::BasicMedianBoxTree(std::vector<Box> boxes, Options options)
    : options_(options), boxes_(std::move(boxes)), order_(boxes_.size())
{
    if (options_.leafSize == 0)
        options_.leafSize = 1; // a leaf must hold something or the split never ends
    std::iota(order_.begin(), order_.end(), std::uint64_t(0));
    if (!boxes_.empty()) {
        // An estimate, not a limit: 20 boxes with leaves of 8 reserve 6 nodes but make 7 (one
        // root, two halves of 10, four leaves of 5).
        nodes_.reserve(2 * (boxes_.size() / options_.leafSize + 1));
        build(0, boxes_.size());
        std::vector<Box> inSlotOrder;
        inSlotOrder.reserve(boxes_.size());
        // Has to follow build, which looks boxes up by their given position.
        for (const std::uint64_t position : order_)
            inSlotOrder.push_back(boxes_[std::size_t(position)]);
        boxes_ = std::move(inSlotOrder);
    }
}

template <class Scalar>
std::int32_t BasicMedianBoxTree<Scalar>::build(std::uint64_t first, std::uint64_t end)
{
    Node node;
    node.first = first;
    node.end = end;
    // The range must not be empty, since its first box seeds the bounds. A NaN in that seed is
    // replaced by the first number a later box supplies.
    const Box& front = boxes_[std::size_t(order_[std::size_t(first)])];
    node.boxMin = front.min;
    node.boxMax = front.max;
    Vec centreMin = twiceCentre(front), centreMax = centreMin;
    for (std::uint64_t i = first + 1; i < end; ++i) {
        const Box& box = boxes_[std::size_t(order_[std::size_t(i)])];
        node.boxMin = lowerOf(node.boxMin, box.min);
        node.boxMax = upperOf(node.boxMax, box.max);
        const Vec c = twiceCentre(box);
        centreMin = lowerOf(centreMin, c);
        centreMax = upperOf(centreMax, c);
    }
    const auto index = std::int32_t(nodes_.size());
    // Appended before its children, which puts the root at 0 and a left child directly after its
    // parent.
    nodes_.push_back(node);
    if (end - first <= options_.leafSize)
        return index;

    // The two choices can differ: boxes spanning x 0 to 10 with y 0 to 1 and y 4 to 5 have a union
    // of 10 by 5, so NodeBox takes x, where the centres tie, while CentreSpread takes y.
    const int axis =
        longestAxis(options_.axis == MedianSplitAxis::NodeBox ? node.boxMax - node.boxMin
                                                              : centreMax - centreMin);
    // A leaf size of at least 1 means two or more boxes get here, so neither half is empty; 9
    // boxes split into 4 and 5.
    const std::uint64_t mid = first + (end - first) / 2;
    const auto base = order_.begin();
    // Only partitions around the median; neither half is sorted within itself.
    std::nth_element(base + std::ptrdiff_t(first), base + std::ptrdiff_t(mid),
                     base + std::ptrdiff_t(end), [this, axis](std::uint64_t a, std::uint64_t b) {
                         const Scalar ca = twiceCentre(boxes_[std::size_t(a)])[axis];
                         const Scalar cb = twiceCentre(boxes_[std::size_t(b)])[axis];
                         if (centreBefore(ca, cb))
                             return true;
                         // Reached when ca is not before cb; the second test leaves just equal
                         // centres, or two NaNs, to be settled by position.
                         return options_.positionBreaksTies && !centreBefore(cb, ca) && a < b;
                     });
    const std::int32_t left = build(first, mid);
    const std::int32_t right = build(mid, end);
    // Written through the index because the recursive calls may reallocate nodes_, and the local
    // node is only a copy.
    nodes_[std::size_t(index)].left = left;
    nodes_[std::size_t(index)].right = right;
    return index;
}

template <class Scalar>
std::vector<std::uint64_t> BasicMedianBoxTree<Scalar>::overlapping(const Vec& boxMin,
                                                                   const Vec& boxMax) const
{
    std::vector<std::uint64_t> found;
    // The traversal reports slots, so each is mapped back to the caller's position.
    forEachOverlapping(boxMin, boxMax,
                       [&](std::uint64_t slot) { found.push_back(order_[std::size_t(slot)]); });
    return found;
}

// The member definitions above are visible only here, so another scalar type needs its own
// instantiation.
template class BasicMedianBoxTree<float>;
template class BasicMedianBoxTree<double>;

} // namespace geometry
