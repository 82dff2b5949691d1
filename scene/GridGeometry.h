#pragma once
// A square grid of lines in the plane y = 0, its lines on whole coordinates.

#include "render/core/Geometry.h"

#include <vector>

class GridGeometry : public Geometry
{
public:
    // The two colours are accepted and not used.
    GridGeometry(float size, int count, glm::vec3 colour1, glm::vec3 colour2);
    Geometry* clone() const override;
    const char* className() const override { return "GridGeometry"; }

private:
    GridGeometry(const GridGeometry& other) = default;
};
