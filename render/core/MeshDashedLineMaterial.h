#pragma once
// Screen-space dashed lines whose pattern stays constant in pixels. One
// instance is shared between nodes, which therefore never delete it.

#include "render/core/Material.h"

class QOpenGLContext;

#include <cstdint>
#include <vector>

class MeshDashedLineMaterial : public Material
{
public:
    MeshDashedLineMaterial();
    ~MeshDashedLineMaterial() override;

    void bindGeometry(Geometry* geometry) override;
    void apply(Camera* camera) override;
    Material* clone() override;

    // Made at the first bind, in the drawing context.
    uint32_t distanceBuffer = 0;
    int32_t distanceCapacity = 10000;
    // The context `distanceBuffer` was made in, where it is given back.
    QOpenGLContext* distanceContext = nullptr;
    Camera* lastCamera = nullptr;
    std::vector<float> distances;
    float lineWidth = 2.0f;
    bool dotted = true;
    float dashSize = 5.0f;
    float gapSize = 5.0f;
};
