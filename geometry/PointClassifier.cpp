#include "geometry/PointClassifier.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Utility::contour {

using Clipper2Lib::PathD;
using Clipper2Lib::PointD;
using Clipper2Lib::PointInPolygonResult;

PointClassifier::PointClassifier(const PathD& polygon) : m_polygon(polygon)
{
    const std::size_t n = polygon.size();
    m_plain = n < 3 || std::any_of(polygon.begin(), polygon.end(), [](const PointD& p) {
                  return !std::isfinite(p.x) || !std::isfinite(p.y);
              });
    if (m_plain)
        return;
    m_lowY = m_highY = polygon.front().y;
    for (const PointD& p : polygon) {
        m_lowY = std::min(m_lowY, p.y);
        m_highY = std::max(m_highY, p.y);
    }
    const std::size_t buckets = std::clamp<std::size_t>(n / 2, 1, 4096);
    const double bucketHeight = (m_highY - m_lowY) / static_cast<double>(buckets);
    // Finite even for a height so small its reciprocal overflows, so that a
    // point at the lowest height still falls in the first bucket.
    m_bucketsPerUnit =
        bucketHeight > 0.0 ? std::min(1.0 / bucketHeight, std::numeric_limits<double>::max()) : 1.0;
    // Count, then place, each edge in every bucket its height range meets.
    m_firstEdge.assign(buckets + 1, 0);
    const auto span = [&](std::size_t i) {
        const double a = polygon[i == 0 ? n - 1 : i - 1].y;
        const double b = polygon[i].y;
        return std::make_pair(bucketOf(std::min(a, b)), bucketOf(std::max(a, b)));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto [first, last] = span(i);
        for (std::size_t k = first; k <= last; ++k)
            ++m_firstEdge[k + 1];
    }
    for (std::size_t k = 1; k <= buckets; ++k)
        m_firstEdge[k] += m_firstEdge[k - 1];
    m_edges.resize(m_firstEdge.back());
    std::vector<std::size_t> filled(m_firstEdge.begin(), m_firstEdge.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        const auto [first, last] = span(i);
        for (std::size_t k = first; k <= last; ++k)
            m_edges[filled[k]++] = i;
    }
}

PointInPolygonResult PointClassifier::classify(const PointD& point) const
{
    if (m_plain)
        return Clipper2Lib::PointInPolygon(point, m_polygon);
    const double px = point.x;
    const double py = point.y;
    // An edge whose height range misses the point can neither hold it nor
    // cross its ray; the outcome of the rest does not depend on their order.
    if (!(py >= m_lowY && py <= m_highY))
        return PointInPolygonResult::IsOutside;
    const std::size_t n = m_polygon.size();
    const std::size_t bucket = bucketOf(py);
    bool inside = false;
    for (std::size_t e = m_firstEdge[bucket]; e < m_firstEdge[bucket + 1]; ++e) {
        const std::size_t i = m_edges[e];
        const PointD& a = m_polygon[i == 0 ? n - 1 : i - 1];
        const PointD& b = m_polygon[i];
        const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        if (cross == 0.0 && px >= std::min(a.x, b.x) && px <= std::max(a.x, b.x) &&
            py >= std::min(a.y, b.y) && py <= std::max(a.y, b.y))
            return PointInPolygonResult::IsOn;
        if ((a.y > py) != (b.y > py)) {
            const bool upward = b.y > a.y;
            if ((cross > 0.0) == upward)
                inside = !inside;
        }
    }
    return inside ? PointInPolygonResult::IsInside : PointInPolygonResult::IsOutside;
}

} // namespace Utility::contour
