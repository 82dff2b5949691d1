#include "simulation/PartDrop.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace verdict {

namespace {

constexpr double kBin = 1.0;     // mm: a tool's footprint meets a few bins
constexpr int kBisections = 14;  // the span left: a sixteen-thousandth
constexpr double kFlat = 1e-12;  // a facet seen edge on from +Z
constexpr double kInside = 1e-9; // barycentric slack at a facet's border
constexpr double kNone = -std::numeric_limits<double>::infinity();

// One radial shape of the cutter seen from below, widened by the margin:
// the flute's edge (with `edge`) or a flat disc at `lift` above the tip.
struct Shape
{
    const CutterProfile* edge = nullptr;
    double margin = 0.0;
    double radius = 0.0; // widened
    double lift = 0.0;

    double height(double d) const
    {
        if (!edge)
            return lift;
        const double in = std::clamp(d - margin, 0.0, edge->cuttingRadius());
        return edge->cutBottom(in);
    }
    double slope(double d) const
    {
        if (!edge || d <= margin)
            return 0.0;
        return edge->cutSlope(std::min(d - margin, edge->cuttingRadius()));
    }
};

// Where `rise`, falling over [lo, hi] from above nil to below it, turns,
// by bisection. The top found lies no higher than the true one, and below
// it by at most the slope there times the span left: a few micrometres
// on an edge of a millimetre where the flank stands at 80 degrees.
template <class Rise> double turnOf(Rise&& rise, double lo, double hi)
{
    for (int k = 0; k < kBisections; ++k) {
        const double m = 0.5 * (lo + hi);
        (rise(m) > 0.0 ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

struct Corner
{
    glm::dvec2 xy;
    double z;
};

// The most z(q) - h(|q - p|) reaches along the edge from a to b within the
// shape's radius; concave along it, so its top is where its slope turns.
double overEdge(const Corner& a, const Corner& b, const glm::dvec2& p, const Shape& shape,
                double best)
{
    const glm::dvec2 e = b.xy - a.xy;
    const double L2 = glm::dot(e, e);
    if (L2 < kFlat)
        return kNone; // upright: its corners stand for it
    const double s0 = glm::dot(p - a.xy, e) / L2;
    const glm::dvec2 foot = a.xy + e * s0;
    const double d0sq = glm::dot(p - foot, p - foot);
    const double r2 = shape.radius * shape.radius;
    if (d0sq > r2)
        return kNone;
    const double half = std::sqrt((r2 - d0sq) / L2);
    const double lo = std::max(0.0, s0 - half), hi = std::min(1.0, s0 + half);
    if (lo > hi)
        return kNone;
    const double dz = b.z - a.z;
    // Nothing on it stands higher than its higher end nearest the axis.
    const double nearest = glm::length(a.xy + e * std::clamp(s0, lo, hi) - p);
    if (std::max(a.z, b.z) - shape.height(nearest) <= best)
        return kNone;
    const auto distance = [&](double s) { return glm::length(a.xy + e * s - p); };
    const auto rise = [&](double s) {
        const double d = distance(s);
        const double along = d > 0.0 ? (s - s0) * L2 / d : 0.0;
        return dz - shape.slope(d) * along;
    };
    double s = lo;
    if (dz == 0.0) {
        s = std::clamp(s0, lo, hi); // level: highest nearest the axis
    } else if (const double riseLo = rise(lo); riseLo > 0.0) {
        const double riseHi = rise(hi);
        s = riseHi >= 0.0 ? hi : turnOf(rise, lo, hi);
    }
    return a.z + dz * s - shape.height(std::min(distance(s), shape.radius));
}

// The facet's own top: where the shape's slope meets the facet's steepest
// rise, when that point lies within the facet seen from +Z.
double overFacet(const Corner& a, const Corner& b, const Corner& c, const glm::dvec2& p,
                 const Shape& shape)
{
    const glm::dvec2 u = b.xy - a.xy, v = c.xy - a.xy;
    const double area = u.x * v.y - u.y * v.x;
    const double scale = std::max(glm::dot(u, u), glm::dot(v, v));
    if (std::fabs(area) <= kFlat * std::max(scale, 1.0))
        return kNone;
    // z = a.z + g . (q - a) over the facet.
    const double du = b.z - a.z, dv = c.z - a.z;
    const glm::dvec2 g((du * v.y - dv * u.y) / area, (dv * u.x - du * v.x) / area);
    const double G = glm::length(g);
    double d = 0.0;
    if (G > 0.0) {
        const auto rise = [&](double r) { return G - shape.slope(r); };
        d = rise(shape.radius) > 0.0 ? shape.radius
            : rise(0.0) <= 0.0       ? 0.0
                                     : turnOf(rise, 0.0, shape.radius);
    }
    const glm::dvec2 q = G > 0.0 ? p + g * (d / G) : p;
    const glm::dvec2 w = q - a.xy;
    const double s = (w.x * v.y - w.y * v.x) / area;
    const double t = (u.x * w.y - u.y * w.x) / area;
    if (s < -kInside || t < -kInside || s + t > 1.0 + kInside)
        return kNone;
    return a.z + glm::dot(g, w) - shape.height(d);
}

// `fresh` says which of its edges (k[0]k[1], k[1]k[2], k[2]k[0]) no
// triangle met before has looked at for this shape and stand.
double overTriangle(const Corner (&k)[3], const bool (&fresh)[3], const glm::dvec2& p,
                    const Shape& shape, double best)
{
    for (const Corner& corner : k) {
        const double d = glm::length(corner.xy - p);
        if (d <= shape.radius)
            best = std::max(best, corner.z - shape.height(d));
    }
    for (int e = 0; e < 3; ++e)
        if (fresh[e])
            best = std::max(best, overEdge(k[e], k[(e + 1) % 3], p, shape, best));
    return std::max(best, overFacet(k[0], k[1], k[2], p, shape));
}

} // namespace

PartDrop::PartDrop(const std::vector<glm::dvec3>& corners, double top) : top_(top)
{
    glm::dvec2 low(std::numeric_limits<double>::infinity()), high(-low);
    for (std::size_t i = 2; i < corners.size(); i += 3) {
        Triangle t;
        t.a = corners[i - 2];
        t.b = corners[i - 1];
        t.c = corners[i];
        t.low = glm::min(glm::dvec2(t.a), glm::min(glm::dvec2(t.b), glm::dvec2(t.c)));
        t.high = glm::max(glm::dvec2(t.a), glm::max(glm::dvec2(t.b), glm::dvec2(t.c)));
        t.top = std::max({t.a.z, t.b.z, t.c.z});
        low = glm::min(low, t.low);
        high = glm::max(high, t.high);
        triangles_.push_back(t);
    }
    seen_.assign(triangles_.size(), 0);
    // An edge two triangles share is looked at once.
    using Ends = std::array<double, 6>;
    std::map<Ends, std::uint32_t> edges;
    for (Triangle& t : triangles_) {
        const glm::dvec3* k[3] = {&t.a, &t.b, &t.c};
        for (int e = 0; e < 3; ++e) {
            const glm::dvec3 &p = *k[e], &q = *k[(e + 1) % 3];
            const bool ordered = std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z);
            const glm::dvec3 &u = ordered ? p : q, &v = ordered ? q : p;
            const auto found =
                edges.emplace(Ends{u.x, u.y, u.z, v.x, v.y, v.z}, std::uint32_t(edges.size()));
            t.edges[e] = found.first->second;
        }
    }
    edgeSeen_.assign(edges.size(), 0);
    if (triangles_.empty())
        return;
    low_ = low;
    columns_ = std::max(1, int(std::ceil((high.x - low.x) / kBin)));
    rows_ = std::max(1, int(std::ceil((high.y - low.y) / kBin)));
    binSize_ = kBin;
    bins_.resize(std::size_t(columns_) * std::size_t(rows_));
    const auto clampColumn = [&](double x) {
        return std::clamp(int(std::floor((x - low_.x) / binSize_)), 0, columns_ - 1);
    };
    const auto clampRow = [&](double y) {
        return std::clamp(int(std::floor((y - low_.y) / binSize_)), 0, rows_ - 1);
    };
    for (std::uint32_t i = 0; i < triangles_.size(); ++i) {
        const Triangle& t = triangles_[i];
        for (int r = clampRow(t.low.y); r <= clampRow(t.high.y); ++r)
            for (int c = clampColumn(t.low.x); c <= clampColumn(t.high.x); ++c)
                bins_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)].push_back(i);
    }
    binTops_.assign(bins_.size(), kNone);
    for (std::size_t b = 0; b < bins_.size(); ++b)
        for (std::uint32_t i : bins_[b])
            binTops_[b] = std::max(binTops_[b], triangles_[i].top);
}

