#include "toolpath/engine/SegmentHits.h"

#include "toolpath/engine/ScanLines.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace OffsetEngine {

namespace {

constexpr double kSameHit = 1e-6;
// Far above the rounding of a crossing test within the swept square, far
// below any step-over: an edge this far from a line cannot cross it.
constexpr double kSweepMargin = 1e-6;

} // namespace

void collectHits(const glm::polygon& polygon, const std::vector<int>& edges, const glm::dvec2& s0,
                 const glm::dvec2& s1, std::vector<SegmentHit>& raw)
{
    const glm::dvec2 d = s1 - s0;
    for (const int k : edges) {
        const glm::dvec2& p = polygon.points[static_cast<size_t>(k)];
        const glm::dvec2 h = polygon.points[static_cast<size_t>(k) + 1] - p;
        const glm::dvec2 g = p - s0;
        const double q = h.x * d.y - d.x * h.y;
        if (q == 0.0)
            continue;
        const double u = (h.x * g.y - h.y * g.x) / q;
        const double t = (d.x * g.y - d.y * g.x) / q;
        if (u >= 0.0 && u <= 1.0 && t >= 0.0 && t <= 1.0) {
            const glm::dvec2 point = p + t * h;
            raw.push_back(SegmentHit{glm::length(point - s0), point, k});
        }
    }
}

void collectScanHits(const glm::polygon& polygon, const std::vector<int>& edges,
                     const glm::dvec2& start, const glm::dvec2& across, double level,
                     std::vector<SegmentHit>& raw)
{
    for (const int k : edges) {
        const glm::dvec2& p = polygon.points[static_cast<size_t>(k)];
        const glm::dvec2& q = polygon.points[static_cast<size_t>(k) + 1];
        const double sp = glm::dot(p, across) - level;
        const double sq = glm::dot(q, across) - level;
        if ((sp > 0.0) == (sq > 0.0))
            continue;
        // A vertex on the line is taken as it is, so the two edges meeting
        // there give the very same point.
        const glm::dvec2 point = sq == 0.0 ? q : p + (sp / (sp - sq)) * (q - p);
        raw.push_back(SegmentHit{glm::length(point - start), point, k});
    }
}

void sortByDistance(std::vector<SegmentHit>& raw)
{
    std::stable_sort(raw.begin(), raw.end(), [](const SegmentHit& a, const SegmentHit& b) {
        return a.distance < b.distance;
    });
}

std::vector<SegmentHit> sortAndThin(std::vector<SegmentHit>& raw)
{
    sortByDistance(raw);
    std::vector<SegmentHit> kept;
    double previous = 0.0;
    for (const SegmentHit& hit : raw) {
        if (std::abs(previous - hit.distance) > kSameHit)
            kept.push_back(hit);
        previous = hit.distance;
    }
    return kept;
}

std::vector<int> outlineEdges(const glm::polygon& polygon)
{
    std::vector<int> edges;
    // An empty polygon has no edges (the count must not wrap around).
    for (size_t i = 0; i + 1 < polygon.points.size(); ++i)
        if (isOutlineEdge(polygon, i))
            edges.push_back(static_cast<int>(i));
    return edges;
}

EdgeSweep::EdgeSweep(const glm::polygon& polygon, const glm::dvec2& sweepDirection)
{
    for (const int k : outlineEdges(polygon)) {
        const double a = glm::dot(polygon.points[static_cast<size_t>(k)], sweepDirection);
        const double b = glm::dot(polygon.points[static_cast<size_t>(k) + 1], sweepDirection);
        spans.push_back(Span{std::min(a, b) - kSweepMargin, std::max(a, b) + kSweepMargin, k});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) {
        return x.low < y.low || (x.low == y.low && x.edge < y.edge);
    });
    if (!spans.empty())
        highestEnd = spans.front().high;
    for (const Span& span : spans)
        highestEnd = std::max(highestEnd, span.high);
}

const std::vector<int>& EdgeSweep::edgesAt(double f)
{
    while (next < spans.size() && spans[next].low <= f)
        active.push_back(spans[next++]);
    active.erase(std::remove_if(active.begin(), active.end(),
                                [f](const Span& span) { return span.high < f; }),
                 active.end());
    current.clear();
    for (const Span& span : active)
        current.push_back(span.edge);
    std::sort(current.begin(), current.end());
    return current;
}

} // namespace OffsetEngine
