// Layered contour offsets and the point helpers of Clipper2 points.
#include "ClipperHelper.h"
#include "ContourConversion.h"
#include "clipper2/Clipper2Offset.h"
#include "clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Utility {

namespace {

using Clipper2Lib::EndType;
using Clipper2Lib::JoinType;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

constexpr int kOffsetPrecision = 4;
constexpr double kOffsetMiterLimit = 2.0;
constexpr double kSimplifyEpsilon = 0.001;
constexpr double kClosedMinArea = 0.001;
constexpr double kOpenMinArea = 0.00001;

PathsD offsetRings(const PathsD& paths, double delta)
{
    return Clipper2Lib::InflatePaths(paths, delta, JoinType::Round, EndType::Polygon,
                                     kOffsetMiterLimit, kOffsetPrecision, 0.0);
}

void printFlagError()
{
    std::printf("error in EdgeFlag pos_count isnot 1\n");
    std::fflush(stdout);
}

// Orients ring i by flags[i]; false when the flag list is too short to do so.
bool orientRings(const RingList& rings, const std::vector<EdgeFlag>& flags, PathsD& paths)
{
    if (flags.size() < rings.size())
        return false;
    paths.clear();
    paths.reserve(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        paths.push_back(contour::toPathD(rings[i]));
        contour::orientByFlag(paths.back(), flags[i]);
    }
    return true;
}

// The shared level loop of genContourClosed and genContourOpen: each level
// offsets the rings kept at the previous one, simplifies and filters them.
// An empty level still runs the remaining levels; they add nothing.
template <typename OffsetLevel, typename Keep>
RingList offsetLevels(const ClipperHelper& helper, PathsD paths, int levels,
                      const OffsetLevel& offsetLevel, const Keep& keep)
{
    RingList result;
    for (int level = 0; level < levels; ++level) {
        const PathsD simplified =
            Clipper2Lib::SimplifyPaths(offsetLevel(paths, level), kSimplifyEpsilon, true);
        PathsD kept;
        for (const PathD& path : simplified) {
            if (!keep(path))
                continue;
            kept.push_back(path);
            result.push_back(helper.toCline(path, true));
        }
        paths = std::move(kept);
    }
    return result;
}

} // namespace

Ring ClipperHelper::toCline(const PathD& path, bool closing) const
{
    Ring ring;
    ring.reserve(path.size() + 1);
    for (const Clipper2Lib::PointD& p : path)
        ring.emplace_back(p.x, p.y);
    if (closing && !ring.empty())
        ring.push_back(ring.front());
    return ring;
}

bool ClipperHelper::isPositive(const Ring& ring) const
{
    return Clipper2Lib::Area(contour::toPathD(ring)) >= 0.0;
}

RingList ClipperHelper::generateContour(const RingList& rings, const std::vector<EdgeFlag>& flags,
                                        int levels, double offset) const
{
    PathsD paths;
    if (!orientRings(rings, flags, paths)) {
        printFlagError();
        return {};
    }
    RingList result;
    if (levels > 0 && !paths.empty()) {
        for (int level = 0; level < levels; ++level) {
            paths = offsetRings(paths, offset);
            if (paths.empty())
                break;
            for (const PathD& path : paths)
                result.push_back(toCline(path, false));
        }
    }
    std::printf("contour count:%d\n", static_cast<int>(result.size()));
    std::fflush(stdout);
    return result;
}

RingList ClipperHelper::generateContour(const std::vector<ContourDef>& contours, int levels,
                                        double offset) const
{
    RingList rings;
    std::vector<EdgeFlag> flags;
    rings.reserve(contours.size());
    flags.reserve(contours.size());
    for (const ContourDef& contour : contours) {
        rings.push_back(contour.points);
        flags.push_back(contour.flag);
    }
    return generateContour(rings, flags, levels, offset);
}

RingList ClipperHelper::generateContour(const ContourDef& contour, int levels, double offset) const
{
    return generateContour(std::vector<ContourDef>{contour}, levels, offset);
}

RingList ClipperHelper::genContourClosed(const RingList& rings, const std::vector<EdgeFlag>& flags,
                                         int levels, double offset) const
{
    return genContourClosed(rings, flags, levels, offset, offset);
}

RingList ClipperHelper::genContourClosed(const RingList& rings, const std::vector<EdgeFlag>& flags,
                                         int levels, double offset, double firstOffset) const
{
    if (levels <= 0)
        return {};
    PathsD paths;
    const bool oriented = orientRings(rings, flags, paths);
    int positiveCount = 0;
    for (size_t i = 0; oriented && i < rings.size(); ++i)
        positiveCount += flags[i] == EdgeFlagPositive ? 1 : 0;
    if (!oriented || rings.empty() || positiveCount != 1) {
        printFlagError();
        return {};
    }
    return offsetLevels(
        *this, std::move(paths), levels,
        [&](const PathsD& level, int index) {
            return offsetRings(level, index == 0 ? firstOffset : offset);
        },
        [](const PathD& path) { return std::abs(Clipper2Lib::Area(path)) > kClosedMinArea; });
}

