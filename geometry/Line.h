#pragma once
// An unbounded line of the STL kit: a point and a unit direction.

#include "geometry/Point3D.h"

struct Line
{
    Line() = default;
    Line(const Point3D& p, const Vector3D& d) : point(p), direction(d.normalized()) {}
    Point3D point;
    Vector3D direction;
};
