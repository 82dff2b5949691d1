#pragma once
// Which rings of a projected model outline a contour preview keeps: the
// outer boundaries and the islands inside holes (even nesting depth), not
// the holes themselves (odd depth). The nesting comes as one containing
// index per ring (negative for none), as the outline nesting query answers.

#include <cstddef>
#include <vector>

struct ContourNestingParity
{
    // False when the answer cannot be trusted (wrong length, an index out of
    // range, a chain that loops) or would keep nothing: the caller then falls
    // back to the single largest ring.
    bool accepted = false;
    // Per ring, whether it stays; empty when not accepted.
    std::vector<bool> keep;
};

ContourNestingParity classifyByNestingParity(const std::vector<int>& containers,
                                             std::size_t ringCount);
