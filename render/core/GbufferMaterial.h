#pragma once
// Writes view-space depth and an octahedral-encoded view-space normal into
// the two targets of the geometry buffer.

#include "render/core/Material.h"

class GbufferMaterial : public Material
{
public:
    GbufferMaterial();

    void apply(Camera* camera) override;
    Material* clone() override;
};
