#pragma once
// A drawn shape as rings of points in the program's frame, and the signed
// distance of a point to its edges (even-odd over the rings), by which the
// audits of the 2D roads measure a cutter's centre against the drawing.

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace audit {

using Ring = std::vector<glm::dvec2>;

inline double segmentDistanceSquared(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 d = b - a;
    const double len2 = glm::dot(d, d);
    const double u = len2 == 0.0 ? 0.0 : std::clamp(glm::dot(p - a, d) / len2, 0.0, 1.0);
    const glm::dvec2 off = a + u * d - p;
    return glm::dot(off, off);
}

inline double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    return std::sqrt(segmentDistanceSquared(p, a, b));
}

// Distance to the nearest edge, negative outside (even-odd over the rings).
// The audits call it for every move against every edge: one square root,
// of the nearest edge's square (the root keeps the order).
inline double signedEdgeDistance(const std::vector<Ring>& rings, const glm::dvec2& p)
{
    double d2 = std::numeric_limits<double>::infinity();
    bool inside = false;
    for (const Ring& ring : rings)
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const glm::dvec2& a = ring[i];
            const glm::dvec2& b = ring[i + 1 == ring.size() ? 0 : i + 1];
            d2 = std::min(d2, segmentDistanceSquared(p, a, b));
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
    const double d = std::sqrt(d2);
    return inside ? d : -d;
}

} // namespace audit
