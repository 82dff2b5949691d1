#pragma once
// CGAL's segment Delaunay graph (the dual of the segment Voronoi diagram) as
// the medial-axis benchmark's reference, in a translation unit of its own so
// that CGAL's headers meet nothing else.

#include <array>
#include <cstddef>
#include <vector>

// Builds the graph of the segments (x0, y0, x1, y1 each); returns the number
// of its finite vertices.
std::size_t cgalSegmentDelaunayVertices(const std::vector<std::array<double, 4>>& segments);
