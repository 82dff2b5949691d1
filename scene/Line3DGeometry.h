#pragma once
// A line list through the given points: points 0-1 form one segment, 2-3 the next.

#include "render/core/Geometry.h"

#include <vector>

class Line3DGeometry : public Geometry
{
public:
    explicit Line3DGeometry(const std::vector<glm::vec3>& points);
    Geometry* clone() const override;
    const char* className() const override { return "Line3DGeometry"; }

private:
    Line3DGeometry(const Line3DGeometry& other) = default;
};
