#pragma once
// The Clipper2 vocabulary the program speaks: points, paths, fill rules and
// the small exact-double helpers. The clipping itself runs on Clipper 1
// (see Clipper2Engine.h and Clipper2Offset.h); this header pulls in none of it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace Clipper2Lib {

template <typename T> struct Point
{
    T x{};
    T y{};

    Point() = default;
    Point(T xValue, T yValue) : x(xValue), y(yValue) {}

    friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Point& a, const Point& b) { return !(a == b); }
};

using Point64 = Point<int64_t>;
using PointD = Point<double>;

template <typename T> using Path = std::vector<Point<T>>;
template <typename T> using Paths = std::vector<Path<T>>;

using Path64 = Path<int64_t>;
using PathD = Path<double>;
using Paths64 = std::vector<Path64>;
using PathsD = std::vector<PathD>;

enum class ClipType { None, Intersection, Union, Difference, Xor };
enum class FillRule { EvenOdd, NonZero, Positive, Negative };
enum class JoinType { Square, Bevel, Round, Miter };
enum class EndType { Polygon, Joined, Butt, Square, Round };
enum class PointInPolygonResult { IsOn = 0, IsInside = 1, IsOutside = 2 };

// Precision (decimal places) accepted by the double-precision operations.
constexpr int kMinPrecision = -8;
constexpr int kMaxPrecision = 8;

// The error the layer raises for arguments outside Clipper2's ranges.
class Clipper2Exception : public std::range_error
{
public:
    using std::range_error::range_error;
};

// Throws Clipper2Exception for a precision outside -8..8.
void CheckPrecisionRange(int precision);

// Rounds half away from zero, as every double-to-integer scaling does.
inline int64_t RoundToInt64(double value)
{
    return static_cast<int64_t>(std::round(value));
}

// Signed area: positive for counter-clockwise order with y up, 0 below 3 points.
template <typename T> double Area(const Path<T>& path)
{
    const size_t n = path.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    const Point<T>* prev = &path.back();
    for (const Point<T>& pt : path) {
        sum += (static_cast<double>(prev->y) + static_cast<double>(pt.y)) *
               (static_cast<double>(prev->x) - static_cast<double>(pt.x));
        prev = &pt;
    }
    return sum * 0.5;
}

template <typename T> double Area(const Paths<T>& paths)
{
    double total = 0.0;
    for (const Path<T>& path : paths)
        total += Area(path);
    return total;
}

// Builds a path from a flat list x0, y0, x1, y1, ...; a trailing odd value is ignored.
template <typename T> PathD MakePathD(const std::vector<T>& flat)
{
    PathD path;
    path.reserve(flat.size() / 2);
    for (size_t i = 0; i + 1 < flat.size(); i += 2)
        path.emplace_back(static_cast<double>(flat[i]), static_cast<double>(flat[i + 1]));
    return path;
}

inline PathD MakePathD(std::initializer_list<double> flat)
{
    return MakePathD(std::vector<double>(flat));
}

// Classifies a point against a closed polygon on exact coordinates.
// Polygons of fewer than 3 points classify every point as outside.
template <typename T>
PointInPolygonResult PointInPolygon(const Point<T>& pt, const Path<T>& polygon)
{
    const size_t n = polygon.size();
    if (n < 3)
        return PointInPolygonResult::IsOutside;
    const double px = static_cast<double>(pt.x);
    const double py = static_cast<double>(pt.y);
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double ax = static_cast<double>(polygon[j].x), ay = static_cast<double>(polygon[j].y);
        const double bx = static_cast<double>(polygon[i].x), by = static_cast<double>(polygon[i].y);
        const double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        if (cross == 0.0 && px >= std::min(ax, bx) && px <= std::max(ax, bx) &&
            py >= std::min(ay, by) && py <= std::max(ay, by))
            return PointInPolygonResult::IsOn;
        // Half-open rule on y so a vertex on the ray is counted once.
        if ((ay > py) != (by > py)) {
            const bool upward = by > ay;
            if ((cross > 0.0) == upward)
                inside = !inside;
        }
    }
    return inside ? PointInPolygonResult::IsInside : PointInPolygonResult::IsOutside;
}

template <typename T> Path<T> ReversePath(const Path<T>& path)
{
    return Path<T>(path.rbegin(), path.rend());
}

// Scaling between double and integer grids; integer results round half away from zero.
Path64 ScalePath64(const PathD& path, double scale);
Paths64 ScalePaths64(const PathsD& paths, double scale);
PathD ScalePathD(const Path64& path, double divisor);
PathsD ScalePathsD(const Paths64& paths, double divisor);

} // namespace Clipper2Lib
