#pragma once
// A triangle as the region test reads it: three single-precision vertices
// at the start of the record.

#include <glm/vec3.hpp>

#include <cstddef>

struct TriangleFace
{
    glm::vec3 vertices[3];
};
static_assert(sizeof(glm::vec3) == 12 && offsetof(TriangleFace, vertices) == 0,
              "the vertices sit at byte offsets 0, 12 and 24");
