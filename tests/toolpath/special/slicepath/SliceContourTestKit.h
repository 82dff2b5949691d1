/*
 * Builds outlines from a few numbers and measures them, so a test can state its shape and check a
 * result by area or bounding box instead of point by point. Winding lives only in the point order;
 * the contour's own flags are left alone, and a test that needs them sets them itself.
 */
#pragma once
// Outlines made in code and ring comparisons that ignore order and start.

#include "toolpath/slicing/SlicingTypes.h"

#include <glm/vec2.hpp>

#include <cmath>
#include <vector>

namespace slicetest {

inline struct Contour ring(const std::vector<glm::vec2>& points, float z = 0.0f)
{
    struct Contour c;
    for (const glm::vec2& p : points)
        c.points.emplace_back(p.x, p.y, z);
    return c;
}

// An axis-aligned rectangle, anticlockwise unless `clockwise`.
inline struct Contour rectangle(float x0, float y0, float x1, float y1, bool clockwise = false,
                                float z = 0.0f)
{
    std::vector<glm::vec2> pts{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise)
        pts = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    return ring(pts, z);
}

inline double signedArea(const struct Contour& c)
{
    // Each edge adds a trapezoid, so an anticlockwise 10 x 10 square gives +100 and a clockwise
    // one -100.
    double sum = 0.0;
    const std::size_t n = c.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = c.points[(i + n - 1) % n];
        const glm::vec3& b = c.points[i];
        sum += (static_cast<double>(a.y) + b.y) * (static_cast<double>(a.x) - b.x);
    }
    return sum * 0.5;
}

struct Extent
{
    // Starts inside out so the first point sets all four sides.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
};

inline Extent extent(const struct Contour& c)
{
    Extent e;
    for (const glm::vec3& p : c.points) {
        e.minX = std::min(e.minX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxX = std::max(e.maxX, p.x);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

} // namespace slicetest
