// Whether a straight link segment crosses any edge of a polygon list.
#include "geometry/PolygonCrossing.h"

#include "geometry/Polygon.h"

namespace Utility::contour {

namespace {

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

} // namespace

// Solves start + t * u = p + s * v for each edge by cross products. For the segment (0, 0)-(4, 0)
// and the edge (1, -1)-(1, 1), the denominator is 8, t is 2 / 8 = 0.25 and s is 4 / 8 = 0.5, so
// they cross.
bool segmentCrossesPolygon(const glm::polygon& polygon, double x1, double y1, double x2, double y2)
{
    const double ux = x2 - x1;
    const double uy = y2 - y1;
    const std::vector<glm::dvec2>& points = polygon.points;
    const size_t n = points.size();
    for (size_t j = 0; j < n; ++j) {
        const glm::dvec2& p = points[j];
        const glm::dvec2& q = points[(j + 1) % n];
        const double vx = q.x - p.x;
        const double vy = q.y - p.y;
        const double wx = p.x - x1;
        const double wy = p.y - y1;
        const double denominator = cross(ux, uy, vx, vy);
        // Parallel edges give no finite parameters and never count.
        const double t = cross(wx, wy, vx, vy) / denominator;
        const double s = cross(wx, wy, ux, uy) / denominator;
        // Both ranges include their ends, so merely touching an edge or a corner counts. Infinite
        // and NaN parameters fail these comparisons.
        if (t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0)
            return true;
    }
    return false;
}

// Stops at the first hit. A segment wholly inside a polygon meets no edge and gives false.
bool segmentCrossesPolygons(const std::vector<glm::polygon>& polygons, double x1, double y1,
                            double x2, double y2)
{
    for (const glm::polygon& polygon : polygons)
        if (segmentCrossesPolygon(polygon, x1, y1, x2, y2))
            return true;
    return false;
}

} // namespace Utility::contour
