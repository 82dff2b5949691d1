// Layered contour offsets.
#include "geometry/ContourOffset.h"

#include "geometry/ContourConversion.h"
#include "geometry/clipper2/Clipper2Offset.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Utility::contour {

namespace {

using Clipper2Lib::EndType;
using Clipper2Lib::JoinType;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

// Decimal places Clipper2 keeps: coordinates are scaled by 10^4 and rounded to integers, so offset
// results lie on a 0.0001 grid.
constexpr int kOffsetPrecision = 4;
// Affects miter joins alone; with the round joins used here it merely fills the argument before
// the precision.
constexpr double kOffsetMiterLimit = 2.0;
constexpr double kSimplifyEpsilon = 0.001;
// Compared with the absolute area, so holes can pass; kOpenMinArea is compared with the signed
// area.
constexpr double kClosedMinArea = 0.001;
constexpr double kOpenMinArea = 0.00001;

PathsD offsetRings(const PathsD& paths, double delta)
{
    // All rings go in one call, so holes wound against the outer ring move the opposite way and
    // rings that meet are merged. The final 0.0 leaves the arc tolerance to the library's default.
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
    // Tested before anything is written, so `paths` is untouched on failure. Surplus flags are
    // ignored: 3 rings with 2 flags fail, 2 rings with 3 flags pass.
    if (flags.size() < rings.size())
        return false;
    paths.clear();
    paths.reserve(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        paths.push_back(toPathD(rings[i]));
        orientByFlag(paths.back(), flags[i]);
    }
    return true;
}

// The shared level loop of closedLevels and openLevels: each level
// offsets the rings kept at the previous one, simplifies and filters them.
// An empty level still runs the remaining levels; they add nothing.
template <typename OffsetLevel, typename Keep>
RingList offsetLevels(PathsD paths, int levels, const OffsetLevel& offsetLevel, const Keep& keep)
{
    RingList result;
    for (int level = 0; level < levels; ++level) {
        // Simplifying comes before the area test and before the next offset, so small vertices
        // left by round joins are not carried from level to level.
        const PathsD simplified =
            Clipper2Lib::SimplifyPaths(offsetLevel(paths, level), kSimplifyEpsilon, true);
        PathsD kept;
        for (const PathD& path : simplified) {
            // A rejected ring is left out of the result and also seeds no further level.
            if (!keep(path))
                continue;
            kept.push_back(path);
            result.push_back(toRing(path, true));
        }
        // Distances therefore add up: a first offset of -0.5 followed by -1 puts three levels at
        // 0.5, 1.5 and 2.5 from the input.
        paths = std::move(kept);
    }
    return result;
}

} // namespace

RingList generateContour(const RingList& rings, const std::vector<EdgeFlag>& flags, int levels,
                         double offset)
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
            // Nothing is left to offset, so later levels could add no rings.
            if (paths.empty())
                break;
            for (const PathD& path : paths)
                result.push_back(toRing(path, false));
        }
    }
    std::printf("contour count:%d\n", static_cast<int>(result.size()));
    std::fflush(stdout);
    return result;
}

RingList generateContour(const std::vector<ContourDef>& contours, int levels, double offset)
{
    RingList rings;
    std::vector<EdgeFlag> flags;
    rings.reserve(contours.size());
    flags.reserve(contours.size());
    for (const ContourDef& contour : contours) {
        rings.push_back(contour.points);
        flags.push_back(contour.flag);
    }
    // Both lists were filled in step, so the flag-count check in the called overload cannot fail
    // here.
    return generateContour(rings, flags, levels, offset);
}

RingList closedLevels(const RingList& rings, const std::vector<EdgeFlag>& flags, int levels,
                      double offset, double firstOffset)
{
    // Leaves before the flags are examined, so a call without levels prints no error.
    if (levels <= 0)
        return {};
    PathsD paths;
    const bool oriented = orientRings(rings, flags, paths);
    int positiveCount = 0;
    // The `oriented` condition also keeps flags[i] in range, since orientRings has then confirmed
    // one flag per ring. Flags 1, 0, 0 count one positive and pass; 1, 1, 0 count two and are
    // refused.
    for (size_t i = 0; oriented && i < rings.size(); ++i)
        positiveCount += flags[i] == EdgeFlagPositive ? 1 : 0;
    if (!oriented || rings.empty() || positiveCount != 1) {
        printFlagError();
        return {};
    }
    return offsetLevels(
        std::move(paths), levels,
        [&](const PathsD& level, int index) {
            return offsetRings(level, index == 0 ? firstOffset : offset);
        },
        [](const PathD& path) { return std::abs(Clipper2Lib::Area(path)) > kClosedMinArea; });
}

RingList openLevels(const RingList& lines, int levels, double offset, double firstOffset)
{
    if (levels <= 0)
        return {};
    PathsD paths;
    paths.reserve(lines.size());
    for (const Ring& line : lines) {
        paths.push_back(toPathD(line));
        // The area is that of the line closed from its last point to its first. Two-point lines
        // enclose none and keep their direction.
        if (paths.back().size() >= 3 && Clipper2Lib::Area(paths.back()) < 0.0)
            std::reverse(paths.back().begin(), paths.back().end());
    }
    return offsetLevels(
        std::move(paths), levels,
        [&](const PathsD& level, int index) {
            // The first level widens each line into a band |firstOffset| wide;
            // every later level lies |offset| / 2 further out.
            if (index == 0)
                return Clipper2Lib::InflatePaths(level, std::abs(firstOffset), JoinType::Round,
                                                 EndType::Round, kOffsetMiterLimit,
                                                 kOffsetPrecision, 0.0);
            // The bands are closed polygons by now, hence the polygon offset. The sign of `offset`
            // has no effect: both 3 and -3 grow each later level by 1.5.
            return offsetRings(level, std::abs(offset) * 0.5);
        },
        [](const PathD& path) {
            // The area is signed, so the inner ring of a band that closes round on itself, which
            // is negative, is dropped and never offset again.
            return path.size() >= 3 && Clipper2Lib::Area(path) > kOpenMinArea;
        });
}

} // namespace Utility::contour
