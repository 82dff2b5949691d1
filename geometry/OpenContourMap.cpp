// Repeated offsets of open polylines into rings (key 0 of a contour map).
#include "geometry/OpenContourMap.h"

#include "geometry/ContourConversion.h"
#include "geometry/RibbonSplit.h"
#include "geometry/clipper2/Clipper2Offset.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>

namespace Utility::contour {

namespace {

using Clipper2Lib::EndType;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

PathsD offsetAndSimplify(const PathsD& paths, double delta, EndType endType)
{
    return Clipper2Lib::SimplifyPaths(
        Clipper2Lib::InflatePaths(paths, delta, Clipper2Lib::JoinType::Round, endType, 2.0, 4, 0.0),
        0.001, true);
}

// Open contours as paths; one of three or more points that runs clockwise is reversed.
PathsD prepareOpenContours(const RingList& contours)
{
    PathsD paths;
    paths.reserve(contours.size());
    for (const Ring& contour : contours) {
        paths.push_back(toPathD(contour));
        if (paths.back().size() >= 3 && Clipper2Lib::Area(paths.back()) < 0.0)
            std::reverse(paths.back().begin(), paths.back().end());
    }
    return paths;
}

} // namespace

ContourMap openContourMap(const RingList& contours, int maxcount, double offset,
                          double offset_first)
{
    // A negative count would never count down to 0: it makes no level.
    if (maxcount <= 0)
        return {};
    PathsD level = prepareOpenContours(contours);
    RingList rings;
    for (int index = 0; index < maxcount; ++index) {
        const double d = index == 0 ? offset_first : offset;
        if (d != 0.0) { // NaN counts as not 0
            // The first level widens each contour into a band |d| wide; later
            // levels grow the rings by |d| / 2, whatever the sign of the step.
            level = index == 0 ? offsetAndSimplify(level, d, EndType::Round)
                               : offsetAndSimplify(level, std::abs(d) * 0.5, EndType::Polygon);
        }
        for (const PathD& ring : level)
            rings.push_back(toRing(ring, false));
    }
    return {{0, std::move(rings)}};
}

ContourMap openContourMapAlongLine(const RingList& contours, int maxcount, double offset,
                                   double offset_first)
{
    if (maxcount <= 0)
        return {};
    PathsD level = prepareOpenContours(contours);
    const PathD referenceLine = level.empty() ? PathD{} : level.front();
    RingList rings;
    for (int index = 0; index < maxcount && !level.empty(); ++index) {
        const double d = index == 0 ? offset_first : offset;
        if (d != 0.0) { // NaN counts as not 0
            PathsD band =
                offsetAndSimplify(level, index == 0 ? d : std::abs(d) * 0.5, EndType::Round);
            // Nothing to split: the remaining levels have no line to follow.
            if (band.empty())
                break;
            const RibbonSplitResult split = splitRibbon(referenceLine, band);
            PathD side;
            if (split.success) {
                side = trimArcsByProjection(d > 0 ? split.first : split.second, referenceLine,
                                            std::abs(d));
            }
            band.front() = std::move(side);
            level = std::move(band);
        }
        // Only the level's first line goes on.
        rings.push_back(toRing(level.front(), false));
        level.resize(1);
    }
    return {{0, std::move(rings)}};
}

} // namespace Utility::contour
