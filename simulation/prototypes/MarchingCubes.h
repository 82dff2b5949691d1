#pragma once
// Marching-cubes extraction of the zero level of a sample grid. A sample
// below zero is material; zero, above and NaN are air. Positions come out
// in sample units. Vertices are not shared between cells, so an edge shared
// by several cells yields one vertex per cell; normals are the normalised
// area-weighted sums of the cell's own triangles.

#include "simulation/prototypes/MCVertex.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace mc {

struct SampleGrid
{
    const float* samples = nullptr;
    glm::ivec3 cells{0}; // cells per axis; samples are one more
    long strideY = 0;    // array distance of one step in y
    long strideZ = 0;    // and in z (x is 1)
};

// Empties both lists (keeping their storage) and fills them. A grid with no
// cell on some axis leaves them empty.
void extractSurface(const SampleGrid& grid, std::vector<MCVertex>& vertices,
                    std::vector<std::int32_t>& indices);

// Adds the face normal (Pb - Pa) x (Pc - Pa) to the normals of a, b and c.
void addFaceNormal(std::vector<MCVertex>& vertices, int a, int b, int c);

} // namespace mc
