/*
 * Offsets a large set of rings in separate groups that can't influence each other, instead of in
 * one call. offsetByGroups boxes and measures the rings, groupsOf joins those whose offsets may
 * meet, and windingAround tells whether a group stands free or lies inside solid area. Free groups
 * are offset alone, those in solid area inside an added frame, and the remainder together in one
 * call. The offset reads its orientation from the lowest ring, so each separate call must have an
 * outer ring there. Where the input doesn't allow this, the whole set goes through one plain
 * offset.
 */
#include "pcb/services/toolpath/PCBGroupedOffset.h"

#include "geometry/DisjointSets.h"
#include "pcb/services/toolpath/PCBClearanceRegions.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace pcbclearance {

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PointD;

// Below this many rings grouping saves nothing.
constexpr std::size_t kFewRings = 8;
// Beyond the offset distance: the grid's rounding and the arcs' chords.
constexpr double kReachMargin = 0.001;

ClearanceBox grown(const ClearanceBox& box, double by)
{
    return {box.minX - by, box.minY - by, box.maxX + by, box.maxY + by};
}

bool contains(const ClearanceBox& outer, const ClearanceBox& inner)
{
    return outer.minX <= inner.minX && outer.minY <= inner.minY && inner.maxX <= outer.maxX &&
           inner.maxY <= outer.maxY;
}

// Some edge of `path`, widened by `reach`, comes into `box`.
bool edgesReach(const PathD& path, double reach, const ClearanceBox& box)
{
    const std::size_t n = path.size();
    for (std::size_t k = 0; k < n; ++k) {
        const PointD& p = path[k];
        const PointD& q = path[(k + 1) % n];
        // Tests the edge's bounding box, not the edge itself, so a diagonal may count as reaching
        // a box it passes by. That errs towards joining rings, which costs time but doesn't change
        // the shape.
        const ClearanceBox edge{std::min(p.x, q.x) - reach, std::min(p.y, q.y) - reach,
                                std::max(p.x, q.x) + reach, std::max(p.y, q.y) + reach};
        if (overlaps(edge, box))
            return true;
    }
    return false;
}

// The ring holding the lowest point (largest y, then smallest x; the
// first ring on a tie), which decides the offset's orientation.
std::size_t lowestRing(const PathsD& paths, const std::vector<std::size_t>& members)
{
    // Needs at least one member and no empty ring among the members.
    std::size_t lowest = members.front();
    PointD low = paths[lowest].front();
    for (const std::size_t i : members)
        for (const PointD& p : paths[i])
            if (p.y > low.y || (p.y == low.y && p.x < low.x)) {
                low = p;
                lowest = i;
            }
    return lowest;
}

// Groups of rings whose offsets may meet, each in input order, the groups
// ordered by their first ring.
std::vector<std::vector<std::size_t>> groupsOf(const PathsD& paths,
                                               const std::vector<ClearanceBox>& boxes, double reach)
{
    const std::size_t n = paths.size();
    // Both boxes grow, so rings join when the gap is at most twice the reach. With an offset of
    // 0.2 the reach is 0.201: boxes 0.4 apart overlap and join, boxes 0.5 apart don't.
    std::vector<ClearanceBox> spans(n);
    for (std::size_t i = 0; i < n; ++i)
        spans[i] = grown(boxes[i], reach);
    std::vector<std::size_t> byLeft(n);
    std::iota(byLeft.begin(), byLeft.end(), std::size_t{0});
    // The index breaks ties, so the order is the same on each run.
    std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t l, std::size_t r) {
        return spans[l].minX != spans[r].minX ? spans[l].minX < spans[r].minX : l < r;
    });
    geometry::DisjointSets sets(n);
    for (std::size_t a = 0; a < n; ++a) {
        const std::size_t i = byLeft[a];
        // Sorted by left edge, so the first span that starts beyond this one's right edge ends the
        // search: all later ones start no further left.
        for (std::size_t b = a + 1; b < n && spans[byLeft[b]].minX <= spans[i].maxX; ++b) {
            const std::size_t j = byLeft[b];
            if (!overlaps(spans[i], spans[j]))
                continue;
            // A ring inside another's box meets it only near its edges.
            const bool apart =
                (contains(boxes[i], spans[j]) && !edgesReach(paths[i], reach, spans[j])) ||
                (contains(boxes[j], spans[i]) && !edgesReach(paths[j], reach, spans[i]));
            if (!apart)
                sets.joinUnderLowest(i, j);
        }
    }
    std::vector<std::vector<std::size_t>> groups;
    // The value n marks a root that has no group yet.
    std::vector<std::size_t> groupOfRoot(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = sets.root(i);
        if (groupOfRoot[r] == n) {
            groupOfRoot[r] = groups.size();
            groups.emplace_back();
        }
        groups[groupOfRoot[r]].push_back(i);
    }
    return groups;
}

// How many rings outside the group wind round it: outer rings count one,
// holes minus one.
int windingAround(const PathsD& paths, const std::vector<ClearanceBox>& boxes,
                  const std::vector<double>& areas, const std::vector<std::size_t>& group,
                  const std::vector<std::size_t>& groupOf)
{
    // One point speaks for the whole group: no edge of an outside ring comes near its members, so
    // they all lie on the same side of that ring. A pad in a plate's hole gets 1 - 1 = 0, a hole
    // in the solid plate gets 1.
    const PointD probe = paths[group.front()].front();
    const std::size_t own = groupOf[group.front()];
    int winding = 0;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        const ClearanceBox& box = boxes[k];
        // The box test spares the costlier point-in-polygon test for rings far from the probe.
        if (groupOf[k] == own || probe.x < box.minX || probe.x > box.maxX || probe.y < box.minY ||
            probe.y > box.maxY)
            continue;
        if (Clipper2Lib::PointInPolygon(probe, paths[k]) ==
            Clipper2Lib::PointInPolygonResult::IsInside)
            winding += areas[k] > 0.0 ? 1 : -1;
    }
    return winding;
}

