// The second closed contour map: step control by area change, and all outer
// rings under key 0, all hole rings under key 1.
#include "geometry/ClosedContourMap.h"
#include "geometry/ClosedMapSteps.h"
#include "geometry/ContourConversion.h"
#include "geometry/MathConstants.h"

#include <cmath>

namespace Utility::contour {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

ContourMap closedContourMapByRole(RingList& firstClines, const RingList& contours,
                                  const std::vector<EdgeFlag>& edgeFlags, int maxcount,
                                  double offset, double offset_first, double sencond_radio)
{
    if (maxcount == 0)
        return {};
    PathsD pass;
    if (!orientClosedMapInput(contours, edgeFlags, pass))
        return {};

    ClosedMapRun run(pass);
    const double base = offset;
    double step = offset_first != 0.0 ? offset_first : offset;

    // A negative count would never reach 0: it means no pass at all.
    for (int remaining = maxcount; remaining > 0 && !pass.empty(); --remaining) {
        if (isTooSmallForStep(pass, step)) {
            if (sencond_radio > 0.0)
                appendFirstClines(firstClines, pass);
            break;
        }
        PathsD next = passOffset(pass, step);

        double current = base;
        bool thin = false;
        if (run.firstPass) {
            current = offset_first;
        } else if (offset_first != 0.0) {
            // A pass that changes the region by more than a disk of radius
            // 2 |offset_first| takes the short step instead.
            const double before = sumOfSignedAreas(pass);
            // After the first pass step equals base, so offsetting next by -base undoes the pass
            // except where corners or narrow parts were lost. With offset_first -1, an area
            // difference of 4 x pi, about 12.57, or more leads to the short step.
            const double regrown = sumOfSignedAreas(passOffset(next, -base));
            if (std::abs(regrown - before) >=
                4.0 * Math::kPiTo11Places * offset_first * offset_first) {
                step = kFactor04 * offset_first;
                next = passOffset(pass, step);
                current = step;
            } else {
                current = offset_first;
            }
            if (hasTinyRing(next)) {
                // The new try starts from pass again, not from the rings with the tiny one, and
                // only its result can set thin.
                next = passOffset(pass, kFactor11 * step);
                thin = hasThinRing(next);
            }
        }

        // In the first pass step equals offset_first or offset_first is 0, so this can hold from
        // the second pass on at the earliest. With offset_first -1 and offset -2, when the short
        // step was not taken, the new try uses kFactor08 times current, which is -1, not the -2 of
        // step.
        if ((next.empty() || thin || next.size() != pass.size()) && offset_first > step &&
            offset_first != 0.0) {
            next = passOffset(pass, kFactor08 * current);
            if (hasTinyRing(next))
                next = passOffset(pass, kFactor09 * current);
        }
        if (!run.reference.set && !next.empty())
            run.reference.setTo(next.front());

        sortByReference(next, run.reference);
        LevelRings level = splitLevel(next);
        run.linkPass(firstClines, pass, level, offset_first, sencond_radio);
        pass = std::move(level.kept);
        // A changed step holds for one pass only; the next one starts from base again.
        step = base;
    }

    // A key exists only once a ring is pushed under it, so a run without hole rings has no key 1.
    // Hole rings keep their pass order and direction here.
    ContourMap map;
    for (const PathsD& chain : run.outerChains)
        for (const PathD& ring : chain)
            map[0].push_back(toRing(ring, true));
    for (const PathsD& chain : run.holeChains)
        for (const PathD& ring : chain)
            map[1].push_back(toRing(ring, true));
    return map;
}

} // namespace Utility::contour
