#pragma once
// A plane of the STL kit: a point and a unit normal.

#include "geometry/Point3D.h"

struct Plane
{
    Plane() = default;
    Plane(const Point3D& p, const Vector3D& n) : point(p), normal(n.normalized()) {}
    // The horizontal plane at height z.
    static Plane zPlane(double z) { return Plane(Point3D(0.0, 0.0, z), Vector3D(0.0, 0.0, 1.0)); }
    Point3D point;
    Vector3D normal;
};
