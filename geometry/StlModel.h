#pragma once
// A triangle model in the manner of an STL file: independent facets, each
// with three double-precision vertices and a stored facet normal (which
// may be zero). Plain values.

#include <cstdint>
#include <vector>

struct Point3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0; // homogeneous weight

    Point3D() = default;
    Point3D(double px, double py, double pz) : x(px), y(py), z(pz) {}
};

struct Vector3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    Vector3D() = default;
    Vector3D(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}
};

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
};

struct StlModel
{
    std::vector<Triangle_T> triangles; // in the order read or appended
};
