#pragma once
// Draws meshes in flat white, as a mask.

#include "render/core/Material.h"

class OutlineMaterial : public Material
{
public:
    OutlineMaterial();

    Material* clone() override;
};
