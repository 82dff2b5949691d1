#pragma once
// A holding tab drawn as the wire model of a triangular prism: the triangle
// stands on the base edge along `direction` with its apex straight above the
// centre, and is extruded along `side`.

#include "render/core/Geometry.h"

#include <vector>

class TriSupportGeometry : public Geometry
{
public:
    // size: x the width along the direction, y the length along the side,
    // z the height. 18 vertices.
    TriSupportGeometry(const glm::vec3& origin, const glm::vec3& size, const glm::vec3& direction);
    Geometry* clone() const override;
    const char* className() const override { return "TriSupportGeometry"; }

    glm::vec3 origin{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 0.0f, 1.0f};
    glm::vec3 side{0.0f, 1.0f, 0.0f};
    std::vector<glm::vec3> points;

private:
    TriSupportGeometry(const TriSupportGeometry& other) = default;
};
