#pragma once
// The crossing test both scan-line sweeps share: one straight segment
// against the edges of an outline, and the active-edge bookkeeping that
// lets a sweep test each line only against the edges near it.

#include "geometry/Polygon.h"

#include <vector>

namespace OffsetEngine {

struct SegmentHit
{
    double distance = 0.0; // from the segment start
    glm::dvec2 point{0.0};
    int edge = 0; // edge k runs from point k to point k + 1
};

// Appends the crossings of the segment with the listed edges (ascending
// indices). Both parameters are taken inclusively in [0, 1]; parallel and
// zero-length edges never cross.
void collectHits(const glm::polygon& polygon, const std::vector<int>& edges, const glm::dvec2& s0,
                 const glm::dvec2& s1, std::vector<SegmentHit>& raw);

// Appends the crossings of the scan line {x : dot(x, across) = level},
// running from `start`, with the listed edges by the half-open rule: an edge
// crosses when exactly one of its ends lies beyond the line (dot > level).
// A vertex on the line thus counts once where the outline passes through
// it and twice or not at all where the outline only touches the line, so
// the crossings along the line always pair up into inside stretches. Edges
// along the line never cross.
void collectScanHits(const glm::polygon& polygon, const std::vector<int>& edges,
                     const glm::dvec2& start, const glm::dvec2& across, double level,
                     std::vector<SegmentHit>& raw);

// Sorts the crossings by distance (ties keep edge order) and keeps them all.
void sortByDistance(std::vector<SegmentHit>& raw);

// Sorts the crossings by distance (ties keep edge order) and drops each one
// within 1e-6 of the crossing before it, the first one counting from the
// segment start. Returns the kept crossings.
std::vector<SegmentHit> sortAndThin(std::vector<SegmentHit>& raw);

// sortAndThin for the crossings of a scan line running across `across`,
// except at a vertex the outline only touches the line at (both edges
// there leave it to the same side): that vertex is dropped, not kept once,
// since a single crossing there would pair every later crossing of the
// line wrongly. A vertex the outline passes through, and the ends of an
// edge along the line, are kept once, as sortAndThin keeps them.
std::vector<SegmentHit> sortAndThinTouches(const glm::polygon& polygon,
                                           std::vector<SegmentHit>& raw, const glm::dvec2& across);

// Every edge of an outline, as isOutlineEdge defines them.
std::vector<int> outlineEdges(const glm::polygon& polygon);

// The edges of an outline ordered along a sweep direction, handed out per
// sweep position: every edge that reaches within a small margin of the line
// at that position. Positions must be asked for in ascending order. Edges
// farther away than the margin cannot cross the line, so the answers equal
// those of testing every edge.
class EdgeSweep
{
public:
    EdgeSweep(const glm::polygon& polygon, const glm::dvec2& sweepDirection);
    // The candidate edges at position f, in ascending edge order.
    const std::vector<int>& edgesAt(double f);
    // Every position outside [lowest, highest] has no candidate edge; an
    // outline without edges gives lowest above highest.
    double lowest() const { return spans.empty() ? 1.0 : spans.front().low; }
    double highest() const { return spans.empty() ? 0.0 : highestEnd; }

private:
    struct Span
    {
        double low;
        double high;
        int edge;
    };
    std::vector<Span> spans; // by ascending low end
    double highestEnd = 0.0;
    size_t next = 0;
    std::vector<Span> active;
    std::vector<int> current;
};

} // namespace OffsetEngine
