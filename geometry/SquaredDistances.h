#pragma once
// The exact squared Euclidean distance transform (the lower envelope of
// parabolas), along a line and over a plan grid one axis at a time. Values
// that are not finite are taken as 1e20, so that a cell nothing reaches
// stays large instead of spoiling the envelope.

#include <cstdint>
#include <vector>

namespace geometry {

// d[q] = min over p of (q - p)^2 + f[p]; d is resized to f's length.
template <typename T> void squaredDistances(const std::vector<T>& f, std::vector<T>& d);

// The squared distance, in cells, from each cell of an nx by ny grid (row
// by row) to the nearest marked one; about 1e20 where none is marked.
std::vector<double> squaredDistancesToMarked(long nx, long ny,
                                             const std::vector<std::uint8_t>& marked);

} // namespace geometry
