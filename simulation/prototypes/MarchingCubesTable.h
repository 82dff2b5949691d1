#pragma once
// The marching-cubes case table and the cell's corner and edge numbering.
// Corner c sits at (c & 1, (c >> 1) & 1, (c >> 2) & 1); edges 0-3 run along
// x (number y + 2z of their lower end), 4-7 along y (4 + x + 2z), 8-11 along
// z (8 + x + 2y). The table is generated: see
// resources/tools/make_marching_cubes_table.py.

#include <cstdint>

namespace mc {

// Indexed by the case (bit c set when corner c holds material). Bits 0-3:
// the triangle count n; then 3n edge numbers, four bits each.
extern const std::uint64_t triangleTable[256];

struct EdgeEnds
{
    int low;  // corner at the edge's lower end
    int high; // corner one step further along the edge's axis
    int axis; // 0 x, 1 y, 2 z
};

constexpr EdgeEnds edgeEnds(int edge)
{
    return edge < 4
               ? EdgeEnds{2 * (edge & 1) + 4 * (edge >> 1), 2 * (edge & 1) + 4 * (edge >> 1) + 1, 0}
           : edge < 8 ? EdgeEnds{((edge - 4) & 1) + 4 * ((edge - 4) >> 1),
                                 ((edge - 4) & 1) + 4 * ((edge - 4) >> 1) + 2, 1}
                      : EdgeEnds{((edge - 8) & 1) + 2 * ((edge - 8) >> 1),
                                 ((edge - 8) & 1) + 2 * ((edge - 8) >> 1) + 4, 2};
}

constexpr int triangleCount(std::uint64_t row)
{
    return static_cast<int>(row & 15u);
}

// Edge of the m-th emitted index of a row.
constexpr int rowEdge(std::uint64_t row, int m)
{
    return static_cast<int>((row >> (4 + 4 * m)) & 15u);
}

} // namespace mc
