// Turn detection: the tab-profile engine finds the passes of a path by
// itself, cutting it into complete XY turns (a contour pass, one lap of a
// helix).
#include "toolpath/engine/SupportPathProcessing.h"

#include "toolpath/engine/SupportProfileHeight.h"

#include <cmath>

namespace SupportPathProcessingNewNew {

// Scans from vertex b for the first return to its XY, records that stretch as a Pass and starts
// the next one at its last vertex, so neighbouring passes share a vertex. Fewer than two vertices
// give no passes.
TurnAnalysis detectTurns(const std::vector<PathVertex>& path)
{
    checkPath(path);
    TurnAnalysis analysis{path, {}};
    std::vector<PathVertex>& work = analysis.path;
    if (work.size() < 2)
        return analysis;

    bool flat = true;
    for (const PathVertex& v : work)
        flat = flat && std::abs(v.z - work.front().z) <= 1e-9;
    // An open square of four vertices at one height gets a vertex 4, a cut back to vertex 0, and
    // becomes the pass 0 to 4.
    if (flat && xyDistance(work.front(), work.back()) > 1e-7) {
        PathVertex closing = work.front();
        closing.moveKind = PathVertex::kCut;
        closing.flag = 0;
        work.push_back(closing);
    }

    const size_t count = work.size();
    size_t b = 0;
    while (b + 1 < count) {
        double length = 0.0;
        int moves = 0;
        size_t m = 0;
        bool closedTurn = false;
        for (size_t i = b + 1; i < count && !closedTurn; ++i) {
            const double step = xyDistance(work[i - 1], work[i]);
            length += step;
            if (step > 1e-12)
                ++moves;
            // Three real moves are the least a turn can have, so a cut out and straight back does
            // not count as one.
            if (moves > 2 && xyDistance(work[b], work[i]) <= 1e-7) {
                closedTurn = true;
                m = i;
            }
        }
        if (!closedTurn) {
            if (length > 1e-12)
                fail("cannot identify a complete XY turn; supply explicit Pass ranges");
            break; // only moves in place remain
        }
        size_t e = m;
        // Moves in place after the return, such as a plunge at the seam, join the turn just
        // finished.
        while (e + 1 < count && xyDistance(work[e], work[e + 1]) <= 1e-12)
            ++e;
        for (size_t i = b + 1; i <= e; ++i)
            if (!isCut(work[i]))
                fail("non-feed edge inside an automatic turn; supply explicit Pass ranges");
        analysis.passes.push_back({static_cast<int>(b), static_cast<int>(e), true});
        if (e + 1 == count)
            break;
        b = e;
    }
    return analysis;
}

SupportPathResult processTurns(const std::vector<PathVertex>& path,
                               const std::vector<SupportProfile>& profiles)
{
    if (profiles.empty())
        return {path, {}, false};
    const TurnAnalysis turns = detectTurns(path);
    SupportPathResult result = processPasses(turns.path, profiles, turns.passes);
    if (turns.path.size() > path.size()) {
        // The caller's path has no closing vertex, so a hit on the closing edge is made to end at
        // vertex 0.
        const int closing = static_cast<int>(path.size());
        for (SupportHit& hit : result.hits)
            if (hit.segmentLast == closing)
                hit.segmentLast = 0;
    }
    // Drops the closing vertex again, since an unlifted result must equal the input.
    if (!result.lifted)
        result.path = path;
    return result;
}

} // namespace SupportPathProcessingNewNew
