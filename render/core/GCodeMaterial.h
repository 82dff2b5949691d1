#pragma once
// Toolpath polylines in their per-vertex colours; can hide every line that
// is not a cutting move (pure blue).

#include "render/core/Material.h"

class GCodeMaterial : public Material
{
public:
    GCodeMaterial();

    void bindGeometry(Geometry* geometry) override;
    void setHighlightState(int state) override;
    void apply(Camera* camera) override;
    // A GCodeMaterial with the same colours and switches and its own program.
    Material* clone() override;

    bool useVertexColor = true;
    bool showOnlySlowMove = false;
};
