#pragma once
// The marker of a holding tab: a square outline with both diagonals, as a
// line list at z = 0.

#include "render/core/Geometry.h"

class TriangleGeometry : public Geometry
{
public:
    // The square of half-size `halfSize` around (x, y): four sides, then the
    // two diagonals; twelve vertices.
    TriangleGeometry(float x, float y, float halfSize);
    Geometry* clone() const override;
    const char* className() const override { return "TriangleGeometry"; }

private:
    TriangleGeometry(const TriangleGeometry& other) = default;
};
