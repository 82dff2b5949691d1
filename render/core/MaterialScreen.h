#pragma once
// Flat colour whose vertex positions bypass every camera transform: the
// rubber-band outline, drawn in normalised device coordinates.

#include "render/core/Material.h"

class MaterialScreen : public Material
{
public:
    MaterialScreen();

    void apply(Camera* camera) override;
    Material* clone() override;
};
