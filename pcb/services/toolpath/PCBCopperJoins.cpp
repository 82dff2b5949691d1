#include "pcb/services/toolpath/PCBCopperJoins.h"

#include "geometry/DisjointSets.h"
#include "pcb/services/toolpath/PCBClearanceRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pcbisolation {

using namespace Clipper2Lib;
using pcbclearance::ClearanceBox;

namespace {

// A rectangle is a track from about six times as long as it is wide: the
// squared perimeter over four times the area is (a + b)² / ab for sides a
// and b, pi for a disc and 4 for a square.
constexpr double kTrackShape = 8.0;

ClearanceBox grown(ClearanceBox box, double by)
{
    box.minX -= by;
    box.minY -= by;
    box.maxX += by;
    box.maxY += by;
    return box;
}

double perimeter(const PathD& ring)
{
    double length = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const PointD& a = ring[k];
        const PointD& b = ring[(k + 1) % ring.size()];
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
}

// The closest points of segments p0-p1 and q0-q1.
void closestPoints(const PointD& p0, const PointD& p1, const PointD& q0, const PointD& q1,
                   PointD& onP, PointD& onQ)
{
    const auto clamp01 = [](double t) { return std::clamp(t, 0.0, 1.0); };
    const PointD d1(p1.x - p0.x, p1.y - p0.y);
    const PointD d2(q1.x - q0.x, q1.y - q0.y);
    const PointD r(p0.x - q0.x, p0.y - q0.y);
    const double a = d1.x * d1.x + d1.y * d1.y;
    const double e = d2.x * d2.x + d2.y * d2.y;
    const double f = d2.x * r.x + d2.y * r.y;
    double s = 0.0;
    double t = 0.0;
    if (a <= 1e-16 && e <= 1e-16) {
    } else if (a <= 1e-16) {
        t = clamp01(f / e);
    } else {
        const double c = d1.x * r.x + d1.y * r.y;
        if (e <= 1e-16) {
            s = clamp01(-c / a);
        } else {
            const double b = d1.x * d2.x + d1.y * d2.y;
            const double denominator = a * e - b * b;
            if (denominator > 1e-12 * a * e) {
                s = clamp01((b * f - c * e) / denominator);
            } else {
                // Parallel: every pair across their overlap is as close;
                // the middle of it says where the gap runs.
                const double s0 = clamp01(-c / a);
                const double s1 = clamp01((b - c) / a);
                s = 0.5 * (s0 + s1);
            }
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = clamp01(-c / a);
            } else if (t > 1.0) {
                t = 1.0;
                s = clamp01((b - c) / a);
            }
        }
    }
    onP = PointD(p0.x + d1.x * s, p0.y + d1.y * s);
    onQ = PointD(q0.x + d2.x * t, q0.y + d2.y * t);
}

// Pairs of points as close as the closest within this count as one gap.
constexpr double kSameGapMm = 1e-6;

// Where the edges of `a` and `b` inside `near` come closest: the middle of
// the stretch over which they are that close (edges facing each other
// along a gap are as close all along it).
CopperJoin closestBeside(const PathsD& a, const PathsD& b, const ClearanceBox& near)
{
    CopperJoin join;
    double best = std::numeric_limits<double>::infinity();
    ClearanceBox middles = pcbclearance::boxOf(PathD());
    const auto inside = [&](const PointD& p, const PointD& q) {
        return std::max(p.x, q.x) >= near.minX && std::min(p.x, q.x) <= near.maxX &&
               std::max(p.y, q.y) >= near.minY && std::min(p.y, q.y) <= near.maxY;
    };
    for (const PathD& ringA : a)
        for (std::size_t i = 0; i < ringA.size(); ++i) {
            const PointD& p0 = ringA[i];
            const PointD& p1 = ringA[(i + 1) % ringA.size()];
            if (!inside(p0, p1))
                continue;
            for (const PathD& ringB : b)
                for (std::size_t j = 0; j < ringB.size(); ++j) {
                    const PointD& q0 = ringB[j];
                    const PointD& q1 = ringB[(j + 1) % ringB.size()];
                    if (!inside(q0, q1))
                        continue;
                    PointD onA;
                    PointD onB;
                    closestPoints(p0, p1, q0, q1, onA, onB);
                    const double d = std::hypot(onB.x - onA.x, onB.y - onA.y);
                    if (d > best + kSameGapMm)
                        continue;
                    if (d < best - kSameGapMm)
                        middles = pcbclearance::boxOf(PathD());
                    best = std::min(best, d);
                    const PointD middle(0.5 * (onA.x + onB.x), 0.5 * (onA.y + onB.y));
                    middles.minX = std::min(middles.minX, middle.x);
                    middles.minY = std::min(middles.minY, middle.y);
                    middles.maxX = std::max(middles.maxX, middle.x);
                    middles.maxY = std::max(middles.maxY, middle.y);
                }
        }
    if (std::isfinite(best)) {
        join.gap = best;
        join.at = PointD(0.5 * (middles.minX + middles.maxX), 0.5 * (middles.minY + middles.maxY));
    }
    return join;
}

} // namespace

ItemKind kindOf(const PathsD& item)
{
    if (item.size() > 1)
        return ItemKind::Area;
    const double area = item.empty() ? 0.0 : std::abs(Area(item.front()));
    if (!(area > 0.0))
        return ItemKind::Pad;
    const double length = perimeter(item.front());
    return length * length / (4.0 * area) > kTrackShape ? ItemKind::Track : ItemKind::Pad;
}

CopperJoins copperJoins(const PathsD& copper, const PathsD& outline, const PathsD& cut)
{
    using pcbclearance::booleanOf;
    using pcbclearance::boxOf;
    using pcbclearance::hasArea;
    using pcbclearance::inflated;
    using pcbclearance::overlaps;

    CopperJoins found;
    const PathsD board = booleanOf(ClipType::Union, outline, {});
    const PathsD onBoard = booleanOf(ClipType::Intersection, board, copper);
    std::vector<ClearanceBox> boxes;
    for (PathsD& shape : pcbclearance::splitIntoRegions(onBoard)) {
        boxes.push_back(boxOf(shape));
        const ItemKind kind = kindOf(shape);
        found.items.push_back({std::move(shape), kind});
    }
    if (found.items.size() < 2)
        return found;

    // The face left between the items, less what is too thin to join.
    const PathsD clearance = booleanOf(ClipType::Difference, board, onBoard);
    const PathsD uncut = booleanOf(ClipType::Difference, clearance, cut);
    const PathsD opened = inflated(inflated(uncut, -kJoinTolerance), kJoinTolerance);

    geometry::DisjointSets sets(found.items.size());
    for (const PathsD& piece : pcbclearance::splitIntoRegions(opened)) {
        const ClearanceBox box = grown(boxOf(piece), 2.0 * kJoinTolerance);
        const PathsD reach = inflated(piece, 2.0 * kJoinTolerance);
        std::vector<std::size_t> touched;
        for (std::size_t k = 0; k < found.items.size(); ++k)
            if (overlaps(box, boxes[k]) &&
                hasArea(booleanOf(ClipType::Intersection, reach, found.items[k].shape)))
                touched.push_back(k);
        for (std::size_t k = 1; k < touched.size(); ++k) {
            if (!sets.joinUnderLowest(touched.front(), touched[k]))
                continue;
            CopperJoin join = closestBeside(found.items[touched.front()].shape,
                                            found.items[touched[k]].shape, box);
            join.first = touched.front();
            join.second = touched[k];
            found.joins.push_back(join);
        }
    }
    return found;
}

} // namespace pcbisolation
