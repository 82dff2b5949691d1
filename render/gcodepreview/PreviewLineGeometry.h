#pragma once
// A toolpath as a line list (two vertices per drawn segment), the box
// around it and its largest source line.

#include "render/gcodepreview/Vertex.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Controller {

struct LineGeometry
{
    std::vector<Vertex> vertices;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    // 0 when nothing is drawn.
    std::int32_t maxLine = 0;
};

} // namespace Controller
