// The material boundary of one ring of the cylindrical dexel map, traced
// over a graph whose vertices are (ray boundary, radius) pairs: every ray's
// intervals give arcs along their outer and inner radii, and the radial
// differences between neighbouring rays give the edges along the
// boundaries between them. Material stays on the left of every edge.

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/rest/CylindricalDexelMap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace Path4d {

namespace {

constexpr double kDexelRadiusQuantum = 1000000.0;

struct DexelEdge
{
    std::size_t from = 0;
    std::size_t to = 0;
    bool used = false;
};

class DexelRingGraph
{
public:
    explicit DexelRingGraph(std::int32_t boundaries) : boundaries_(boundaries) {}

    void AddEdge(std::int32_t b1, float r1, std::int32_t b2, float r2)
    {
        const std::size_t from = vertex(b1, r1);
        const std::size_t to = vertex(b2, r2);
        if (from == to)
            return;
        outgoing_[from].push_back(edges_.size());
        edges_.push_back({from, to, false});
    }

    std::vector<CylindricalDexelMap::Contour> Trace()
    {
        std::vector<CylindricalDexelMap::Contour> contours;
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            if (edges_[e].used)
                continue;
            CylindricalDexelMap::Contour contour;
            const std::size_t start = edges_[e].from;
            std::size_t edge = e;
            for (std::size_t steps = 0;; ++steps) {
                if (steps >= edges_.size())
                    throw std::runtime_error("Open boundary while tracing Dexel interval topology");
                edges_[edge].used = true;
                contour.push_back(points_[edges_[edge].from]);
                const std::size_t at = edges_[edge].to;
                if (at == start)
                    break;
                edge = nextEdge(at);
            }
            if (contour.size() > 2)
                contours.push_back(std::move(contour));
        }
        return contours;
    }

private:
    std::size_t nextEdge(std::size_t vertex) const
    {
        for (const std::size_t e : outgoing_[vertex])
            if (!edges_[e].used)
                return e;
        throw std::runtime_error("Open boundary while tracing Dexel interval topology");
    }

    std::size_t vertex(std::int32_t boundary, float radius)
    {
        const long long q = std::llround(double(std::max(0.0f, radius)) * kDexelRadiusQuantum);
        std::int32_t b = boundary % boundaries_;
        if (b < 0)
            b += boundaries_;
        // Every point on the axis is one vertex, whatever its boundary.
        const std::pair<std::int32_t, long long> key =
            q == 0 ? std::make_pair(-1, 0LL) : std::make_pair(b, q);
        const auto [it, added] = index_.emplace(key, points_.size());
        if (added) {
            const double theta = (double(b) - 0.5) * Math::kTwoPi / double(boundaries_);
            const double r = double(q) / kDexelRadiusQuantum;
            points_.push_back({r * std::cos(theta), r * std::sin(theta)});
            outgoing_.emplace_back();
        }
        return it->second;
    }

    std::int32_t boundaries_;
    std::map<std::pair<std::int32_t, long long>, std::size_t> index_;
    std::vector<glm::dvec2> points_;
    std::vector<std::vector<std::size_t>> outgoing_;
    std::vector<DexelEdge> edges_;
};

} // namespace

std::vector<CylindricalDexelMap::Contour> CylindricalDexelMap::LayerContours(std::int32_t ring,
                                                                             float tolerance) const
{
    if (ring < 0 || ring >= z_count)
        throw std::out_of_range("Dexel contour Z index is out of range");
    if (angle_count <= 2)
        return {};
    const float t = std::max(0.0f, tolerance);
    std::vector<Intervals> ringRays(static_cast<std::size_t>(angle_count));
    for (std::int32_t k = 0; k < angle_count; ++k) {
        ringRays[std::size_t(k)] = CopyRayIntervals(ring, k);
        // An inner radius within the tolerance gets no inner arc; its
        // material reaches the axis, so its radial edges must end there
        // too, or the boundary would stop at a vertex with no way on.
        for (RadialInterval& i : ringRays[std::size_t(k)])
            if (!(i.inner > t))
                i.inner = 0.0f;
    }

    DexelRingGraph graph(angle_count);
    for (std::int32_t k = 0; k < angle_count; ++k)
        for (const RadialInterval& i : ringRays[std::size_t(k)]) {
            graph.AddEdge(k, i.outer, k + 1, i.outer);
            if (i.inner > t)
                graph.AddEdge(k + 1, i.inner, k, i.inner);
        }
    for (std::int32_t b = 0; b < angle_count; ++b) {
        const Intervals& previous = ringRays[std::size_t(WrapAngle(b - 1))];
        const Intervals& current = ringRays[std::size_t(b)];
        for (const RadialInterval& i : DifferenceIntervals(previous, current, t))
            graph.AddEdge(b, i.outer, b, i.inner);
        for (const RadialInterval& i : DifferenceIntervals(current, previous, t))
            graph.AddEdge(b, i.inner, b, i.outer);
    }
    return graph.Trace();
}

} // namespace Path4d
