#pragma once
// A plan grid of cells, each with one point the rasters try
// (geometry/TriangleRaster.h, geometry/RingRaster.h).

namespace geometry {

template <typename T> struct RasterGrid
{
    // The low corner of cell (0, 0), the cells' size and how many there are
    // each way; a cell's point sits `offset` steps past its low corner.
    T x0 = 0, y0 = 0, step = 1;
    long nx = 0, ny = 0;
    T offset = 0;

    T x(long i) const { return x0 + (static_cast<T>(i) + offset) * step; }
    T y(long j) const { return y0 + (static_cast<T>(j) + offset) * step; }
};

} // namespace geometry
