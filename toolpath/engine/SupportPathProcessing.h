#pragma once
// The tab-profile engine: lifts the cutting segments of a finished toolpath
// over holding tabs seen as profiles along the path. A flat tab raises the
// path to its top over its length (a vertical step up, a run at the top, a
// step down); a triangle tab makes a linear climb to a peak over the tab
// centre and a linear descent. Where tabs overlap the path follows the
// highest. Rapids and ramps are never raised.
//
// Pure: free functions over values, no globals and no state between calls.
// Every bad input throws std::runtime_error through `fail`, whose text is
// "SupportPathProcessingNewNew: " and the message; inputs stay untouched.

#include "toolpath/engine/PathVertex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SupportPathProcessingNewNew {

// One holding tab as the engine sees it.
struct SupportProfile
{
    double centerX = 0.0;
    double centerY = 0.0;
    // Length along the path: the tab reaches width / 2 to each side of the
    // point of the path nearest the centre.
    double width = 0.0;
    double topZ = 0.0;  // flat: the whole top; triangle: the peak
    double footZ = 0.0; // triangle: the height of both ends; flat tabs ignore it
    int shape = 0;      // 0 flat (cuboid tab), 1 triangle
    // Largest XY distance from the centre to a pass that the tab acts on:
    // half the tab's thickness across the path. An operation's tabs are
    // shared by the outline and its holes, so a tab must not raise a bridge
    // on every contour at its nearest point. Empty: no limit.
    std::optional<double> reach;
};

// A range of path vertices forming one pass. A list of Passes is sorted and
// disjoint (a shared end vertex is allowed).
struct Pass
{
    int first = 0;
    int last = 0;
    bool cyclic = false; // a closed turn: the last vertex repeats the first's XY
};

// The point of one pass nearest one tab.
struct SupportHit
{
    uint64_t supportIndex = 0;
    uint64_t passIndex = 0;
    int segmentFirst = 0;
    int segmentLast = 0;
    double t = 0.0; // along the segment, 0 to 1
    double x = 0.0;
    double y = 0.0;
    double arcPosition = 0.0; // XY arc length from the pass's first vertex
    double distance = 0.0;    // from the tab centre
};

// The stretch of one segment that a tab raises; the height is linear
// between (t0, z0) and (t1, z1), t0 <= t1.
struct LiftSpan
{
    double t0 = 0.0;
    double t1 = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;
};

struct SupportPathResult
{
    std::vector<PathVertex> path; // an exact copy of the input when not lifted
    std::vector<SupportHit> hits; // by pass, then by tab
    bool lifted = false;          // some vertex was raised by more than 1e-9
};

// The working copy of a path cut into complete XY turns.
struct TurnAnalysis
{
    std::vector<PathVertex> path; // with one closing vertex when it was needed
    std::vector<Pass> passes;     // all cyclic
};

// Vertex count above which a path is refused (indices are int).
constexpr size_t kMaxPathVertices = 1073741823;

[[noreturn]] void fail(const std::string& message);

// Lifts the cut segments of the given Passes over the tabs.
SupportPathResult processPasses(const std::vector<PathVertex>& path,
                                const std::vector<SupportProfile>& profiles,
                                const std::vector<Pass>& passes);

// Places each tab on the contour loop at its nearest point and lifts every
// path segment that lies on the loop; the hits list of the result is empty.
SupportPathResult liftAlongContour(const std::vector<PathVertex>& path,
                                   const std::vector<SupportProfile>& profiles,
                                   const std::vector<PathVertex>& contour, bool closed);

// Turns the lift spans of each segment (one list per segment) into the
// output vertices; `hits` goes into the result unchanged.
SupportPathResult buildLiftedPath(const std::vector<PathVertex>& path,
                                  const std::vector<std::vector<LiftSpan>>& spans,
                                  std::vector<SupportHit> hits);

// Cuts the path into complete XY turns (closing a flat open path first).
TurnAnalysis detectTurns(const std::vector<PathVertex>& path);

// processPasses over the turns that detectTurns finds.
SupportPathResult processTurns(const std::vector<PathVertex>& path,
                               const std::vector<SupportProfile>& profiles);

// The checks every entry point makes on its path: the vertex limit and
// finite coordinates and spindle angles.
void checkPath(const std::vector<PathVertex>& path);
// The vertex limit alone: "too many input vertices" above kMaxPathVertices.
void checkVertexCount(size_t count);

} // namespace SupportPathProcessingNewNew
