/*
 * Cuts a region into parallel inside stretches and turns these into pass vertices. The sweep
 * refuses bad input first, builds one frame from the angle, narrows the edges at each position
 * through an EdgeSweep, then sorts the crossings and joins them in pairs. linesToPasses relies on
 * that pairing: it reads each line as start and end points in turn. segmentPolygonHits stands
 * apart as a query for a single segment, and it thins close hits, which the sweep must not do.
 */
#include "toolpath/engine/ScanLines.h"

#include "geometry/MathConstants.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/SegmentHits.h"
#include "toolpath/engine/SweepPositions.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace OffsetEngine {

namespace {

struct SweepFrame
{
    glm::dvec2 along;  // line direction
    glm::dvec2 across; // sweep direction
};

// Both vectors have unit length and are perpendicular, so a point's dot product with `across` is
// the level of the scan line through it. Angle 0 gives along (1, 0) and across (0, 1).
SweepFrame sweepFrame(double angle)
{
    const double theta = angle / 180.0 * Math::kPi;
    return {glm::dvec2(std::cos(theta), -std::sin(theta)),
            glm::dvec2(std::sin(theta), std::cos(theta))};
}

// The flag list may be shorter than the point list; a point without a flag counts as 0, so an
// outline with no flags is a single run.
uint8_t flagAt(const glm::polygon& polygon, size_t i)
{
    return i < polygon.flags.size() ? polygon.flags[i] : 0;
}

// joinStretches over `count` crossings read through `at`, appended to
// `joined`: the sweep joins its crossings where they lie, without a list
// of their points first.
template <typename At> void appendJoinedStretches(size_t count, At at, ScanLine& joined)
{
    // Crossings A, B, B, C become the one stretch A, C. An odd last crossing is left out.
    for (size_t i = 0; i + 1 < count; i += 2) {
        const glm::dvec2 from = at(i);
        const glm::dvec2 to = at(i + 1);
        if (from == to)
            continue; // a vertex the line only touches from outside
        // Exact comparison is enough for a vertex on the scan line, because collectScanHits yields
        // the vertex itself for both of its edges.
        if (!joined.empty() && joined.back() == from)
            joined.back() = to; // the stretches meet at a vertex touched from inside
        else
            joined.insert(joined.end(), {from, to});
    }
}

} // namespace

bool isSweepSpacingValid(double spacing)
{
    // Floats from 4096 to 8192 lie 0.00048828125 apart, twice the limit. Adding exactly the limit
    // is a tie that can round back to the same value, hence the strict comparison.
    return std::isfinite(spacing) && spacing > kSmallestSpacing;
}

void checkSweep(const glm::polygon& region, double angle, double spacing)
{
    if (!isSweepSpacingValid(spacing)) {
        std::ostringstream message;
        // Keeps the decimal point in the message whatever the global locale is.
        message.imbue(std::locale::classic());
        message << "The scan-line spacing " << spacing
                << " is too small to sweep: it must be a number above " << kSmallestSpacing << ".";
        throw std::invalid_argument(message.str());
    }
    const SweepFrame frame = sweepFrame(angle);
    for (const glm::dvec2& p : region.points) {
        const double along = std::abs(glm::dot(p, frame.along));
        const double across = std::abs(glm::dot(p, frame.across));
        // Measured in the turned frame: (4000, 4000) passes at angle 0 but reaches 5656.9 across
        // at 45 degrees. The negated test also refuses coordinates that are NaN.
        if (!(along <= kSweepLimit && across <= kSweepLimit))
            throw std::invalid_argument("The region reaches beyond 5000 mm from the origin, the "
                                        "limit of the scan-line sweep.");
    }
}

bool isOutlineEdge(const glm::polygon& polygon, size_t i)
{
    // With flags 1, 0, 0, 1, 0 only edge 2 is left out, the jump from point 2 to point 3.
    return !(flagAt(polygon, i) == 0 && flagAt(polygon, i + 1) != 0);
}

bool segmentPolygonHits(const glm::polygon& polygon, double x0, double y0, double x1, double y1,
                        std::vector<glm::dvec2>* hits)
{
    if (hits != nullptr)
        hits->clear();
    std::vector<SegmentHit> raw;
    collectHits(polygon, outlineEdges(polygon), glm::dvec2(x0, y0), glm::dvec2(x1, y1), raw);
    // Taken before thinning: a segment that starts on the outline has a hit at distance 0, which
    // sortAndThin drops, yet the answer is still true.
    const bool any = !raw.empty();
    if (hits != nullptr)
        for (const SegmentHit& hit : sortAndThin(raw))
            hits->push_back(hit.point);
    return any;
}

ScanLine joinStretches(const ScanLine& crossings)
{
    ScanLine joined;
    appendJoinedStretches(
        crossings.size(), [&](size_t i) { return crossings[i]; }, joined);
    return joined;
}

std::vector<ScanLine> sweepParallelLines(const glm::polygon& region, double angle, double spacing)
{
    checkSweep(region, angle, spacing);
    const SweepFrame frame = sweepFrame(angle);
    EdgeSweep sweep(region, frame.across);
    std::vector<ScanLine> lines;
    std::vector<SegmentHit> raw;
    // Only positions where an edge lies can give a line.
    forEachSweepPosition(spacing, sweep.lowest(), sweep.highest(), [&](float f) {
        // At angle 0 and f = 10 the line starts at (-5000, 10), so a crossing at (20, 10) gets
        // distance 5020. Starting at the edge of the swept square makes distance grow steadily
        // along the line.
        const glm::dvec2 centre = static_cast<double>(f) * frame.across;
        // collectScanHits appends, so crossings left from the previous line would be paired into
        // this one.
        raw.clear();
        // Half-open crossings, none thinned: a vertex the line only touches
        // must not leave an odd crossing that shifts the pairing.
        collectScanHits(region, sweep.edgesAt(f), centre - kSweepLimit * frame.along, frame.across,
                        static_cast<double>(f), raw);
        sortByDistance(raw);
        ScanLine line;
        appendJoinedStretches(
            raw.size(), [&](size_t i) { return raw[i].point; }, line);
        if (line.size() >= 2)
            lines.push_back(std::move(line));
    });
    return lines;
}

std::vector<PathVertex> linesToPasses(int mode, const std::vector<ScanLine>& lines)
{
    std::vector<PathVertex> out;
    if (mode != ParallelOneWay && mode != ParallelZigzag)
        return out;
    auto push = [&out](const glm::dvec2& p, int32_t kind) {
        out.push_back(PathVertex{p.x, p.y, PathContant::working_height, kind});
    };
    size_t points = 0;
    for (const ScanLine& line : lines)
        points += line.size();
    out.reserve(points);
    for (size_t index = 0; index < lines.size(); ++index) {
        const ScanLine& line = lines[index];
        const size_t n = line.size();
        // A backward line is read from its end, not copied and reversed.
        const bool backward = mode == ParallelZigzag && index % 2 == 1;
        const auto at = [&](size_t i) -> const glm::dvec2& {
            return backward ? line[n - 1 - i] : line[i];
        };
        size_t i = 0;
        for (; i + 1 < n; i += 2) {
            push(at(i), PathVertex::kRapid);
            push(at(i + 1), PathVertex::kCut);
        }
        if (i < n)
            push(at(i), PathVertex::kRapid);
    }
    return out;
}

} // namespace OffsetEngine
