#pragma once
// One of the stock's three dexel grids: parallel lines along one axis, each
// holding the sorted, disjoint intervals where material remains.

#include "simulation/DexelIntervalList.h"

#include <cstdint>
#include <vector>

namespace tridexel {

// The most dexels the three grids of a stock may hold together: a fresh
// dexel takes 24 bytes (its one interval held in its list), so this keeps
// a fresh stock under half a gigabyte.
constexpr std::uint64_t kMaxStockDexels = std::uint64_t{1} << 24;
// The most lattice points the surface of a stock may be sampled on (one
// sign bit each, so at most one gigabyte).
constexpr std::uint64_t kMaxStockLatticePoints = std::uint64_t{1} << 33;

struct DexelGrid
{
    std::int32_t axis = 0; // the dexels run along X (0), Y (1) or Z (2)
    double cell = 0.0;
    // Transverse ranges: (Y, Z) for axis 0, (X, Z) for axis 1, (X, Y) for axis 2.
    double min1 = 0.0;
    double max1 = 0.0;
    double min2 = 0.0;
    double max2 = 0.0;
    double axisMin = 0.0;
    double axisMax = 0.0;
    std::uint64_t count1 = 1;
    std::uint64_t count2 = 1;
    // Dexel (j, i) at j + i * count1 passes through
    // (min1 + (j + 0.5) cell, min2 + (i + 0.5) cell).
    std::vector<DexelIntervalList> dexels;
};

// The transverse axes of a grid along `axis`: (1, 2), (0, 2) or (0, 1).
inline int firstTransverse(int axis)
{
    return axis == 0 ? 1 : 0;
}
inline int secondTransverse(int axis)
{
    return axis == 2 ? 1 : 2;
}

// Where material was taken from a dexel: the lowest and highest coordinate
// of the removed span.
struct RemovedSpan
{
    bool removed = false;
    double low = 0.0;
    double high = 0.0;
};

// Takes [a, b] out of a sorted, disjoint interval list. Nothing happens
// unless a and b are finite and a < b; no empty interval is left behind.
RemovedSpan subtractInterval(DexelIntervalList& dexel, double a, double b);

} // namespace tridexel