RingList ClipperHelper::genContourClosedFast(const Ring& ring, int levels, double offset) const
{
    return genContourClosed(RingList{ring}, {EdgeFlagPositive}, levels, offset);
}

RingList ClipperHelper::genContourClosedFast(const Ring& ring, int levels, double offset,
                                             double firstOffset) const
{
    return genContourClosed(RingList{ring}, {EdgeFlagPositive}, levels, offset, firstOffset);
}

RingList ClipperHelper::genContourOpen(const RingList& lines, int levels, double offset) const
{
    return genContourOpen(lines, levels, offset, offset);
}

RingList ClipperHelper::genContourOpen(const RingList& lines, int levels, double offset,
                                       double firstOffset) const
{
    if (levels <= 0)
        return {};
    PathsD paths;
    paths.reserve(lines.size());
    for (const Ring& line : lines) {
        paths.push_back(contour::toPathD(line));
        if (paths.back().size() >= 3 && Clipper2Lib::Area(paths.back()) < 0.0)
            std::reverse(paths.back().begin(), paths.back().end());
    }
    return offsetLevels(
        *this, std::move(paths), levels,
        [&](const PathsD& level, int index) {
            // The first level widens each line into a band |firstOffset| wide;
            // every later level lies |offset| / 2 further out.
            if (index == 0)
                return Clipper2Lib::InflatePaths(level, std::abs(firstOffset), JoinType::Round,
                                                 EndType::Round, kOffsetMiterLimit,
                                                 kOffsetPrecision, 0.0);
            return offsetRings(level, std::abs(offset) * 0.5);
        },
        [](const PathD& path) {
            return path.size() >= 3 && Clipper2Lib::Area(path) > kOpenMinArea;
        });
}

RingList ClipperHelper::genContourOpenFast(const Ring& line, int levels, double offset) const
{
    return genContourOpen(RingList{line}, levels, offset);
}

RingList ClipperHelper::genContourOpenFast(const Ring& line, int levels, double offset,
                                           double firstOffset) const
{
    return genContourOpen(RingList{line}, levels, offset, firstOffset);
}

double ClipperHelper::DistSq(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double ClipperHelper::Dot(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b)
{
    return a.x * b.x + a.y * b.y;
}

Clipper2Lib::PointD ClipperHelper::Sub(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b)
{
    return {a.x - b.x, a.y - b.y};
}

int ClipperHelper::SafeIndex(int i, int n)
{
    if (n == 0)
        return 0;
    const int r = i % n;
    return r < 0 ? r + n : r;
}

int ClipperHelper::FindCutIndex(const PathD& path, const Clipper2Lib::PointD& p)
{
    const int n = static_cast<int>(path.size());
    if (n < 3)
        return 0;
    int nearest = 0;
    double nearestDist = 1e30;
    for (int i = 0; i < n; ++i) {
        const double d = DistSq(path[i], p);
        if (d < nearestDist) {
            nearestDist = d;
            nearest = i;
        }
    }
    // Within a window round the nearest vertex, the vertex whose direction to
    // p is closest to perpendicular to the path's local direction.
    const int half = n < 40 ? n / 2 : 20;
    int best = nearest;
    double bestScore = 1e30;
    for (int offset = -half; offset <= half; ++offset) {
        const int k = SafeIndex(nearest + offset, n);
        const Clipper2Lib::PointD tangent =
            Sub(path[SafeIndex(k + 1, n)], path[SafeIndex(k - 1, n)]);
        const double score = std::abs(Dot(Sub(path[k], p), tangent));
        if (score < bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best;
}

double ClipperHelper::DistToLine(const Clipper2Lib::PointD& p, const Clipper2Lib::PointD& a,
                                 const Clipper2Lib::PointD& b)
{
    const Clipper2Lib::PointD d = Sub(b, a);
    const double lengthSq = Dot(d, d);
    if (lengthSq < 1e-9)
        return std::sqrt(DistSq(p, a));
    return std::abs((p.x - a.x) * d.y - (p.y - a.y) * d.x) / std::sqrt(lengthSq);
}

double ClipperHelper::GetProjectionT(const Clipper2Lib::PointD& p, const Clipper2Lib::PointD& a,
                                     const Clipper2Lib::PointD& b)
{
    const Clipper2Lib::PointD d = Sub(b, a);
    const double lengthSq = Dot(d, d);
    if (lengthSq < 1e-9)
        return 0.0;
    return Dot(Sub(p, a), d) / lengthSq;
}

} // namespace Utility
