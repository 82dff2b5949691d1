#pragma once
// The twelve edges of the box between two opposite corners, as a line list; rebuilt in place when
// the box moves.

#include "render/core/Geometry.h"

#include <vector>

class CubeLineGeometry : public Geometry
{
public:
    CubeLineGeometry(glm::vec3 a, glm::vec3 b);
    Geometry* clone() const override;
    const char* className() const override { return "CubeLineGeometry"; }
    void changeTo(glm::vec3 a, glm::vec3 b);

private:
    CubeLineGeometry(const CubeLineGeometry& other) = default;
};
