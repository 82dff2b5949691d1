#pragma once
// A uniform grid over the x and y boxes of a triangle list: which
// triangles each square cell may hold, for the knife search's candidates.

#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <glm/vec2.hpp>

#include <vector>

struct XyGridHost
{
    glm::vec2 origin{0.0f};
    float cellSize = 1.0f;
    int nx = 0;
    int ny = 0;
    // Cell (col, row) lists triIndices[cellStart[col + nx * row]] up to
    // cellStart[col + nx * row + 1], ascending.
    std::vector<int> cellStart;
    std::vector<int> triIndices;
};

// The cell size follows the triangle density (1.0 above 80 a square unit,
// 1.5 above 20, else `cellSize`, at least 0.5) and doubles, at most five
// times, while a triangle covers more than 12 cells on average. The grid
// has one spare cell on every side. An empty list gives the empty grid.
XyGridHost buildXyAabbGrid(const std::vector<Triangle_CL>& triangles, float cellSize);

// The triangles listed in the cells under the box, each once, in the order
// rows then columns meet them; none for an empty grid or box.
std::vector<Triangle_CL> gridCandidates(const XyGridHost& grid,
                                        const std::vector<Triangle_CL>& triangles, float minX,
                                        float minY, float maxX, float maxY);
