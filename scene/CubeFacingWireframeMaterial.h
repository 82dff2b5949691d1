#pragma once
// Draws a closed triangle mesh (the stock box) as grey line strips along the
// two shorter edges of every triangle. While `dotted` is set, the edges of
// triangles turned away from the camera are dropped, so only the faces
// towards the viewer show, each as a quad outline without its diagonal.

#include "render/core/Material.h"

#include <glm/vec2.hpp>

#include <cstdint>

class CubeFacingWireframeMaterial : public Material
{
public:
    CubeFacingWireframeMaterial(const glm::vec3& colour, float width);

    void generate() override;
    void apply(Camera* camera) override;
    Material* clone() override;

    float lineWidth;
    glm::vec3 lineColor;
    glm::vec2 resolution{1.0f, 1.0f};
    int32_t lineFlags = 0;
    bool spareFlag = false;
    bool dotted = true;
    float dashSize = 10.0f;
    float gapSize = 10.0f;
};
