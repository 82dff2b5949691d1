#pragma once
// Disjoint sets over the items 0..count-1 (union-find with path halving).
// A set is named by its root; which root a union keeps is the caller's
// rule, since callers use the root as the set's representative (a welded
// vertex takes its root's position, a group is named by its earliest
// member), so each says it by the join it calls.

#include <cstddef>
#include <vector>

namespace geometry {

template <class Index> class BasicDisjointSets
{
public:
    explicit BasicDisjointSets(std::size_t count) : parent_(count)
    {
        for (std::size_t i = 0; i < count; ++i)
            parent_[i] = Index(i);
    }

    std::size_t size() const { return parent_.size(); }

    Index root(Index item)
    {
        while (parent_[item] != item)
            item = parent_[item] = parent_[parent_[item]];
        return item;
    }

    // Joins the sets of a and b under the lower of their roots, so that a
    // set is named by its lowest item whatever the order of the joins.
    // False when they were one set already.
    bool joinUnderLowest(Index a, Index b)
    {
        a = root(a);
        b = root(b);
        return b < a ? link(a, b) : link(b, a);
    }

    // Joins the sets of a and b under a's root, so that the representatives
    // follow the order of the joins. False when they were one set already.
    bool joinUnderFirst(Index a, Index b)
    {
        a = root(a);
        b = root(b);
        return link(b, a);
    }

private:
    bool link(Index childRoot, Index parentRoot)
    {
        if (childRoot == parentRoot)
            return false;
        parent_[childRoot] = parentRoot;
        return true;
    }

    std::vector<Index> parent_;
};

using DisjointSets = BasicDisjointSets<std::size_t>;

} // namespace geometry
