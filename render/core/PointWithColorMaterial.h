#pragma once
// Ruler geometry in its per-vertex colours.

#include "render/core/Material.h"

class PointWithColorMaterial : public Material
{
public:
    PointWithColorMaterial();

    void bindGeometry(Geometry* geometry) override;
    // A PointWithColorMaterial with the same base settings and its own
    // program.
    Material* clone() override;
};
