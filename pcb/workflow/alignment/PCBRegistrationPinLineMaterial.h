#pragma once
// The registration pin circles: wide lines (WideLineMaterial) whose dash
// pattern runs on around the circle.

#include "render/core/WideLineMaterial.h"

class PCBRegistrationPinLineMaterial : public WideLineMaterial
{
public:
    // Base and current colour; the dim colour keeps the Material default.
    explicit PCBRegistrationPinLineMaterial(const glm::vec3& colour);

    Material* clone() override;

    bool bDotted = true;

protected:
    bool& dashedFlag() override { return bDotted; }
};
