#pragma once
// A double-precision vector of the STL kit, in homogeneous form (w 0 for
// every vector the kit makes). Degenerate input gives the floating-point
// result of the formulas (a zero vector normalised is NaN), never an error.

struct Vector3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    Vector3D() = default;
    Vector3D(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}

    double lengthSquare() const { return (x * x + y * y) + z * z; }
    double length() const;
    void reverse();
    Vector3D reversed() const { return Vector3D(-x, -y, -z); }
    void translate(const Vector3D& v);
    Vector3D translated(const Vector3D& v) const { return Vector3D(x + v.x, y + v.y, z + v.z); }
    double dotProduct(const Vector3D& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3D crossProduct(const Vector3D& v) const
    {
        return Vector3D(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    // Whether v turns counter-clockwise from this vector in the XY plane.
    bool crossProductOutward(const Vector3D& v) const { return x * v.y - v.x * y > 0.0; }
    void amplify(double k);
    Vector3D amplified(double k) const { return Vector3D(k * x, k * y, k * z); }
    void normalize();
    Vector3D normalized() const;
    // Exact tests, no tolerance: a zero vector is parallel to every vector.
    bool isZeroVector() const { return x * x + y * y + z * z == 0.0; }
    bool isParallel(const Vector3D& v) const { return crossProduct(v).lengthSquare() == 0.0; }
    // The right and left unit perpendiculars in the XY plane.
    Vector3D getOrthoR() const;
    Vector3D getOrthoL() const;
    // Radians, 0 to pi; NaN with a zero vector.
    double getAngle(const Vector3D& v) const;

    Vector3D operator+(const Vector3D& v) const { return translated(v); }
    Vector3D operator-(const Vector3D& v) const { return Vector3D(x - v.x, y - v.y, z - v.z); }
};
