#pragma once
// Cook-Torrance shading under four point lights, with the scene's stock
// clipping: the look of height-field surfaces. Its creator sets the surface
// values and the lights; the name stays the base name "Material".

#include "render/core/Material.h"

#include <vector>

class PBRMaterial : public Material
{
public:
    PBRMaterial();

    void apply(Camera* camera) override;
    // A PBRMaterial with the same surface values and lights and its own
    // program.
    Material* clone() override;

    float roughness = 0.5f;
    float metallic = 0.0f;
    float ambientOcclusion = 1.0f;
    // Up to four lights are used; a missing one is dark (colour 0).
    std::vector<glm::vec3> lightPositions;
    std::vector<glm::vec3> lightColors;
};
