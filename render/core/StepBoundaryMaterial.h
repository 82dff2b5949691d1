#pragma once
// The edge lines of a STEP model in a fixed dark grey, drawn just in front
// of the faces so that they win the depth test.

#include "render/core/Material.h"

class StepBoundaryMaterial : public Material
{
public:
    explicit StepBoundaryMaterial(float lineWidth);

    void generate() override;
    void setOpacity(float value) override;
    void apply(Camera* camera) override;
    Material* clone() override;

    float lineWidth;
    glm::vec3 edgeColor{38.0f / 255.0f, 39.0f / 255.0f, 38.0f / 255.0f};
};
