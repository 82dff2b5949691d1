#pragma once
// A one-colour line list: axis arrows and generator overlays.

#include "render/core/Geometry.h"

#include <vector>

class AxisGeometry : public Geometry
{
public:
    // Names only: no arrays, no upload.
    AxisGeometry();
    AxisGeometry(const std::vector<glm::vec3>& points, const glm::vec3& colour);

    Geometry* clone() const override;
    const char* className() const override { return "AxisGeometry"; }

    // Rebuilds the arrays; a colour whose first component is negative means
    // the stored `colour`.
    void updateGeometry(const std::vector<glm::vec3>& points, const glm::vec3& colour);
    void updateVBO();

    glm::vec3 colour{0.0f, 0.0f, 0.0f};

private:
    AxisGeometry(const AxisGeometry& other) = default;
};
