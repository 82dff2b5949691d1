#pragma once
// One block of 100 x 100 points of the grid knife: drawn as a flat quad
// until the knife first comes near, then with its own triangles over the
// grid's shared point buffer.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

struct GridBlock
{
    bool active = false;
    int xs = 0, xe = 0, ys = 0, ye = 0; // point ranges, end exclusive
    int W = 0, H = 0;                   // the grid's point counts
    glm::vec3 origin{0.0f};
    std::vector<std::uint32_t> indices; // built on activation
};
