#pragma once
// The stock boundary against which stock-active nodes are clipped.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

enum StockBoundaryShape : int32_t { Box = 0, Cylinder = 1 };

struct StockBoundaryRenderState
{
    bool active = false;
    int32_t shape = StockBoundaryShape::Box;
    glm::mat4 worldToLocal{1.0f};
    glm::vec3 halfSize{0.0f};
    float radius = 0.0f;
    float outsideOpacity = 1.0f;
};
