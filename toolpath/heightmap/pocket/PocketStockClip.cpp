#include "toolpath/heightmap/pocket/PocketStockClip.h"

#include <algorithm>

namespace {

// The part of the segment a-b (parameters t0..t1 of 0..1) inside the
// rectangle, or false when none of it (Liang-Barsky).
bool clipSegment(const PathVertex& a, const PathVertex& b, const glm::dvec2& lo,
                 const glm::dvec2& hi, double& t0, double& t1)
{
    t0 = 0.0;
    t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// The point at t along a-b; the ends themselves exactly.
PathVertex along(const PathVertex& a, const PathVertex& b, double t, int32_t kind)
{
    PathVertex v = t >= 1.0 ? b : a;
    if (t > 0.0 && t < 1.0) {
        v.x = a.x + (b.x - a.x) * t;
        v.y = a.y + (b.y - a.y) * t;
        v.z = a.z + (b.z - a.z) * t;
    }
    v.moveKind = kind;
    return v;
}

bool inside(const PathVertex& v, const glm::dvec2& lo, const glm::dvec2& hi)
{
    return v.x >= lo.x && v.x <= hi.x && v.y >= lo.y && v.y <= hi.y;
}

} // namespace

std::vector<PathVertex> clipPassesToStock(const std::vector<PathVertex>& passes,
                                          const glm::dvec2& lo, const glm::dvec2& hi)
{
    std::vector<PathVertex> out;
    // Whether the last vertex written is where the tool stands, cutting
    // on from it needing no new entry.
    bool joined = false;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const PathVertex& cur = passes[i];
        if (cur.moveKind == PathVertex::kRapid || i == 0) {
            // A run's start: written only where the tool may stand.
            joined = inside(cur, lo, hi);
            if (joined)
                out.push_back(cur);
            continue;
        }
        double t0 = 0.0, t1 = 1.0;
        const PathVertex& prev = passes[i - 1];
        if (!clipSegment(prev, cur, lo, hi, t0, t1)) {
            joined = false;
            continue;
        }
        if (!joined || t0 > 0.0)
            out.push_back(along(prev, cur, t0, PathVertex::kRapid));
        out.push_back(along(prev, cur, t1, cur.moveKind));
        joined = t1 >= 1.0;
    }
    return out;
}
