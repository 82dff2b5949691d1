#pragma once
// The line look of the contours a guided scheme previews in the main scene:
// wide lines drawn over everything else (WideLineMaterial), dashed while
// selected, so the user sees exactly which outline a 3D contour item will
// machine even where it runs inside the model. Hover widens the line,
// selection dashes it, state 4 draws long dashes and a negative state the
// solid dim line; the preview is always opaque.

#include "render/core/WideLineMaterial.h"

#include <glm/vec3.hpp>

class SchemeContourLineMaterial : public WideLineMaterial
{
public:
    explicit SchemeContourLineMaterial(const glm::vec3& colour);

    // Its own program, the same colours and line style.
    Material* clone() override;

    bool dotted = true;

protected:
    bool& dashedFlag() override { return dotted; }
};
