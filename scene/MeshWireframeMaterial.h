#pragma once
// Draws a closed triangle mesh as the edges of its faces: a geometry stage
// gives each triangle barycentric coordinates with the longest edge pushed
// out of reach, so quads show without their diagonals; edges of back faces
// come out dashed. The edge colour is white, the coverage goes to alpha.

#include "render/core/Material.h"

#include <glm/vec2.hpp>

#include <cstdint>

class MeshWireframeMaterial : public Material
{
public:
    MeshWireframeMaterial(const glm::vec3& colour, float width);

    void generate() override;
    void apply(Camera* camera) override;
    Material* clone() override;

    float lineWidth;
    glm::vec3 lineColor;
    glm::vec2 resolution{1.0f, 1.0f};
    int32_t lineFlags = 0;
    bool spareFlag = false;
};
