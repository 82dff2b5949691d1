#pragma once
// Fills a mesh with one flat colour and alpha, optionally shifted on screen:
// the mask of the selection outline.

#include "render/core/Material.h"

#include <glm/vec2.hpp>

class MeshOutlineMaterial : public Material
{
public:
    MeshOutlineMaterial();

    void apply(Camera* camera) override;
    // A MeshOutlineMaterial with the same outline settings and its own
    // program.
    Material* clone() override;

    glm::vec2 screenOffset{0.0f, 0.0f};
    glm::vec3 outlineColor{1.0f, 0.0f, 0.0f};
    float outlineAlpha = 1.0f;
};
