// Pocket passes of a region with holes, gathered into chains, each pass the
// step asked inside the one before, with a fallback on vanishing parts and a
// progress stop.
#include "geometry/ClosedContourMap.h"

#include "geometry/ClosedMapSteps.h"
#include "geometry/ContourConversion.h"
#include "geometry/ContourRelations.h"

#include <algorithm>
#include <cmath>

namespace Utility::contour {

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

constexpr double kMinimumStep = 1e-4; // one grid step at precision 4

// Each chain takes one key: two outer chains and one hole chain give keys 0, 1 and 2. An empty
// chain still uses up a key, because map[key++] creates its entry.
ContourMap chainsToMap(const std::vector<PathsD>& outerChains,
                       const std::vector<PathsD>& holeChains)
{
    ContourMap map;
    int key = 0;
    for (const PathsD& chain : outerChains) {
        RingList& entry = map[key++];
        for (const PathD& ring : chain)
            entry.push_back(toRing(ring, true));
    }
    // Hole chains are cut from their outermost ring inward, the other way round.
    for (const PathsD& chain : holeChains) {
        RingList& entry = map[key++];
        for (auto ring = chain.rbegin(); ring != chain.rend(); ++ring)
            entry.push_back(toRing(Clipper2Lib::ReversePath(*ring), true));
    }
    return map;
}

} // namespace

ContourMap closedContourMap(RingList& firstClines, const RingList& contours,
                            const std::vector<EdgeFlag>& edgeFlags, int maxcount, double offset,
                            double offset_first, double sencond_radio)
{
    if (maxcount == 0)
        return {};
    PathsD pass;
    if (!orientClosedMapInput(contours, edgeFlags, pass))
        return {};

    ClosedMapRun run(pass);
    double current = 0.0;
    double base = offset;
    int stalls = 0;
    double step = offset_first != 0.0 ? offset_first : offset;

    for (int remaining = maxcount; remaining > 0 && !pass.empty(); --remaining) {
        if (run.firstPass) {
            current = offset_first;
        } else if (offset_first == 0.0) {
            current = base;
        } else {
            // Every later pass lies the step asked inside the one before.
            current = step;
        }
        if (isTooSmallForStep(pass, current)) {
            // The rings left over are cached but get no pass of their own; the chains linked so
            // far are still returned.
            if (sencond_radio > 0.0)
                appendFirstClines(firstClines, pass);
            break;
        }

        PathsD next = passOffset(pass, step);
        const bool tiny = hasTinyRing(next);
        if (!next.empty() && !run.reference.set)
            run.reference.setTo(next.front());

        // The first pass never gets in here, since its step equals offset_first or offset_first is
        // 0. With offset_first -1 and offset -2, a second pass that loses a ring meets the test
        // (-1 > -2) and is redone from the same input at kFactor08 times -2.
        if ((next.empty() || tiny || next.size() != pass.size()) && offset_first > step &&
            offset_first != 0.0) {
            current *= kFactor08;
            next = passOffset(pass, current);
            if (hasTinyRing(next)) {
                current *= kFactor09;
                next = passOffset(pass, current);
            }
            // Kept for the rest of the run: later passes start from the shortened step, not from
            // offset.
            base = current;
        }

        sortByReference(next, run.reference);
        LevelRings level = splitLevel(next);

        if (!run.firstPass && current < 0.0 && !level.kept.empty()) {
            const double before = sumOfSignedAreas(pass);
            const double after = sumOfSignedAreas(level.kept);
            // The tolerance grows with the region: an area of 1e6 has to lose more than 1e-4,
            // while areas below 100 use the floor of 1e-8.
            const double tolerance = std::max(std::abs(before) * 1e-10, 1e-8);
            const bool progress =
                std::abs(after) < std::abs(before) - tolerance || level.kept.size() != pass.size();
            stalls = progress ? 0 : stalls + 1;
            // The third stalled pass in a row ends the run. The break comes before linkPass, so
            // that pass joins no chain.
            if (std::abs(current) < kMinimumStep || stalls > 2)
                break;
        } else {
            stalls = 0;
        }

        run.linkPass(firstClines, pass, level, offset_first, sencond_radio);
        // linkPass reads the kept rings, so the move has to come after it.
        pass = std::move(level.kept);
        step = base;
    }
    return chainsToMap(run.outerChains, run.holeChains);
}

} // namespace Utility::contour
