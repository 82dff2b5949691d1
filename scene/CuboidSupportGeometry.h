#pragma once
// A holding tab drawn as the wire model of a box standing on the base edge
// along `direction`, straight up along +Z and extruded along `side`.

#include "render/core/Geometry.h"

#include <vector>

class CuboidSupportGeometry : public Geometry
{
public:
    // size: x the width along the direction, y the length along the side,
    // z the height. 24 vertices.
    CuboidSupportGeometry(const glm::vec3& origin, const glm::vec3& size,
                          const glm::vec3& direction);
    Geometry* clone() const override;
    const char* className() const override { return "CuboidSupportGeometry"; }

    glm::vec3 origin{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 0.0f, 1.0f};
    glm::vec3 side{0.0f, 1.0f, 0.0f};
    std::vector<glm::vec3> points;

private:
    CuboidSupportGeometry(const CuboidSupportGeometry& other) = default;
};
