/*
 * Walks each ring edge by edge, joining the last point to the first, to get its area or to count
 * edge crossings.
 */
#include "toolpath/engine/PlanarTests.h"

#include <cstddef>

namespace OffsetEngine {

double signedArea(const std::vector<PlanarPoint>& points)
{
    if (points.size() < 3)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlanarPoint& a = points[i];
        const PlanarPoint& b = points[(i + 1) % points.size()];
        sum += a[0] * b[1] - a[1] * b[0];
    }
    return sum / 2.0;
}

bool pointInPoly(const PlanarPoint& p, const std::vector<PlanarPoint>& points)
{
    bool inside = false;
    const std::size_t n = points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = points[i][0], yi = points[i][1];
        const double xj = points[j][0], yj = points[j][1];
        // Counts edges to the right of p at its height. In the square (0,0) to (2,2), point (1,1)
        // crosses only the edge at x = 2, so one flip leaves it inside.
        if ((p[1] < yi) != (p[1] < yj) && p[0] < xi + (p[1] - yi) * (xj - xi) / (yj - yi + 1e-12))
            inside = !inside;
    }
    return inside;
}

} // namespace OffsetEngine
