#pragma once
// Phong lighting under one fixed point light, for primitive-factory meshes.

#include "render/core/Material.h"

class MeshPhongMaterial : public Material
{
public:
    MeshPhongMaterial();

    Material* clone() override;
};
