#pragma once
// An axis-aligned box of the STL kit. The empty box, which every default
// box is, has its minima at the largest float and its maxima at its
// negative, so the first point or box merged in replaces both ends.

#include "geometry/Point3D.h"

struct BoundingBox
{
    static constexpr double kEmpty = 3.4028234663852886e38;

    BoundingBox() = default;
    BoundingBox(double x0, double x1, double y0, double y1, double z0, double z1)
        : xMin(x0), xMax(x1), yMin(y0), yMax(y1), zMin(z0), zMax(z1)
    {
    }

    double xMid() const { return (xMin + xMax) * 0.5; }
    double yMid() const { return (yMin + yMax) * 0.5; }
    double zMid() const { return (zMin + zMax) * 0.5; }
    Point3D center() const { return Point3D(xMid(), yMid(), zMid()); }
    double xLength() const { return xMax - xMin; }
    double yLength() const { return yMax - yMin; }
    double zLength() const { return zMax - zMin; }
    void expand(const BoundingBox& box);

    double xMin = kEmpty;
    double xMax = -kEmpty;
    double yMin = kEmpty;
    double yMax = -kEmpty;
    double zMin = kEmpty;
    double zMax = -kEmpty;
};
