#pragma once
// A row-major grid of cells (column c, row r at r * width + c), all zero
// when made.

#include <cstddef>
#include <vector>

namespace BVH {

template <typename T> struct HeightGrid
{
    HeightGrid(int w, int h);

    T& at(int column, int row) { return cells[std::size_t(row) * std::size_t(width) + column]; }
    const T& at(int column, int row) const
    {
        return cells[std::size_t(row) * std::size_t(width) + column];
    }

    int width = 0;
    int height = 0;
    std::vector<T> cells;
};

} // namespace BVH
