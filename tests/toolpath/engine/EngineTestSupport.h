#pragma once
// Small helpers of the offset engine tests: regions made in code, the
// working height set for one test, and ring comparison up to the start
// vertex.

#include "geometry/MathConstants.h"
#include "geometry/Polygon.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace enginetest {

using Points = std::vector<glm::dvec2>;

// An axis-aligned square, counter-clockwise from (x, y), closed by
// repeating its first point unless `closed` is false.
inline glm::polygon square(double x, double y, double side, bool closed = true)
{
    Points points{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (closed)
        points.push_back(points.front());
    return glm::polygon(points);
}

// The same square clockwise (an island's usual order).
inline glm::polygon squareClockwise(double x, double y, double side)
{
    return glm::polygon(Points{{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}});
}

// Sets PathContant::working_height for one test and restores it after.
class WorkingHeight
{
public:
    explicit WorkingHeight(double z) : saved(PathContant::working_height)
    {
        PathContant::working_height = z;
    }
    ~WorkingHeight() { PathContant::working_height = saved; }
    WorkingHeight(const WorkingHeight&) = delete;
    WorkingHeight& operator=(const WorkingHeight&) = delete;

private:
    double saved;
};

// The distinct points of a ring in order: consecutive repeats (the
// segment-pair form's doubles) and the closing repeat removed.
inline Points ringPoints(const Points& points)
{
    Points ring;
    for (const glm::dvec2& p : points)
        if (ring.empty() || glm::distance(ring.back(), p) > 1e-9)
            ring.push_back(p);
    while (ring.size() > 1 && glm::distance(ring.front(), ring.back()) <= 1e-9)
        ring.pop_back();
    return ring;
}

// Whether two rings hold the same points in the same cyclic order, each
// within `tolerance`, whatever vertex they start at.
inline bool sameRing(const Points& a, const Points& b, double tolerance = 1e-4)
{
    const Points x = ringPoints(a);
    const Points y = ringPoints(b);
    if (x.size() != y.size())
        return false;
    const size_t n = x.size();
    for (size_t shift = 0; shift < n; ++shift) {
        bool all = true;
        for (size_t i = 0; i < n && all; ++i)
            all = glm::distance(x[i], y[(i + shift) % n]) <= tolerance;
        if (all)
            return true;
    }
    return n == 0;
}

inline PathVertex vertex(double x, double y, double z, int32_t kind)
{
    return PathVertex{x, y, z, kind};
}

} // namespace enginetest
