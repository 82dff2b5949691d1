/*
 * Measures the gaps between copper edges and their neighbours by turning the rings into segments
 * sorted by left end and sweeping each copper segment over its possible partners. A pair counts
 * when it is closer than the current limit, is not merely two nearby parts of one ring, and is
 * joined by a line through open region. With a trigger width the sweep shares one shrinking limit
 * and stops at the first gap below the trigger. Without one, each copper contour gets its own
 * narrowest gap, from which the overall narrowest and the widest of these are taken.
 */
#include "pcb/services/toolpath/PCBClearanceWidth.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

// Edges this short or shorter yield no segment, though their length still counts along the ring.
constexpr double kShortEdge = 0.005;
// Distances up to this count as contact, not as a gap to route through.
constexpr double kTouching = 0.001;
// Compared with squared lengths and with the determinant in segmentDistance, to avoid dividing by
// almost zero.
constexpr double kDegenerate = 1e-16;

// One ring edge with what the pair tests need: its place in the ring, for telling neighbours from
// true partners, and its bounding box, for rejecting distant pairs cheaply.
struct ClearanceSegment
{
    glm::dvec2 a;
    glm::dvec2 b;
    int contour = 0;
    int edge = 0;
    int pointCount = 0;
    double arcPosition = 0.0;
    double perimeter = 0.0;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

std::vector<ClearanceSegment> segmentsOf(const PathsD& copper, const PathsD& outline)
{
    std::vector<ClearanceSegment> segments;
    int contourIndex = 0;
    for (const PathsD* set : {&copper, &outline})
        for (const PathD& path : *set) {
            // Copper rings are numbered before outline rings, and a ring too small to use still
            // takes its number. A contour index below the copper count therefore means copper,
            // which the measuring loops rely on.
            const int contour = contourIndex++;
            const int n = static_cast<int>(path.size());
            if (n < 3)
                continue;
            double perimeter = 0.0;
            for (int k = 0; k < n; ++k) {
                const auto& p = path[static_cast<std::size_t>(k)];
                const auto& q = path[static_cast<std::size_t>((k + 1) % n)];
                perimeter += std::hypot(q.x - p.x, q.y - p.y);
            }
            double arc = 0.0;
            for (int k = 0; k < n; ++k) {
                const auto& p = path[static_cast<std::size_t>(k)];
                const auto& q = path[static_cast<std::size_t>((k + 1) % n)];
                const double length = std::hypot(q.x - p.x, q.y - p.y);
                if (length > kShortEdge) {
                    ClearanceSegment s;
                    s.a = {p.x, p.y};
                    s.b = {q.x, q.y};
                    s.contour = contour;
                    s.edge = k;
                    s.pointCount = n;
                    // Position of the edge's midpoint along the ring, so that sameStretch can
                    // compare the way round with the straight distance.
                    s.arcPosition = arc + 0.5 * length;
                    s.perimeter = perimeter;
                    s.minX = std::min(p.x, q.x);
                    s.minY = std::min(p.y, q.y);
                    s.maxX = std::max(p.x, q.x);
                    s.maxY = std::max(p.y, q.y);
                    segments.push_back(s);
                }
                // Advanced for skipped short edges too; otherwise later positions would no longer
                // agree with the perimeter.
                arc += length;
            }
        }
    // Ties by contour and edge, so that the reported place is reproducible.
    std::sort(segments.begin(), segments.end(),
              [](const ClearanceSegment& l, const ClearanceSegment& r) {
                  if (l.minX != r.minX)
                      return l.minX < r.minX;
                  if (l.contour != r.contour)
                      return l.contour < r.contour;
                  return l.edge < r.edge;
              });
    return segments;
}

// Closest points of two segments, parameters clamped to the segments.
double segmentDistance(const ClearanceSegment& s, const ClearanceSegment& t, glm::dvec2& ps,
                       glm::dvec2& pt)
{
    const glm::dvec2 d1 = s.b - s.a;
    const glm::dvec2 d2 = t.b - t.a;
    const glm::dvec2 r = s.a - t.a;
    const double a = glm::dot(d1, d1);
    const double e = glm::dot(d2, d2);
    const double f = glm::dot(d2, r);
    double u = 0.0;
    double v = 0.0;
    if (a <= kDegenerate && e <= kDegenerate) {
        u = v = 0.0;
    } else if (a <= kDegenerate) {
        v = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = glm::dot(d1, r);
        if (e <= kDegenerate) {
            u = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = glm::dot(d1, d2);
            const double denom = a * e - b * b;
            // Parallel segments have no single closest pair, so the start of s is taken and v is
            // then projected from it.
            u = denom > kDegenerate ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            v = (b * u + f) / e;
            // Once v is clamped to an end of t, the earlier u no longer fits and is projected
            // again from that end. For s from (0,0) to (10,0) and t from (12,3) to (12,8), u is
            // 1.2 clamped to 1 and v is -0.6. v becomes 0, u stays 1, and the distance is that
            // from (10,0) to (12,3), about 3.606.
            if (v < 0.0) {
                v = 0.0;
                u = std::clamp(-c / a, 0.0, 1.0);
            } else if (v > 1.0) {
                v = 1.0;
                u = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    ps = s.a + d1 * u;
    pt = t.a + d2 * v;
    return glm::length(pt - ps);
}

// Even-odd test over the whole region: a point within an outer ring and one hole counts two and is
// outside. A point on a ring is rejected at once, as is any point when the region is empty.
bool strictlyInside(const glm::dvec2& p, const PathsD& region)
{
    if (region.empty())
        return false;
    int inside = 0;
    const Clipper2Lib::PointD point(p.x, p.y);
    for (const PathD& path : region) {
        const auto where = Clipper2Lib::PointInPolygon(point, path);
        if (where == Clipper2Lib::PointInPolygonResult::IsOn)
            return false;
        if (where == Clipper2Lib::PointInPolygonResult::IsInside)
            ++inside;
    }
    return inside % 2 == 1;
}

bool acrossOpenSpace(const glm::dvec2& pa, const glm::dvec2& pb, const PathsD& region)
{
    // Samples the 15 inner sixteenths of the connecting line. The two ends are left out because
    // they lie on the edges themselves, where strictlyInside would fail.
    for (int w = 1; w <= 15; ++w)
        if (!strictlyInside(pa + (pb - pa) * (w / 16.0), region))
            return false;
    return true;
}

bool sameStretch(const ClearanceSegment& a, const ClearanceSegment& b, double t)
{
    if (a.contour != b.contour)
        return false;
    const int n = a.pointCount;
    const int d = std::abs(a.edge - b.edge);
    // Edge numbers wrap round: in a ring of 12 points, edges 0 and 11 differ by 11 but are one
    // step apart. Rings of ten or more points also exclude the second neighbour.
    if (std::min(d, n - d) <= (n >= 10 ? 2 : 1))
        return true;
    const double arc = std::abs(a.arcPosition - b.arcPosition);
    // A pair whose way along the ring is hardly longer than the straight distance is just a bend,
    // not a gap. At a distance of 1 mm the limit is 1.155 mm of ring between the midpoints; a slot
    // with a long way round its end passes.
    return t * 1.15 + 0.005 >= std::min(arc, a.perimeter - arc);
}

struct Hit
{
    double width;
    glm::dvec2 location;
    bool found = false;
};

// The narrowest accepted partner of copper segment `ia` below `best`.
// Segments are sorted by their left end, none wider than `widest`: those
// starting further left than `widest + best` end too far left to count.
Hit scan(const std::vector<ClearanceSegment>& segments, double widest, std::size_t ia, double best,
         const PathsD& region)
{
    // The width starts at the caller's limit and shrinks with each accepted partner, which
    // tightens the rejections below.
    Hit hit{best, {0.0, 0.0}};
    const ClearanceSegment& a = segments[ia];
    const double left = a.minX - best - widest;
    const auto first =
        std::partition_point(segments.begin(), segments.end(),
                             [left](const ClearanceSegment& s) { return s.minX < left; });
    for (auto ib = static_cast<std::size_t>(first - segments.begin()); ib < segments.size(); ++ib) {
        if (ib == ia)
            continue;
        const ClearanceSegment& b = segments[ib];
        // Left ends only grow from here on, so no later segment can be nearer either.
        if (b.minX - a.maxX >= hit.width)
            break;
        const double dx =
            b.minX > a.maxX ? b.minX - a.maxX : (b.maxX < a.minX ? a.minX - b.maxX : 0.0);
        const double dy =
            b.minY > a.maxY ? b.minY - a.maxY : (b.maxY < a.minY ? a.minY - b.maxY : 0.0);
        // The gap between the two boxes cannot exceed the true distance, so this drops pairs
        // without measuring them.
        if (dx * dx + dy * dy >= hit.width * hit.width)
            continue;
        glm::dvec2 pa;
        glm::dvec2 pb;
        const double t = segmentDistance(a, b, pa, pb);
        if (t <= kTouching || t >= hit.width)
            continue;
        // The ring test is cheap and comes first; the sampling walks the region's rings for up to
        // 15 points.
        if (sameStretch(a, b, t) || !acrossOpenSpace(pa, pb, region))
            continue;
        hit.width = t;
        hit.location = 0.5 * (pa + pb);
        hit.found = true;
    }
    return hit;
}

} // namespace

bool measureClearanceWidths(const PathsD& copper, const PathsD& outline, const PathsD& region,
                            PCBCopperClearanceAnalysis& result)
{
    const double maxWidth = result.maxRelevantWidthMm;
    const double trigger = result.minToolTriggerWidthMm;
    const bool triggerMode = trigger > 0.0;
    if (copper.empty() || outline.empty() || region.empty() || !std::isfinite(maxWidth) ||
        maxWidth <= 0.001)
        return false;
    if (triggerMode && (!std::isfinite(trigger) || trigger <= 0.001 || trigger >= maxWidth))
        return false;
    const std::vector<ClearanceSegment> segments = segmentsOf(copper, outline);
    if (segments.size() < 2)
        return false;
    // Segments numbered from here up belong to the outline; they serve as partners but are not
    // swept from.
    const int copperContours = static_cast<int>(copper.size());
    double widest = 0.0;
    for (const ClearanceSegment& s : segments)
        widest = std::max(widest, s.maxX - s.minX);

    if (triggerMode) {
        result.minClearanceMm = maxWidth;
        result.clearancesAtLeastRelevantWidth = true;
        result.clearanceBelowTrigger = false;
        bool scanned = false;
        for (std::size_t ia = 0; ia < segments.size(); ++ia) {
            if (segments[ia].contour >= copperContours)
                continue;
            scanned = true;
            // The running minimum is passed as the limit, so a hit is always a new minimum and
            // later scans look at fewer pairs.
            const Hit hit = scan(segments, widest, ia, result.minClearanceMm, region);
            if (!hit.found)
                continue;
            result.minClearanceMm = hit.width;
            result.minClearanceLocation = hit.location;
            result.clearancesAtLeastRelevantWidth = false;
            if (hit.width < trigger) {
                result.clearanceBelowTrigger = true;
                // One gap below the trigger settles the question, so the width reported here need
                // not be the narrowest on the board. Without such a gap the loop runs to its end
                // and the minimum is complete.
                return true;
            }
        }
        // False when no copper ring had an edge long enough to become a segment.
        return scanned;
    }

    struct ContourBest
    {
        bool scanned = false;
        double width = 0.0;
        glm::dvec2 location{0.0, 0.0};
    };
    std::vector<ContourBest> contours(static_cast<std::size_t>(copperContours));
    for (ContourBest& c : contours)
        c.width = maxWidth;
    for (std::size_t ia = 0; ia < segments.size(); ++ia) {
        const int contour = segments[ia].contour;
        if (contour >= copperContours)
            continue;
        ContourBest& own = contours[static_cast<std::size_t>(contour)];
        own.scanned = true;
        // The full limit is used here, not the best of another contour, which would hide this
        // contour's own narrowest gap.
        const Hit hit = scan(segments, widest, ia, maxWidth, region);
        if (hit.found && hit.width < own.width) {
            own.width = hit.width;
            own.location = hit.location;
        }
    }
    bool any = false;
    result.minClearanceMm = maxWidth;
    result.widestContourClearanceMm = 0.0;
    for (const ContourBest& c : contours) {
        if (!c.scanned)
            continue;
        if (c.width < result.minClearanceMm) {
            result.minClearanceMm = c.width;
            result.minClearanceLocation = c.location;
        }
        if (c.width > result.widestContourClearanceMm) {
            result.widestContourClearanceMm = c.width;
            result.widestContourClearanceLocation = c.location;
        }
        any = true;
    }
    // A contour without a hit keeps maxWidth. With contours at 0.3 and 0.8 and a limit of 2, the
    // minimum is 0.3 and the widest 0.8; a third contour without a hit raises the widest to 2 and
    // sets the second flag only.
    result.clearancesAtLeastRelevantWidth = any && result.minClearanceMm >= maxWidth;
    result.contourAtLeastRelevantWidth = any && result.widestContourClearanceMm >= maxWidth;
    return any;
}
