#pragma once
// Plain GL lines with dashes measured from each segment's provoking vertex:
// the grid, box outlines and polylines of the primitive factory.

#include "render/core/Material.h"

#include <glm/vec2.hpp>

#include <cstdint>

class MeshLineMaterial : public Material
{
public:
    MeshLineMaterial(glm::vec3 colour, float width);

    void generate() override;
    void apply(Camera* camera) override;
    Material* clone() override;

    float lineWidth;
    glm::vec3 lineColor;
    glm::vec2 resolution{1.0f, 1.0f};
    int32_t lineFlags = 0;
    bool dotted = false;
    float dashSize = 10.0f;
    float gapSize = 10.0f;
};
