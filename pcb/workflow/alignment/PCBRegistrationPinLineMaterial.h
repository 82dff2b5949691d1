#pragma once
// The registration pin circles: every segment becomes a screen-space quad
// of a fixed pixel width, solid or dashed with a pattern that runs on
// around the circle, placed at the front of the depth range by the shader
// alone, so that no global depth state changes. The program is built in
// the first context that applies the material; its geometry buffers at the
// first bind; both go back through the deferred release list.

#include "render/core/Material.h"

class PCBRegistrationPinLineMaterial : public Material
{
public:
    // Base and current colour; the dim colour keeps the Material default.
    explicit PCBRegistrationPinLineMaterial(const glm::vec3& colour);

    void generate() override;
    // Binds "position" and the index buffer, nothing else.
    void bindGeometry(Geometry* geometry) override;
    // Negative: dim and solid 2 px; 1 to 4 the pin styles; else plain.
    void setHighlightState(int state) override;
    // Leaves blending as it is.
    void apply(Camera* camera) override;
    Material* clone() override;

    float lineWidth = 2.0f; // pixels
    bool bDotted = true;
    float dashSize = 5.0f; // pixels
    float gapSize = 5.0f;
};
