#pragma once
// The symbol of a drilling position: a ring of 19 chords with an X through
// its centre, in the XY plane at z = 0, as a line list of 42 vertices.

#include "render/core/Geometry.h"

class DrillGeometry : public Geometry
{
public:
    DrillGeometry() : DrillGeometry(2.5f) {}
    // The cross reaches the corners of the square around the ring.
    explicit DrillGeometry(float radius);
    Geometry* clone() const override;
    const char* className() const override { return "DrillGeometry"; }

    float radius = 2.5f;

private:
    DrillGeometry(const DrillGeometry& other) = default;
};
