#pragma once
// A sphere of 21 x 21 vertices with its poles on the y axis.

#include "render/core/Geometry.h"

#include <vector>

class SphereGeometry : public Geometry
{
public:
    explicit SphereGeometry(float radius);
    Geometry* clone() const override;
    const char* className() const override { return "SphereGeometry"; }

private:
    SphereGeometry(const SphereGeometry& other) = default;
};
