#pragma once
// An axis-aligned ellipse in a plane parallel to XY, as a line list of chords
// (12 to 65536), counter-clockwise from the point on +X.

#include "render/core/Geometry.h"

#include <glm/vec2.hpp>

class EllipseGeometry : public Geometry
{
public:
    EllipseGeometry();
    Geometry* clone() const override;
    const char* className() const override { return "EllipseGeometry"; }

    // As CircleGeometry::setPos, the chord count following (rx + ry) * pi.
    void setPos(glm::vec2 center, float radiusX, float radiusY, float z);
    void updateSegments(int n);

    glm::vec2 center{0.0f};
    float z = 0.0f;
    float radiusX = 0.0f;
    float radiusY = 0.0f;
    int segments = 32;

private:
    EllipseGeometry(const EllipseGeometry& other) = default;
};
