#pragma once
// Axis arrows in their per-vertex colours. Named "AxisMaterial", the name the scene file stores.

#include "render/core/Material.h"

class AxisGeoMaterial : public Material
{
public:
    AxisGeoMaterial();

    void bindGeometry(Geometry* geometry) override;
    // An AxisGeoMaterial with the same base settings and its own program.
    Material* clone() override;
};
