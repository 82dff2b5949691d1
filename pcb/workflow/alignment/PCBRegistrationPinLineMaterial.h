#pragma once
// The registration pin circles: wide lines (WideLineMaterial) whose dash
// pattern runs on around the circle.

#include "render/core/WideLineMaterial.h"

class PCBRegistrationPinLineMaterial : public WideLineMaterial
{
public:
    // Base and current colour; the dim colour keeps the Material default.
    explicit PCBRegistrationPinLineMaterial(const glm::vec3& colour);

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
