// Nested contours offset level by level and sorted into outer and hole chains.
#include "geometry/RecursiveOffset.h"

#include "geometry/ContourConversion.h"
#include "geometry/ContourLinking.h"
#include "geometry/clipper2/Clipper2Offset.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <cmath>

namespace Utility::contour {

namespace {

using Clipper2Lib::PathsD;

// How the two entry points recognise their first level and when they
// prepare the fallback; everything else is one algorithm.
struct LevelRules
{
    bool counted; // getContourRecursiveV: the first level is levelCount == remaining
    int levelCount;
    bool firstFlag; // getContourRecursive: the outermost call is first when flagged

    // When counting, a call that starts at remainingLevels 3 with levelCount 5 has no first level
    // at all; with the flag, only depth 0 can be one.
    bool isFirstLevel(int remainingLevels, int depth) const
    {
        return counted ? remainingLevels == levelCount : depth == 0 && firstFlag;
    }
    bool prepareFallback(bool firstLevel, double fallbackOffset) const
    {
        return !firstLevel && (!counted || fallbackOffset < -0.1);
    }
};

// What stays the same across the levels. The containers are references to the caller's, so results
// land there directly.
struct RecursionInput
{
    std::vector<PathsD>& holeChains;
    std::vector<PathsD>& outerChains;
    RingList& firstClines;
    int precision;
    double fallbackOffset;
    double clineMargin;
};

// Contours, offset and barrier are taken by value because the loop rewrites them: each level's
// kept rings become the next level's input, and the loop ends early once a level keeps none.
void offsetLevels(const RecursionInput& in, const LevelRules& rules, PathsD contours,
                  int remainingLevels, double offset, PathsD linkBarrier)
{
    // A negative count would never reach 0: it means no level at all.
    for (int depth = 0; remainingLevels > 0 && !contours.empty(); --remainingLevels, ++depth) {
        const bool firstLevel = rules.isFirstLevel(remainingLevels, depth);
        // Captures `contours` by reference, so each retry below starts again from this level's
        // input and not from an earlier attempt.
        auto offsetBy = [&](double delta) { return levelOffset(contours, delta, in.precision); };

        PathsD current = offsetBy(offset);
        double retryBase = 0.0;
        bool thin = false;
        if (rules.prepareFallback(firstLevel, in.fallbackOffset)) {
            const double reduced = kFactor04 * in.fallbackOffset;
            PathsD alternative = offsetBy(reduced);
            retryBase = in.fallbackOffset;
            // Only ring counts are compared: a difference means rings merged, split or vanished
            // between the two distances, and the reduced offset takes over.
            if (current.size() != alternative.size()) {
                current = std::move(alternative);
                retryBase = reduced;
                offset = reduced; // for this level and every deeper one
            }
            if (hasTinyRing(current)) {
                // The scaled offset serves this attempt alone; `offset` keeps its value for the
                // deeper levels. `thin` can become true only after this retry.
                current = offsetBy(kFactor11 * offset);
                thin = hasThinRing(current);
            }
        }
        // With negative offsets this asks whether the fallback is the smaller step, as -0.3 is
        // against -0.5. It then steps in if the rings vanished, stayed thin or changed in number.
        if (in.fallbackOffset > offset &&
            (current.empty() || thin || current.size() != contours.size())) {
            if (firstLevel) {
                current = offsetBy(in.fallbackOffset);
            } else {
                current = offsetBy(kFactor08 * retryBase);
                if (hasTinyRing(current))
                    current = offsetBy(kFactor09 * retryBase);
            }
        }

        // Taken from the first ring before sorting. An empty level still goes through splitting
        // and linking, with the reference left unset.
        ReferencePoint reference;
        if (!current.empty())
            reference.setTo(current.front());
        sortByReference(current, reference);
        LevelRings level = splitLevel(current);
        linkLevel(in.outerChains, in.holeChains, level, linkBarrier, reference);

        if (firstLevel) {
            // From the next level on this replaces the caller's barrier, which the linkLevel call
            // above has already used. A fallback offset of -0.3 gives rings at -0.298.
            linkBarrier = substantialRings(offsetBy(in.fallbackOffset + 0.002));
            // Growing the kept rings by this amount brings a level made with `offset` back to
            // about -4 * clineMargin from its input: margin 0.05 and offset -0.5 give a push of
            // 0.3, while margin 0.2 gives -0.3 and the kept rings are cached as they are.
            const double pushBack = -4.0 * in.clineMargin - offset;
            if (in.clineMargin > 0.0 && pushBack > 0.0) {
                PathsD clines = Clipper2Lib::SimplifyPaths(
                    Clipper2Lib::InflatePaths(level.kept, pushBack, Clipper2Lib::JoinType::Round,
                                              Clipper2Lib::EndType::Polygon, 4.0, in.precision,
                                              0.0),
                    0.001, true);
                sortByReference(clines, reference);
                for (const auto& ring : substantialRings(clines))
                    in.firstClines.push_back(toRing(ring, true));
            } else {
                for (const auto& ring : level.kept)
                    in.firstClines.push_back(toRing(ring, true));
            }
        }
        // Must come last: the barrier's offsetting above still reads the old contours, and the
        // caching reads level.kept.
        contours = std::move(level.kept);
    }
}

} // namespace

void nestedLevelsCounted(RingList& firstClines, std::vector<PathsD>& holeChains,
                         std::vector<PathsD>& outerChains, const PathsD& contours, int levelCount,
                         int remainingLevels, double offset, int precision, PathsD linkBarrier,
                         double fallbackOffset, double clineMargin)
{
    const RecursionInput in{holeChains, outerChains,    firstClines,
                            precision,  fallbackOffset, clineMargin};
    offsetLevels(in, LevelRules{true, levelCount, false}, contours, remainingLevels, offset,
                 std::move(linkBarrier));
}

void nestedLevelsFlagged(RingList& firstClines, std::vector<PathsD>& holeChains,
                         std::vector<PathsD>& outerChains, const PathsD& contours,
                         int remainingLevels, double offset, bool firstLevel, int precision,
                         PathsD linkBarrier, double fallbackOffset, double clineMargin)
{
    const RecursionInput in{holeChains, outerChains,    firstClines,
                            precision,  fallbackOffset, clineMargin};
    // The level count of 0 is not read in this mode. `contours` is copied, so the caller's rings
    // stay intact.
    offsetLevels(in, LevelRules{false, 0, firstLevel}, contours, remainingLevels, offset,
                 std::move(linkBarrier));
}

} // namespace Utility::contour
