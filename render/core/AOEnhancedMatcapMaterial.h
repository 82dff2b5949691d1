#pragma once
// The matcap look with a light at the eye and per-vertex ambient occlusion.

#include "render/core/MatcapMaterial.h"

class AOEnhancedMatcapMaterial : public MatcapMaterial
{
public:
    AOEnhancedMatcapMaterial();

    void apply(Camera* camera) override;
    Material* clone() override;

    float aoStrength = 1.0f;

private:
    explicit AOEnhancedMatcapMaterial(Bare) : MatcapMaterial(Bare{}) {}
};
