/*
 * Cuts a straight move at its crossings with polygon edges in plan and keeps the pieces that lie
 * inside. ClipSegmentToPolygons gathers the crossing parameters, sorts and thins them, then asks
 * polygonHolding about the middle of each stretch between neighbours. That test uses
 * nearPolygonEdge first and even-odd parity second. Z takes no part in the decisions and is only
 * interpolated along the move.
 */
#include "toolpath/fouraxis/rest/ClipSegmentToPolygons.h"

#include <algorithm>
#include <cmath>

namespace Path4d {

namespace {

bool nearPolygonEdge(const Clipper2Lib::PointD& p, const Clipper2Lib::PointD& q, double x, double y)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double squared = dx * dx + dy * dy;
    double t = 0.0;
    // An edge of practically no length is measured as the point p, which avoids dividing by zero.
    if (squared > 1e-24)
        t = std::clamp(((x - p.x) * dx + (y - p.y) * dy) / squared, 0.0, 1.0);
    const double ex = p.x + t * dx - x, ey = p.y + t * dy - y;
    return ex * ex + ey * ey <= 1e-6;
}

// The polygon holding the plan point, or -1: on an edge decides at once,
// otherwise the even-odd parity over all polygons, naming the first one
// found inside.
std::int32_t polygonHolding(const Clipper2Lib::PathsD& polygons, double x, double y)
{
    bool odd = false;
    std::int32_t first = -1;
    for (std::size_t j = 0; j < polygons.size(); ++j) {
        const Clipper2Lib::PathD& polygon = polygons[j];
        bool inside = false;
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            const Clipper2Lib::PointD& p = polygon[k];
            const Clipper2Lib::PointD& q = polygon[(k + 1) % polygon.size()];
            // The first polygon with an edge this close wins, even if an earlier polygon contains
            // the point.
            if (nearPolygonEdge(p, q, x, y))
                return std::int32_t(j);
            // The one-sided comparison counts a vertex shared by two edges once, and it rules out
            // a zero q.y - p.y in the division.
            if ((p.y > y) != (q.y > y) && x < p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y))
                inside = !inside;
        }
        if (inside) {
            odd = !odd;
            if (first < 0)
                first = std::int32_t(j);
        }
    }
    // A point in polygon 0 and in a hole, polygon 1, flips odd twice and gives -1. On an island,
    // polygon 2, inside that hole it flips three times and gives 0, not 2.
    return odd ? first : -1;
}

} // namespace

std::vector<ClippedPiece> ClipSegmentToPolygons(const glm::vec3& a, const glm::vec3& b,
                                                const Clipper2Lib::PathsD& polygons)
{
    std::vector<float> parameters{0.0f, 1.0f};
    const float dx = b.x - a.x, dy = b.y - a.y;
    for (const auto& polygon : polygons)
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            const Clipper2Lib::PointD& p = polygon[k];
            const Clipper2Lib::PointD& q = polygon[(k + 1) % polygon.size()];
            const auto ex = float(q.x - p.x), ey = float(q.y - p.y);
            const float denominator = dx * ey - dy * ex;
            // Parallel and zero-length edges give no crossing. A move without plan length skips
            // every edge and is judged whole by its middle.
            if (std::fabs(denominator) <= 1e-10f)
                continue;
            const float px = float(p.x) - a.x, py = float(p.y) - a.y;
            const float s = (ey * px - ex * py) / denominator;
            const float u = (px * dy - py * dx) / denominator;
            // The slack on u keeps a crossing through a vertex from being lost to rounding; if
            // both edges report it, the thinning below merges the two.
            if (s > 1e-6f && s < 0.999999f && u >= -1e-6f && u <= 1.000001f)
                parameters.push_back(s);
        }
    std::sort(parameters.begin(), parameters.end());
    std::vector<float> kept;
    for (const float t : parameters)
        if (kept.empty() || !(std::fabs(t - kept.back()) <= 1e-6f))
            kept.push_back(t);

    std::vector<ClippedPiece> pieces;
    if (polygons.empty())
        return pieces;
    const auto at = [&](float t) { return (1.0f - t) * a + t * b; };
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        const float t0 = kept[i], t1 = kept[i + 1];
        if (!(t0 + 1e-6f < t1))
            continue;
        // No crossing lies between neighbouring parameters, so the middle speaks for the whole
        // stretch. A move from x = 0 to 10 over a square spanning 2 to 4 gives 0, 0.2, 0.4, 1, and
        // only 0.2 to 0.4 is kept.
        const glm::vec3 middle = at((t0 + t1) / 2.0f);
        const std::int32_t polygon = polygonHolding(polygons, double(middle.x), double(middle.y));
        if (polygon < 0)
            continue;
        pieces.push_back({at(t0), at(t1), t0, t1, polygon});
    }
    return pieces;
}

} // namespace Path4d
