// Unions, differences and intersections of ring lists, and the area and
// point-cleaning helpers that go with them.
#include "geometry/PolygonBoolean.h"

#include "geometry/ContourConversion.h"
#include "geometry/PointMath.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "geometry/clipper2/Clipper2Offset.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>

namespace Utility::contour {

namespace {

using Clipper2Lib::ClipType;
using Clipper2Lib::FillRule;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

// Runs one boolean on closed paths. The precision is the number of decimal places ClipperD keeps,
// so 4 snaps coordinates to a grid of 0.0001.
PathsD clip(const PathsD& subjects, const PathsD& clips, ClipType type, FillRule rule,
            int precision = 4)
{
    Clipper2Lib::ClipperD clipper(precision);
    clipper.AddSubject(subjects);
    clipper.AddClip(clips);
    PathsD solution;
    clipper.Execute(type, rule, solution);
    return solution;
}

// With no clip paths, the winding numbers of the subjects alone decide the result. NonZero fills
// each region whose sum is not 0: a positive ring over a negative one gives 1 - 1 = 0 and is cut
// out, while two positive rings under one negative give 1 + 1 - 1 = 1 and stay filled.
PathsD unionOf(const PathsD& subjects, int precision = 4)
{
    return clip(subjects, {}, ClipType::Union, FillRule::NonZero, precision);
}

// Ring i positive for i < bodyCount, negative after: later rings cut the
// first bodyCount rings where they overlap them.
PathsD orientBodies(const RingList& rings, int bodyCount)
{
    PathsD paths = toPathsD(rings);
    for (size_t i = 0; i < paths.size(); ++i) {
        // The index is widened to a signed type, so a negative bodyCount turns every ring negative
        // instead of being converted to a huge unsigned number.
        if (static_cast<long long>(i) < bodyCount)
            makePositive(paths[i]);
        else
            makeNegative(paths[i]);
    }
    return paths;
}

RingList toClosedRings(const PathsD& paths)
{
    RingList rings;
    rings.reserve(paths.size());
    for (const PathD& path : paths)
        rings.push_back(toRing(path, true));
    return rings;
}

// Open-form ring with every coordinate rounded to single precision.
Ring toSinglePrecisionRing(const PathD& path)
{
    Ring ring;
    ring.reserve(path.size());
    for (const Clipper2Lib::PointD& p : path)
        ring.emplace_back(static_cast<double>(static_cast<float>(p.x)),
                          static_cast<double>(static_cast<float>(p.y)));
    return ring;
}

// The union's single result ring, closed, or an empty list when nothing is left.
RingList largestRing(const PathsD& solution)
{
    // Must come before the lookup, as an empty solution has no element to index.
    if (solution.empty())
        return {};
    return {toRing(solution[largestAreaIndex(solution)], true)};
}

// Each step down makes the rounding grid ten times coarser: 100000 rings still run at 0.0001,
// 100001 at 0.001, and 500001 at 0.1.
int precisionForRingCount(size_t count)
{
    if (count <= 100000)
        return 4;
    if (count <= 250000)
        return 3;
    if (count <= 500000)
        return 2;
    return 1;
}

} // namespace

RingList unionOfTwo(const Ring& a, const Ring& b)
{
    PathD pa = toPathD(a);
    PathD pb = toPathD(b);
    // Opposite orientations would cancel where the rings overlap (1 - 1 = 0) and leave a hole
    // there. Equal ones add up to 2 or -2, both non-zero, so the overlap stays filled whichever
    // way a runs. Only the path copy is reversed, not the caller's ring.
    if (isPositive(a) != isPositive(b))
        std::reverse(pb.begin(), pb.end());
    return largestRing(unionOf({pa, pb}));
}

// The subtraction is done by a union: the overlap of the positive a and the negative b has winding
// 0 and drops out. When b splits a into several pieces, just the largest comes back.
RingList subtractRing(const Ring& a, const Ring& b)
{
    PathD pa = toPathD(a);
    PathD pb = toPathD(b);
    makePositive(pa);
    makeNegative(pb);
    return largestRing(unionOf({pa, pb}));
}

RingList unionRings(const RingList& rings, bool keepOrientation)
{
    PathsD paths = toPathsD(rings);
    // Turning all rings positive makes them add area, so a hole given as a negative ring is filled
    // in. A caller whose rings include holes has to keep the orientation.
    if (!keepOrientation) {
        for (PathD& path : paths)
            makePositive(path);
    }
    return toClosedRings(unionOf(paths));
}

RingList unionBodies(const RingList& rings, int bodyCount)
{
    const PathsD solution = unionOf(orientBodies(rings, bodyCount));
    // Simplifying comes after the union, so it also thins out vertices that the union itself
    // created at intersections.
    return toClosedRings(Clipper2Lib::SimplifyPaths(solution, 0.01, true));
}

RingList unionBodiesAtCountPrecision(const RingList& rings, int bodyCount)
{
    const PathsD solution =
        unionOf(orientBodies(rings, bodyCount), precisionForRingCount(rings.size()));
    // Areas are measured in a first pass because the limit depends on the largest one, and because
    // the second pass moves the rings out of the list. The areas are absolute, so holes are judged
    // by the same limit as outlines: with a largest ring of 500, anything below 0.5 goes.
    RingList closed = toClosedRings(solution);
    std::vector<double> areas;
    areas.reserve(closed.size());
    double largest = -9999999999999.0;
    for (const Ring& ring : closed) {
        areas.push_back(calculatePolygonArea(ring));
        largest = std::max(largest, areas.back());
    }
    RingList result;
    for (size_t i = 0; i < closed.size(); ++i) {
        if (areas[i] >= 0.001 * largest)
            result.push_back(std::move(closed[i]));
    }
    return result;
}

// Works in stages that each feed the next: clean the input, simplify and unite it, discard
// slivers, grow, shrink, simplify, and filter again. Every ring loses its orientation's meaning
// only where windings cancel, since no ring is turned here: the caller's orientations decide what
// is filled.
RingList unionClosingGaps(const RingList& rings)
{
    constexpr double kMinDist = 0.001;
    constexpr double kMinArea = 1e-5;
    constexpr double kGap = 0.01;
    auto keepSubstantial = [&](PathsD paths, bool clean) {
        PathsD kept;
        for (PathD& path : paths) {
            // Cleaning precedes the size test because it can leave a path with fewer than three
            // points, which encloses no area.
            if (clean)
                cleanPath(path, kMinDist);
            if (path.size() >= 3 && absoluteArea(path) >= kMinArea)
                kept.push_back(std::move(path));
        }
        return kept;
    };

    PathsD paths;
    for (const Ring& ring : rings) {
        if (ring.size() < 3)
            continue;
        PathD path = toPathD(ring);
        cleanPath(path, kMinDist);
        // Checked a second time, since a ring with enough points on input may have lost some of
        // them to cleaning.
        if (path.size() >= 3)
            paths.push_back(std::move(path));
    }
    if (paths.empty())
        return {};

    PathsD merged =
        keepSubstantial(unionOf(Clipper2Lib::SimplifyPaths(paths, kMinDist, true)), false);
    if (merged.empty())
        return {};

    // Growing and shrinking by 0.01 closes gaps, slits and holes narrower
    // than 0.02 and rounds concave corners.
    auto inflate = [](const PathsD& input, double delta) {
        // The 4.0 is the miter limit, which round joins do not use, and the 4 is the number of
        // decimal places. On that grid the offset of 0.01 is 100 steps, so rounding hardly
        // disturbs it.
        return Clipper2Lib::InflatePaths(input, delta, Clipper2Lib::JoinType::Round,
                                         Clipper2Lib::EndType::Polygon, 4.0, 4, 0.0);
    };
    PathsD grown = inflate(merged, kGap);
    // An empty offset result falls back to the shape before that step, so a failed grow or shrink
    // does not discard the merged outline.
    if (grown.empty())
        grown = merged;
    PathsD shrunk = inflate(grown, -kGap);
    if (shrunk.empty())
        shrunk = grown;

    RingList result;
    for (const PathD& path :
         keepSubstantial(Clipper2Lib::SimplifyPaths(shrunk, kMinDist, true), true))
        result.push_back(toSinglePrecisionRing(path));
    return result;
}

RingList intersectFirstTwo(const RingList& rings)
{
    if (rings.size() < 2)
        return {};
    PathsD subjects;
    PathsD clips;
    // A ring with fewer than three points leaves its side empty, and an intersection with an empty
    // side yields no paths.
    if (rings[0].size() >= 3)
        subjects.push_back(toPathD(rings[0]));
    if (rings[1].size() >= 3)
        clips.push_back(toPathD(rings[1]));
    RingList result;
    for (const PathD& path : clip(subjects, clips, ClipType::Intersection, FillRule::NonZero))
        result.push_back(toSinglePrecisionRing(path));
    return result;
}

// Under EvenOdd the orientation of the rings does not matter, but their overlaps do: an area
// covered by two subjects counts as outside, so a hole can be passed as a plain ring within its
// outline.
RingList differenceOf(const RingList& subjects, const RingList& clips)
{
    // The single-precision value of 0.01, compared in double.
    const double minArea = static_cast<double>(0.01f);
    RingList result;
    for (const PathD& path :
         clip(toPathsD(subjects), toPathsD(clips), ClipType::Difference, FillRule::EvenOdd)) {
        if (absoluteArea(path) > minArea)
            result.push_back(toRing(path, true));
    }
    return result;
}

// Distances are taken to the last kept point, not to the previous input point, so short steps add
// up. With minDist 0.001 and x = 0, 0.0006, 0.0012, the second point is dropped and the third is
// kept.
void cleanPath(PathD& path, double minDist)
{
    if (path.size() < 2)
        return;
    const double minDistSq = minDist * minDist;
    PathD kept;
    kept.reserve(path.size());
    kept.push_back(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        const double d = distSq(path[i], kept.back());
        if (d >= minDistSq) // NaN fails and is dropped
            kept.push_back(path[i]);
    }
    // Closes the loop over the seam between end and start, which the pass above does not compare.
    // The size check keeps the first point from being measured against itself and removed.
    if (kept.size() > 1 && distSq(kept.back(), kept.front()) < minDistSq)
        kept.pop_back();
    path = std::move(kept);
}

// The library's area is signed by orientation; without the absolute value, negative rings would
// fail every minimum-area test.
double absoluteArea(const PathD& path)
{
    return std::abs(Clipper2Lib::Area(path));
}

} // namespace Utility::contour

namespace Utility {

// Shoelace formula with the index wrapped round to the first point. Open and closed rings give the
// same area, because a repeated end point adds x * y - x * y = 0.
double calculatePolygonArea(Ring ring)
{
    const size_t n = ring.size();
    if (n < 2)
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const glm::dvec2& p = ring[i];
        const glm::dvec2& q = ring[(i + 1) % n];
        sum += p.x * q.y - q.x * p.y;
    }
    return std::abs(sum) * 0.5;
}

} // namespace Utility
