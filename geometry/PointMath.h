#pragma once
// Small vector maths of Clipper2 points, shared by the ribbon cutting and
// the path utilities.

#include "geometry/clipper2/Clipper2Core.h"

#include <cmath>

namespace Utility::contour {

inline double distSq(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

inline double pointDistance(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b)
{
    return std::sqrt(distSq(a, b));
}

inline double dot(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b)
{
    return a.x * b.x + a.y * b.y;
}

inline Clipper2Lib::PointD sub(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b)
{
    return {a.x - b.x, a.y - b.y};
}

// i wrapped into [0, n) for an index into a closed path; 0 when n is 0.
inline int wrapIndex(int i, int n)
{
    if (n == 0)
        return 0;
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// Distance from p to the infinite line through a and b; from a when the two
// are closer than about 3e-5.
inline double distanceToLine(const Clipper2Lib::PointD& p, const Clipper2Lib::PointD& a,
                             const Clipper2Lib::PointD& b)
{
    const Clipper2Lib::PointD d = sub(b, a);
    const double lengthSq = dot(d, d);
    if (lengthSq < 1e-9)
        return std::sqrt(distSq(p, a));
    return std::abs((p.x - a.x) * d.y - (p.y - a.y) * d.x) / std::sqrt(lengthSq);
}

// The parameter t of p's projection onto a + t (b - a); 0 for a degenerate segment.
inline double projectionParameter(const Clipper2Lib::PointD& p, const Clipper2Lib::PointD& a,
                                  const Clipper2Lib::PointD& b)
{
    const Clipper2Lib::PointD d = sub(b, a);
    const double lengthSq = dot(d, d);
    if (lengthSq < 1e-9)
        return 0.0;
    return dot(sub(p, a), d) / lengthSq;
}

} // namespace Utility::contour
