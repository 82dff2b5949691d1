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

// Which side of the line through `vertex` (across `across`) `far` lies on:
// -1, 0 or 1. An edge along the line is on it, also where the line's
// direction is off the edge's by a rounding (a sweep at 90 degrees).
int sideOf(const glm::dvec2& far, const glm::dvec2& vertex, const glm::dvec2& across)
{
    constexpr double kOnTheLine = 1e-9;
    const double d = glm::dot(far - vertex, across);
    return (d > kOnTheLine) - (d < -kOnTheLine);
}

// Whether two crossings at one point are the two edges of a vertex where
// the outline touches the line and turns back.
bool touchingVertex(const glm::polygon& polygon, const SegmentHit& a, const SegmentHit& b,
                    const glm::dvec2& across)
{
    const auto point = [&](int k) { return polygon.points[static_cast<size_t>(k)]; };
    int into = -1, out = -1;
    if (point(a.edge + 1) == point(b.edge)) {
        into = a.edge;
        out = b.edge;
    } else if (point(b.edge + 1) == point(a.edge)) {
        into = b.edge;
        out = a.edge;
    } else {
        return false;
    }
    const glm::dvec2 vertex = point(out);
    const int before = sideOf(point(into), vertex, across);
    return before != 0 && before == sideOf(point(out + 1), vertex, across);
}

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
    const auto nearer = [](const SegmentHit& a, const SegmentHit& b) {
        return a.distance < b.distance;
    };
    // A scan line crosses a few edges: sorting them in place spares the
    // buffer std::stable_sort asks the heap for on every line. Both keep
    // ties in edge order, so the order is the same; a NaN distance orders
    // nothing, and its lists keep std::stable_sort's order as before.
    constexpr std::size_t kInPlace = 16;
    const bool inPlace =
        raw.size() <= kInPlace && std::none_of(raw.begin(), raw.end(), [](const SegmentHit& hit) {
            return std::isnan(hit.distance);
        });
    if (!inPlace) {
        std::stable_sort(raw.begin(), raw.end(), nearer);
        return;
    }
    for (std::size_t k = 1; k < raw.size(); ++k) {
        if (!nearer(raw[k], raw[k - 1]))
            continue;
        const SegmentHit hit = raw[k];
        std::size_t at = k;
        for (; at > 0 && nearer(hit, raw[at - 1]); --at)
            raw[at] = raw[at - 1];
        raw[at] = hit;
    }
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

std::vector<SegmentHit> sortAndThinTouches(const glm::polygon& polygon,
                                           std::vector<SegmentHit>& raw, const glm::dvec2& across)
{
    sortByDistance(raw);
    // Grouped as sortAndThin thins: a crossing within kSameHit of the one
    // before joins its group, whose first crossing alone is kept.
    std::vector<SegmentHit> kept;
    const size_t none = raw.size();
    size_t first = none;
    size_t count = 0;
    const auto closeGroup = [&] {
        if (count == 2 && touchingVertex(polygon, raw[first], raw[first + 1], across))
            kept.pop_back();
    };
    double previous = 0.0;
    for (size_t k = 0; k < raw.size(); ++k) {
        if (std::abs(previous - raw[k].distance) > kSameHit) {
            closeGroup();
            kept.push_back(raw[k]);
            first = k;
            count = 1;
        } else if (first != none) {
            ++count;
        }
        previous = raw[k].distance;
    }
    closeGroup();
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
