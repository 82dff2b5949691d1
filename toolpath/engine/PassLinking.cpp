/*
 * Turns scan lines into one linked toolpath and cuts paths back into pieces. Linking runs in
 * sweeps: each takes one stretch of two points from every line that has one, and the leftovers
 * form the lines of the next sweep, while a small state carries the tool position from stretch to
 * stretch. The splitting functions stand apart from it and work on finished paths, one by rapid
 * moves, the other by testing each move against a boundary.
 */
#include "toolpath/engine/PassLinking.h"

#include "geometry/ClipperHelper.h"
#include "geometry/PolygonCrossing.h"
#include "toolpath/engine/PathContant.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <limits>
#include <stdexcept>
#include <utility>

namespace OffsetEngine {

namespace {

// What passes from one stretch to the next: whether anything is written yet, where the last full
// stretch ended, and the path so far. `last` has no meaning while `first` is set.
struct LinkState
{
    bool first = true;
    glm::dvec2 last{0.0};
    std::vector<PathVertex> out;

    void write(const glm::dvec2& p, int32_t kind)
    {
        out.push_back(PathVertex{p.x, p.y, PathContant::working_height, kind});
    }
};

// The candidate of the given parity nearest to `from`; the later index wins
// on ties. `needsPartner` keeps only even candidates with a following point.
size_t nearestStart(const ScanLine& line, size_t parity, bool needsPartner, const glm::dvec2& from)
{
    size_t best = parity;
    // A negative distance marks that no candidate has been seen, so the first one is always taken.
    double bestDistance = -1.0;
    for (size_t i = parity; i < line.size(); i += 2) {
        if (needsPartner && i + 1 >= line.size())
            break;
        const double distance = glm::distance(line[i], from);
        if (bestDistance < 0.0 || distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Takes one stretch of the line at sweep index j; returns what is left.
ScanLine takeStretch(LinkState& state, const ScanLine& line, size_t j,
                     const std::vector<glm::polygon>& region, const Utility::ClipperHelper& helper,
                     ShortLines rule)
{
    const bool tolerant = rule == ShortLines::Tolerant;
    size_t start = 0;
    bool even = true;
    if (state.first) {
        // The first stretch runs from point 0 to point 1 whatever its sweep index, as there is no
        // tool position yet to choose an end by.
        state.write(line[0], PathVertex::kRapid);
        state.first = false;
    } else {
        even = j % 2 == 0;
        // With fewer than three points an even line has only index 0 to enter at, and with fewer
        // than four an odd line has only index 1, so no search is needed.
        if (even)
            start = line.size() < 3 ? 0 : nearestStart(line, 0, !tolerant, state.last);
        else
            start = line.size() < 4 ? 1 : nearestStart(line, 1, false, state.last);
        const glm::dvec2& p = line[start];
        const bool crosses = helper.isIntersection(region, state.last.x, state.last.y, p.x, p.y);
        state.write(p, crosses ? PathVertex::kRapid : PathVertex::kCut);
    }

    ScanLine rest;
    if (even && start + 1 >= line.size()) {
        // The tolerant rules let an even line be entered at its last point
        // alone; the tool stays where the link started.
        rest.assign(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(start));
        return rest;
    }
    // Even entries run up the line and odd ones down it, which makes the zigzag. On an odd line of
    // four points with the tool nearest point 3, the cut goes from 3 to 2 and points 0 and 1 are
    // left.
    const size_t other = even ? start + 1 : start - 1;
    state.write(line[other], PathVertex::kCut);
    state.last = line[other];
    // The lower index of the pair is even in both directions, so removing the pair leaves every
    // other point with its parity. The next sweep relies on that to pair the same neighbours
    // again.
    const size_t low = std::min(start, other);
    for (size_t i = 0; i < line.size(); ++i)
        if (i != low && i != low + 1)
            rest.push_back(line[i]);
    return rest;
}

} // namespace

std::vector<PathVertex> linkScanLines(const std::vector<ScanLine>& lines,
                                      const std::vector<glm::polygon>& region, ShortLines rule)
{
    const Utility::ClipperHelper helper;
    LinkState state;
    // Each sweep takes the leftovers of the one before; every sweep takes at
    // least one point, so the work list runs dry.
    std::vector<ScanLine> sweep = lines;
    while (!sweep.empty()) {
        std::vector<ScanLine> next;
        // j counts the lines of this sweep, not of the input: once a line is used up, those after
        // it move forward and may change direction.
        for (size_t j = 0; j < sweep.size(); ++j) {
            const ScanLine& line = sweep[j];
            if (line.empty() && (rule == ShortLines::DropSingle || !state.first))
                throw std::out_of_range("A scan line to be linked holds no points.");
            if (line.size() < 2)
                continue; // a point without a partner is no stretch
            ScanLine rest = takeStretch(state, line, j, region, helper, rule);
            if (!rest.empty())
                next.push_back(std::move(rest));
        }
        sweep = std::move(next);
    }
    return state.out;
}

void appendPolyline(glm::polygon& polygon, const glm::polygon& source, bool continuing)
{
    // Must come before the flags are written: for an empty source, size() - 1 would wrap round to
    // a huge count.
    if (source.points.empty())
        return;
    // One flag is added for each point, so flags and points stay the same length if they were so
    // before.
    polygon.flags.push_back(continuing ? 0 : 1);
    polygon.flags.insert(polygon.flags.end(), source.points.size() - 1, 0);
    polygon.points.insert(polygon.points.end(), source.points.begin(), source.points.end());
}

std::vector<PointList> splitPathAtRapids(const std::vector<PathVertex>& path)
{
    std::vector<PointList> pieces;
    PointList piece;
    for (const PathVertex& vertex : path) {
        // The rapid vertex opens the new piece and is not lost. Kinds rapid, cut, cut, rapid, cut
        // give pieces of three and two points; the check for an empty piece keeps the leading
        // rapid from adding an empty one.
        if (vertex.moveKind == PathVertex::kRapid && !piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece.emplace_back(vertex.x, vertex.y);
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

std::vector<PointList> splitAtCrossingLinks(const PointList& pass,
                                            const std::vector<glm::polygon>& linkBoundary)
{
    std::vector<PointList> pieces;
    if (pass.empty())
        return pieces;
    // Each boundary polygon's box, so that a move is tested only against
    // the polygons it comes near.
    std::vector<std::pair<glm::dvec2, glm::dvec2>> boxes;
    for (const glm::polygon& polygon : linkBoundary) {
        // Starting from an inverted infinite box means that a polygon without points overlaps no
        // move and is never tested.
        glm::dvec2 low(std::numeric_limits<double>::infinity());
        glm::dvec2 high(-std::numeric_limits<double>::infinity());
        for (const glm::dvec2& p : polygon.points) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        boxes.emplace_back(low, high);
    }
    const auto crosses = [&](const glm::dvec2& a, const glm::dvec2& b) {
        const glm::dvec2 low = glm::min(a, b);
        const glm::dvec2 high = glm::max(a, b);
        for (size_t k = 0; k < linkBoundary.size(); ++k)
            if (low.x <= boxes[k].second.x && high.x >= boxes[k].first.x &&
                low.y <= boxes[k].second.y && high.y >= boxes[k].first.y &&
                Utility::contour::segmentCrossesPolygon(linkBoundary[k], a.x, a.y, b.x, b.y))
                return true;
        return false;
    };
    // The first piece exists before the loop, so back() is valid from the first step on.
    pieces.emplace_back(1, pass.front());
    for (size_t i = 1; i < pass.size(); ++i) {
        // A repeated point is no move and is not tested. When the move from B to C crosses in A,
        // B, C, D, the pieces are {A, B} and {C, D}: every point is kept and only the joining move
        // goes. A piece may hold a single point.
        if (pass[i - 1] != pass[i] && crosses(pass[i - 1], pass[i]))
            pieces.emplace_back();
        pieces.back().push_back(pass[i]);
    }
    return pieces;
}

} // namespace OffsetEngine
