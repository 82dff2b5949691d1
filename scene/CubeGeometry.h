#pragma once
// A solid box between two opposite corners, rebuilt in place when the box moves.

#include "render/core/Geometry.h"

#include <vector>

class CubeGeometry : public Geometry
{
public:
    CubeGeometry(glm::vec3 a, glm::vec3 b);
    Geometry* clone() const override;
    const char* className() const override { return "CubeGeometry"; }
    void changeTo(glm::vec3 a, glm::vec3 b);

private:
    CubeGeometry(const CubeGeometry& other) = default;
};
