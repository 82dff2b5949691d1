#pragma once
// A double-precision point of the STL kit, in homogeneous form (w 1 for
// every point the kit makes; it weights the translation of a transform).

#include "geometry/Matrix3D.h"
#include "geometry/Vector3D.h"

struct Point3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;

    Point3D() = default;
    Point3D(double px, double py, double pz) : x(px), y(py), z(pz) {}

    double X() const { return x; }
    double Y() const { return y; }
    double Z() const { return z; }
    void set(double px, double py, double pz);
    // p - this.
    Vector3D pointTo(const Point3D& p) const { return Vector3D(p.x - x, p.y - y, p.z - z); }
    void translate(const Vector3D& v);
    Point3D translated(const Vector3D& v) const { return Point3D(x + v.x, y + v.y, z + v.z); }
    Point3D translated(double dx, double dy, double dz) const
    {
        return Point3D(x + dx, y + dy, z + dz);
    }
    double distanceSquare(const Point3D& p) const { return pointTo(p).lengthSquare(); }
    double distance(const Point3D& p) const;
    Point3D middle(const Point3D& p) const
    {
        return Point3D((x + p.x) * 0.5, (y + p.y) * 0.5, (z + p.z) * 0.5);
    }
    // The tolerance bounds the squared distance, strictly.
    bool isCoincide(const Point3D& p, double tolerance) const
    {
        return tolerance > distanceSquare(p);
    }
    bool isIdentical(const Point3D& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator==(const Point3D& p) const { return isIdentical(p); }
    // By x, then y, then z; equal points are not ordered.
    bool operator<(const Point3D& p) const;
    void multiply(const Matrix3D& matrix);
    Point3D multiplied(const Matrix3D& matrix) const;
    Point3D rounded(int digits) const;
    Point3D operator+(const Vector3D& v) const { return translated(v); }
    Point3D operator-(const Vector3D& v) const { return translated(v.reversed()); }
};
