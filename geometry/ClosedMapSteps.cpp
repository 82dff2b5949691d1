/*
 * Prepares the input of a closed map, offsets one pass and does the linking and caching that
 * follow it. The oriented rings seed a ClosedMapRun, whose linkPass is meant to be called once per
 * pass and in pass order. Its firstPass flag decides whether finishFirstPass gets to replace the
 * barrier and fill the cache.
 */
#include "geometry/ClosedMapSteps.h"

#include "geometry/ContourConversion.h"

#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2Engine.h"

#include <cmath>
#include <cstdio>

namespace Utility::contour {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

PathsD passOffset(const PathsD& rings, double delta)
{
    return levelOffset(rings, delta, 4);
}

bool orientClosedMapInput(const RingList& contours, const std::vector<EdgeFlag>& edgeFlags,
                          PathsD& oriented)
{
    int outerCount = 0;
    oriented.clear();
    // Checked before the loop, which would otherwise read past the end of a shorter flag list.
    // Surplus flags are ignored.
    if (edgeFlags.size() >= contours.size()) {
        for (size_t i = 0; i < contours.size(); ++i) {
            oriented.push_back(toPathD(contours[i]));
            orientByFlag(oriented.back(), edgeFlags[i]);
            outerCount += edgeFlags[i] == EdgeFlagPositive ? 1 : 0;
        }
    }
    if (contours.empty() || edgeFlags.size() < contours.size() || outerCount != 1) {
        std::printf("error in EdgeFlag pos_count isnot 1\n");
        std::fflush(stdout);
        oriented.clear();
        return false;
    }
    return true;
}

bool isTooSmallForStep(const PathsD& rings, double step)
{
    // A step of -2 gives a disk area of about 12.57, so a lone ring of area 10 is too small and
    // one of area 13 is not. The size test also guards front().
    return rings.size() == 1 && step < 0.0 &&
           Math::kPiTo11Places * step * step > std::abs(Clipper2Lib::Area(rings.front()));
}

void appendFirstClines(RingList& firstClines, const PathsD& rings)
{
    for (const PathD& ring : substantialRings(rings))
        firstClines.push_back(toRing(ring, true));
}

void finishFirstPass(RingList& firstClines, const PathsD& input, const LevelRings& level,
                     const ReferencePoint& reference, double offset_first, double sencond_radio,
                     PathsD& linkBarrier)
{
    if (offset_first == 0.0)
        return;
    linkBarrier = substantialRings(passOffset(input, offset_first + 0.002));
    if (sencond_radio <= 0.0)
        return;
    appendFirstClines(firstClines, input);
    // With offset_first -1 and sencond_radio 0.2 this is 0.2: the kept rings grow back until they
    // lie 0.8, or 4 x 0.2, inside the input. With 0.5 it is -1, and the kept rings are cached
    // where they lie.
    const double pushBack = -4.0 * sencond_radio - offset_first;
    if (pushBack <= 0.0) {
        for (const PathD& ring : level.kept)
            firstClines.push_back(toRing(ring, true));
        return;
    }
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddSubject(passOffset(level.kept, pushBack));
    PathsD united;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united);
    sortByReference(united, reference);
    appendFirstClines(firstClines, united);
}

void ClosedMapRun::linkPass(RingList& firstClines, const PathsD& input, LevelRings& level,
                            double offset_first, double sencond_radio)
{
    // Linking needs the barrier as it stood before this pass; finishFirstPass replaces it and so
    // has to come second.
    linkLevel(outerChains, holeChains, level, linkBarrier, reference);
    if (firstPass)
        finishFirstPass(firstClines, input, level, reference, offset_first, sencond_radio,
                        linkBarrier);
    firstPass = false;
}

} // namespace Utility::contour
