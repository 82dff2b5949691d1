#pragma once
// Unlit material: one colour or a texture, optional alpha, the stock clip
// test and screen-space dashes (the selected look of contours).

#include "render/core/ScreenDashedMaterial.h"

#include <cstdint>
#include <string>

class MeshBasicMaterial : public ScreenDashedMaterial
{
public:
    MeshBasicMaterial(const glm::vec3& colour, const std::string& texturePath);

    void generate() override;
    void apply(Camera* camera) override;
    Material* clone() override;

    float alpha = 1.0f;
    // Callers mark filled regions with 1 and 2; passed as "u_role".
    int32_t role = 0;

private:
    MeshBasicMaterial();
};