double PartDrop::drop(const CutterProfile& cutter, double margin, const glm::dvec2& at,
                      double atLeast) const
{
    const double m = margin;
    // The flute's edge, the body over it and the shank beside it.
    Shape shapes[3];
    int count = 0;
    shapes[count++] = {&cutter, m, cutter.cuttingRadius() + m, 0.0};
    shapes[count++] = {nullptr, m, cutter.cuttingRadius() + m, cutter.bodyBottom(0.0)};
    if (cutter.outerRadius() > cutter.cuttingRadius() && cutter.outerRadius() + m > 0.0)
        shapes[count++] = {nullptr, m, cutter.outerRadius() + m,
                           cutter.bodyBottom(cutter.outerRadius())};
    const double reach = cutter.outerRadius() + m;
    double best = atLeast;
    if (triangles_.empty() || !(best < top_) || !(reach > 0.0))
        return std::min(best, top_);
    if (++query_ == 0 || query_ > std::numeric_limits<std::uint32_t>::max() / 4) {
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(edgeSeen_.begin(), edgeSeen_.end(), 0);
        query_ = 1;
    }
    const int c0 = std::max(0, int(std::floor((at.x - reach - low_.x) / binSize_)));
    const int c1 = std::min(columns_ - 1, int(std::floor((at.x + reach - low_.x) / binSize_)));
    const int r0 = std::max(0, int(std::floor((at.y - reach - low_.y) / binSize_)));
    const int r1 = std::min(rows_ - 1, int(std::floor((at.y + reach - low_.y) / binSize_)));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const glm::dvec2 binLow = low_ + glm::dvec2(c, r) * binSize_;
            const double binAway =
                glm::length(glm::clamp(at, binLow, binLow + glm::dvec2(binSize_)) - at);
            if (binAway > reach ||
                binTops_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)] -
                        shapes[0].height(binAway) <=
                    best)
                continue;
            for (std::uint32_t i : bin(c, r)) {
                if (seen_[i] == query_)
                    continue;
                seen_[i] = query_;
                const Triangle& t = triangles_[i];
                // Every shape stands at or above the tip.
                if (t.top <= best)
                    continue;
                const double away = glm::length(glm::clamp(at, t.low, t.high) - at);
                if (away > reach || t.top - shapes[0].height(away) <= best)
                    continue;
                const Corner k[3] = {
                    {glm::dvec2(t.a), t.a.z}, {glm::dvec2(t.b), t.b.z}, {glm::dvec2(t.c), t.c.z}};
                for (int s = 0; s < count; ++s) {
                    if (!(shapes[s].radius > 0.0) || t.top - shapes[s].height(0.0) <= best)
                        continue;
                    bool fresh[3];
                    const std::uint32_t stamp = query_ * 4 + std::uint32_t(s);
                    for (int e = 0; e < 3; ++e) {
                        fresh[e] = edgeSeen_[t.edges[e]] != stamp;
                        edgeSeen_[t.edges[e]] = stamp;
                    }
                    best = overTriangle(k, fresh, at, shapes[s], best);
                }
                if (best >= top_)
                    return top_;
            }
        }
    return std::min(best, top_);
}

} // namespace verdict
