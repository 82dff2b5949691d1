#include "toolpath/engine/ReliefScanLines.h"

#include "geometry/MathConstants.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/ScanLines.h"
#include "toolpath/engine/SegmentHits.h"
#include "toolpath/engine/SweepPositions.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>

namespace OffsetEngine {

namespace {

constexpr double kAdjacentTolerance = 0.01; // of the spacing, between a line and the last exit

struct EdgedLine
{
    ScanLine hits;
    EdgeList edges;
};

class ReliefLinker
{
public:
    ReliefLinker(const glm::polygon& boundary, double spacing)
        : boundary(boundary), spacing(spacing)
    {
    }

    // One chain per pass over a line set; leftovers start the next chain.
    void run(std::vector<EdgedLine> set)
    {
        while (!set.empty()) {
            std::vector<EdgedLine> leftovers;
            for (size_t i = 0; i < set.size(); ++i) {
                if (i > 0 && !follows(set[i])) {
                    leftovers.insert(leftovers.end(), set.begin() + static_cast<long>(i),
                                     set.end());
                    break;
                }
                EdgedLine rest = take(set[i], i);
                if (!rest.hits.empty())
                    leftovers.push_back(std::move(rest));
            }
            set = std::move(leftovers);
        }
    }

    std::vector<PathVertex> out;

private:
    void write(const glm::dvec2& p, int32_t kind)
    {
        out.push_back(PathVertex{p.x, p.y, PathContant::working_height, kind});
    }

    // Whether the line through the first stretch lies one spacing from the
    // last exit (distance in single precision, as the chains were tuned).
    bool follows(const EdgedLine& line) const
    {
        const glm::dvec2& h0 = line.hits[0];
        const glm::dvec2& h1 = line.hits[1];
        const double w = (last.y - h0.y) * (h1.x - h0.x) - (last.x - h0.x) * (h1.y - h0.y);
        const float cross = std::abs(static_cast<float>(w));
        const float length = static_cast<float>(glm::length(h1 - h0));
        const float distance = cross / length;
        return std::abs(static_cast<double>(distance) - spacing) <= kAdjacentTolerance;
    }

    size_t nearestEntry(const ScanLine& hits, size_t parity) const
    {
        size_t best = parity;
        double bestDistance = glm::distance(hits[parity], last);
        for (size_t k = parity + 2; k < hits.size(); k += 2) {
            const double distance = glm::distance(hits[k], last);
            if (distance <= bestDistance) {
                best = k;
                bestDistance = distance;
            }
        }
        return best;
    }

    // The outline points between the last edge and edge e, walked backwards
    // for an even line and forwards for an odd one, by index only.
    void walkBoundary(int e, bool even)
    {
        const long n = static_cast<long>(boundary.points.size());
        if (n == 0 || lastEdge == e)
            return;
        auto at = [&](long k) { return boundary.points[static_cast<size_t>(((k % n) + n) % n)]; };
        if (even) {
            const long count = ((lastEdge - e) % n + n) % n;
            for (long k = 0; k < count; ++k)
                write(at(lastEdge - k), PathVertex::kCut);
        } else {
            const long count = ((e - lastEdge) % n + n) % n;
            for (long k = 1; k <= count; ++k)
                write(at(lastEdge + k), PathVertex::kCut);
        }
    }

    // Cuts one stretch of line i of the current chain; returns the rest.
    EdgedLine take(const EdgedLine& line, size_t i)
    {
        const bool even = i % 2 == 0;
        size_t entry = 0;
        if (i == 0) {
            write(line.hits[0], PathVertex::kRapid);
        } else {
            entry = nearestEntry(line.hits, even ? 0 : 1);
            walkBoundary(line.edges[entry], even);
            write(line.hits[entry], PathVertex::kCut);
        }
        const size_t exit = even ? entry + 1 : entry - 1;
        write(line.hits[exit], PathVertex::kCut);
        last = line.hits[exit];
        lastEdge = line.edges[exit];

        EdgedLine rest;
        for (size_t k = 0; k < line.hits.size(); ++k) {
            if (k == entry || k == exit)
                continue;
            rest.hits.push_back(line.hits[k]);
            rest.edges.push_back(line.edges[k]);
        }
        return rest;
    }

    const glm::polygon& boundary;
    const double spacing;
    glm::dvec2 last{0.0};
    int lastEdge = 0;
};

} // namespace

bool segmentPolygonHitsWithEdges(const glm::polygon& polygon, const glm::dvec2& s0,
                                 const glm::dvec2& s1, std::vector<glm::dvec2>& hits,
                                 EdgeList& edges)
{
    hits.clear();
    std::vector<SegmentHit> raw;
    collectHits(polygon, outlineEdges(polygon), s0, s1, raw);
    const bool any = !raw.empty();
    // The segment's unit normal tells a touched vertex from one passed
    // through; a segment of no length hits nothing.
    const double length = glm::length(s1 - s0);
    const glm::dvec2 across =
        length > 0.0 ? glm::dvec2(s0.y - s1.y, s1.x - s0.x) / length : glm::dvec2(0.0);
    for (const SegmentHit& hit : sortAndThinTouches(polygon, raw, across)) {
        hits.push_back(hit.point);
        edges.push_back(hit.edge);
    }
    return any;
}

std::vector<ScanLine> sweepParallelLinesWithEdges(const glm::polygon& polygon,
                                                  std::vector<EdgeList>& lineEdges, double angle,
                                                  double spacing)
{
    checkSweep(polygon, angle, spacing);
    const double a = angle / 180.0 * Math::kPi;
    const glm::dvec2 along(std::cos(a), -std::sin(a));
    const glm::dvec2 across(std::sin(a), std::cos(a));
    EdgeSweep sweep(polygon, across);
    std::vector<ScanLine> lines;
    std::vector<SegmentHit> raw;
    forEachSweepPosition(spacing, sweep.lowest(), sweep.highest(), [&](float c) {
        const glm::dvec2 centre = static_cast<double>(c) * across;
        raw.clear();
        collectHits(polygon, sweep.edgesAt(c), centre - kSweepLimit * along,
                    centre + kSweepLimit * along, raw);
        const std::vector<SegmentHit> kept = sortAndThinTouches(polygon, raw, across);
        if (kept.empty())
            return;
        ScanLine line;
        EdgeList edges;
        for (const SegmentHit& hit : kept) {
            line.push_back(hit.point);
            edges.push_back(hit.edge);
        }
        lines.push_back(std::move(line));
        lineEdges.push_back(std::move(edges));
    });
    return lines;
}

std::vector<PathVertex> linkReliefLines(const std::vector<ScanLine>& lines,
                                        const std::vector<EdgeList>& edges,
                                        const glm::polygon& boundary, double spacing)
{
    if (edges.size() != lines.size())
        throw std::invalid_argument("Every relief scan line needs its list of edge indices.");
    std::vector<EdgedLine> set;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (edges[i].size() != lines[i].size())
            throw std::invalid_argument("A relief scan line has not one edge index per crossing.");
        EdgedLine line{lines[i], edges[i]};
        if (line.hits.size() % 2 == 1) {
            line.hits.pop_back(); // the crossing without a partner
            line.edges.pop_back();
        }
        if (!line.hits.empty())
            set.push_back(std::move(line));
    }
    ReliefLinker linker(boundary, spacing);
    linker.run(std::move(set));
    return std::move(linker.out);
}

} // namespace OffsetEngine