PathsD picked(const PathsD& paths, const std::vector<std::size_t>& members)
{
    PathsD out;
    // One place more than the members, for the ring offsetInFrame adds.
    out.reserve(members.size() + 1);
    for (const std::size_t i : members)
        out.push_back(paths[i]);
    return out;
}

// The group offset inside a counter-clockwise frame far enough out that
// its own offset stays clear of the group's; the frame's ring, the largest
// of the result, is left out again.
PathsD offsetInFrame(PathsD group, const ClearanceBox& span, double reach, double delta,
                     const OffsetOf& offset)
{
    // `span` already reaches 0.201 past the rings for an offset of -0.2, and the frame lies
    // another 0.202 out. The frame moves in by 0.2 and a hole grows by 0.2, which leaves 0.403 -
    // 0.4 = 0.003 between them.
    const ClearanceBox frame = grown(span, reach + kReachMargin);
    PathD ring{PointD(frame.minX, frame.minY), PointD(frame.maxX, frame.minY),
               PointD(frame.maxX, frame.maxY), PointD(frame.minX, frame.maxY)};
    // The frame becomes the lowest ring and must count as an outer one, even when the group holds
    // nothing but holes.
    if (Clipper2Lib::Area(ring) < 0.0)
        std::reverse(ring.begin(), ring.end());
    group.push_back(std::move(ring));
    PathsD result = offset(group, delta);
    // Without this, the erase below would be given the end iterator.
    if (result.empty())
        return result;
    const auto largest =
        std::max_element(result.begin(), result.end(), [](const PathD& l, const PathD& r) {
            return std::abs(Clipper2Lib::Area(l)) < std::abs(Clipper2Lib::Area(r));
        });
    result.erase(largest);
    return result;
}

} // namespace

PathsD offsetByGroups(const PathsD& paths, double delta, const OffsetOf& offset)
{
    // A zero, infinite or NaN distance goes to the plain offset unchanged, as no reach can be
    // built from it.
    if (paths.size() < kFewRings || !std::isfinite(delta) || delta == 0.0)
        return offset(paths, delta);
    std::vector<ClearanceBox> boxes;
    std::vector<double> areas;
    std::vector<std::size_t> all;
    boxes.reserve(paths.size());
    areas.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Also guarantees that the helpers can take the first point of a ring.
        if (paths[i].size() < 3)
            return offset(paths, delta);
        boxes.push_back(boxOf(paths[i]));
        areas.push_back(Clipper2Lib::Area(paths[i]));
        all.push_back(i);
    }
    // With a hole or a ring of no area lowest, the offset would read the set the other way round,
    // and the sign rules below would not hold.
    if (areas[lowestRing(paths, all)] <= 0.0)
        return offset(paths, delta);
    const double reach = std::abs(delta) + kReachMargin;
    const std::vector<std::vector<std::size_t>> groups = groupsOf(paths, boxes, reach);
    if (groups.size() < 2)
        return offset(paths, delta);
    std::vector<std::size_t> groupOf(paths.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const std::size_t i : groups[g])
            groupOf[i] = g;

    // Groups that fit neither way are offset together with the rest.
    std::vector<std::size_t> rest;
    std::vector<PathsD> parts(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<std::size_t>& group = groups[g];
        const int winding = windingAround(paths, boxes, areas, group, groupOf);
        // Stands in empty area with an outer ring lowest, so it can be offset as if it were alone.
        if (winding == 0 && areas[lowestRing(paths, group)] > 0.0) {
            parts[g] = offset(picked(paths, group), delta);
        } else if (winding == 1) {
            // Lies in solid area, such as holes in a plate; the frame stands in for the plate
            // around it.
            ClearanceBox span = grown(boxes[group.front()], reach);
            for (const std::size_t i : group) {
                const ClearanceBox b = grown(boxes[i], reach);
                span = {std::min(span.minX, b.minX), std::min(span.minY, b.minY),
                        std::max(span.maxX, b.maxX), std::max(span.maxY, b.maxY)};
            }
            parts[g] = offsetInFrame(picked(paths, group), span, reach, delta, offset);
        } else {
            // For example a winding of 2 from overlapping outer rings, or a free group whose
            // lowest ring is a hole.
            rest.insert(rest.end(), group.begin(), group.end());
        }
    }
    PathsD result;
    if (!rest.empty()) {
        // Restores input order, as the groups were appended one after another.
        std::sort(rest.begin(), rest.end());
        // The remainder needs an outer ring lowest as well; if it has none, the finished parts are
        // dropped and the whole set is offset at once.
        if (areas[lowestRing(paths, rest)] <= 0.0)
            return offset(paths, delta);
        result = offset(picked(paths, rest), delta);
    }
    // The remainder's rings come first, then the groups in order, so callers can't rely on the
    // input order of the rings.
    for (PathsD& part : parts)
        for (PathD& path : part)
            result.push_back(std::move(path));
    return result;
}

} // namespace pcbclearance
