#pragma once
// One facet of an STL model: three vertices in facet order and the normal
// as supplied (neither normalised nor tested) or as calcNormal makes it.

#include "geometry/Point3D.h"

#include <cstdint>

struct Triangle_T
{
    Point3D p0;
    Point3D p1;
    Point3D p2;
    Vector3D normal;
    // Carried along with the facet; nothing here reads them.
    double rangeLow = 3.4028234663852886e38;
    double rangeHigh = -3.4028234663852886e38;
    uint32_t tag = 0;
    int32_t flag = 1;

    Triangle_T() = default;
    Triangle_T(const Point3D& a, const Point3D& b, const Point3D& c, const Vector3D& n)
        : p0(a), p1(b), p2(c), normal(n)
    {
    }

    // The right-hand normal over p0, p1, p2, stored and returned; NaN for
    // collinear vertices.
    Vector3D calcNormal();
    double zMin() const;
    double zMax() const;
    void translate(const Vector3D& v);
    // The area of the projection onto the XY plane.
    double area() const;
    // The area in space (Heron's formula).
    double area1() const;
    // By the lowest z; equal lowest z is not ordered.
    bool operator<(const Triangle_T& t) const { return zMin() < t.zMin(); }
};
