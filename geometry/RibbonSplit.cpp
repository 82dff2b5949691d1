// Cutting a band outline into its two sides and trimming their end caps.
#include "geometry/RibbonSplit.h"

#include "geometry/PointMath.h"

#include <algorithm>
#include <cmath>

namespace Utility::contour {

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PointD;

// A point beyond the segment's ends but within `threshold` of its line.
bool isCapPoint(const PointD& p, const PointD& s0, const PointD& s1, double threshold)
{
    // The cross product over the length gives the distance to the infinite line, and t the
    // position along the segment. For a segment from (0, 0) to (10, 0) and threshold 0.999, the
    // point (11, 0.5) has distance 0.5 and t = 1.1, so it is a cap point; (5, 0.5) has t = 0.5 and
    // is not. The segment must have length, since both values divide by it.
    const PointD d = sub(s1, s0);
    const double lengthSq = dot(d, d);
    const PointD w = sub(p, s0);
    const double lineDistance = std::abs(w.x * d.y - w.y * d.x) / std::sqrt(lengthSq);
    const double t = dot(w, d) / lengthSq;
    return lineDistance < threshold && (t < 0.0 || t > 1.0);
}

} // namespace

int findCutIndex(const PathD& path, const PointD& p)
{
    const int n = static_cast<int>(path.size());
    if (n < 3)
        return 0;
    int nearest = 0;
    double nearestDist = 1e30;
    for (int i = 0; i < n; ++i) {
        const double d = distSq(path[i], p);
        if (d < nearestDist) {
            nearestDist = d;
            nearest = i;
        }
    }
    // Within a window round the nearest vertex, the vertex whose direction to
    // p is closest to perpendicular to the path's local direction.
    const int half = n < 40 ? n / 2 : 20;
    // The window reaches at most 20 vertices each way, which keeps the cut from jumping to a
    // distant part of a long outline that also happens to face p squarely. On short paths it
    // covers the whole ring.
    int best = nearest;
    double bestScore = 1e30;
    for (int offset = -half; offset <= half; ++offset) {
        const int k = wrapIndex(nearest + offset, n);
        // The local direction runs from the previous to the next vertex. The dot product is not
        // normalised, so besides a right angle it also favours vertices near p; one lying exactly
        // on p scores 0.
        const PointD tangent = sub(path[wrapIndex(k + 1, n)], path[wrapIndex(k - 1, n)]);
        const double score = std::abs(dot(sub(path[k], p), tangent));
        if (score < bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best;
}

RibbonSplitResult splitRibbon(const PathD& referenceLine, const Clipper2Lib::PathsD& outlines)
{
    RibbonSplitResult result;
    if (referenceLine.size() < 2 || outlines.empty()) {
        result.error = "输入数据无效";
        return result;
    }
    const PathD* outline = nullptr;
    // Starts below any real area, so even an outline of zero area is picked. Areas are compared
    // without sign, which makes the winding irrelevant.
    double bestArea = -1.0;
    for (const PathD& candidate : outlines) {
        const double area = std::abs(Clipper2Lib::Area(candidate));
        if (area > bestArea) {
            bestArea = area;
            outline = &candidate;
        }
    }
    if (outline->size() < 4) {
        result.error = "未找到有效的 Ribbon 轮廓";
        return result;
    }
    const int cutA = findCutIndex(*outline, referenceLine.front());
    const int cutB = findCutIndex(*outline, referenceLine.back());
    // Equal cuts would give sides of one vertex, and the direction test below reads sideA[1].
    if (cutA == cutB) {
        result.error = "切割锚点重合";
        return result;
    }
    const int n = static_cast<int>(outline->size());
    // Walks forward round the ring and includes both ends, so the two sides share the cut
    // vertices: with n = 6 and cuts 1 and 4 they are 1, 2, 3, 4 and 4, 5, 0, 1.
    auto walk = [&](int from, int to) {
        PathD side;
        for (int i = from;; i = (i + 1) % n) {
            side.push_back((*outline)[i]);
            if (i == to)
                break;
        }
        return side;
    };
    PathD sideA = walk(cutA, cutB);
    PathD sideB = walk(cutB, cutA);
    const PointD direction = sub(referenceLine[1], referenceLine[0]);
    // Judged by the first step of sideA against the first segment of the line; a dot product of
    // exactly 0 puts sideB first.
    const bool aAlongLine = dot(sub(sideA[1], sideA[0]), direction) > 0.0;
    result.first = aAlongLine ? std::move(sideA) : std::move(sideB);
    result.second = aAlongLine ? std::move(sideB) : std::move(sideA);
    result.success = true;
    return result;
}

PathD trimArcsByProjection(const PathD& side, const PathD& referenceLine, double bandWidth)
{
    if (side.size() < 2 || referenceLine.size() < 2)
        return side;
    const size_t r = referenceLine.size();
    const double half = bandWidth / 2;
    // Slightly under half the width, so points on the band's straight edges, a full half width
    // from the line, do not count as cap points. For width 2 the limit is 0.999.
    const double threshold = half - 0.001;

    // Which end of the reference line the side begins at.
    const double h = std::abs(pointDistance(side[0], referenceLine[0]) - half);
    const double l = std::abs(pointDistance(side[0], referenceLine[r - 1]) - half);
    // h and l are near 0 when the side's first point lies half a band width from the line's first
    // or last point. One match settles the end; if both match, the side's initial direction
    // decides.
    bool beginsAtStart;
    if (h < 0.001 && l >= 0.001)
        beginsAtStart = true;
    else if (h >= 0.001 && l < 0.001)
        beginsAtStart = false;
    else if (h < 0.001 && l < 0.001)
        beginsAtStart = dot(sub(side[1], side[0]), sub(referenceLine[1], referenceLine[0])) > 0.0;
    else
        beginsAtStart = distSq(side[0], referenceLine[r - 2]) > distSq(side[0], referenceLine[0]);

    const PointD* firstSegment[2] = {&referenceLine[0], &referenceLine[1]};
    const PointD* lastSegment[2] = {&referenceLine[r - 2], &referenceLine[r - 1]};
    const PointD* const* startSegment = beginsAtStart ? firstSegment : lastSegment;
    const PointD* const* endSegment = beginsAtStart ? lastSegment : firstSegment;
    // Protects isCapPoint from dividing by a near-zero length; an end whose segment is too short
    // is left untrimmed.
    auto usable = [](const PointD* const* segment) {
        return distSq(*segment[0], *segment[1]) >= 1e-9;
    };

    const long last = static_cast<long>(side.size()) - 1;
    long keepFrom = 0;
    if (usable(startSegment)) {
        long i = 0;
        while (i <= last && isCapPoint(side[i], *startSegment[0], *startSegment[1], threshold))
            ++i;
        // The cap point next to the first regular point is kept: with three leading cap points i
        // is 3 and the side starts at index 2. If the whole side looks like cap, nothing is cut at
        // this end.
        keepFrom = i > last ? 0 : std::max(0L, i - 1);
    }
    long keepTo = last;
    if (usable(endSegment)) {
        long i = last;
        while (i >= 0 && isCapPoint(side[i], *endSegment[0], *endSegment[1], threshold))
            --i;
        // Mirrors the start: one cap point stays after the last regular one, and a side made
        // wholly of cap points keeps its end.
        keepTo = i < 0 ? last : std::min(last, i + 1);
    }
    // The two trims are found independently and may cross or leave a single point; the side is
    // then returned whole.
    if (keepFrom > keepTo || keepTo - keepFrom + 1 < 2)
        return side;
    return PathD(side.begin() + keepFrom, side.begin() + keepTo + 1);
}

} // namespace Utility::contour
