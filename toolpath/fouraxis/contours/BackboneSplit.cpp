/*
 * Walks the poses of each segment once, keeping the index where the current piece began, and puts
 * every pair of neighbouring poses to TransitionClear. A blocked move closes the half-open range
 * from that index, and splitPiece copies the range out and sets its verification marks.
 * CheckCuttingDirection has to run before the walk, because it supplies the poses that the moves
 * are tested on. Pose i belongs to atom i, so the same indices cut both.
 */
#include "toolpath/fouraxis/contours/BackboneSplit.h"

#include "toolpath/fouraxis/contours/BackboneRuns.h"
#include "toolpath/fouraxis/contours/BackboneTransition.h"
#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"

#include <algorithm>

namespace FourAxisContours {
namespace {

// The collision checks stand for the cutter itself only when the collision
// tool is the cutting tool (its cutting length aside).
bool sameCutter(const ToolGeometry& a, const ToolGeometry& b)
{
    // Plain equality on each field: even a tiny difference in one diameter counts as another
    // cutter.
    return a.kind == b.kind && a.variant == b.variant && a.tipDiameter == b.tipDiameter &&
           a.shankDiameter == b.shankDiameter && a.overallLength == b.overallLength &&
           a.taperHalfAngle == b.taperHalfAngle;
}

MdsSegment splitPiece(const MdsSegment& segment, std::size_t first, std::size_t end,
                      const PlannerParameters& p)
{
    MdsSegment piece = MdsSegmentRun(segment, first, end);
    const bool singleDirections = std::all_of(
        piece.arcs.begin(), piece.arcs.end(),
        [](const FourAxisContours::DirectionArc& arc) { return arc.directions.Count() == 1; });
    // The two marks exclude each other, as one needs fast mode off and the other needs it on. In
    // fast mode TransitionClear returns before it reaches the mesh, so a piece made there must not
    // claim a mesh check.
    piece.mesh_verified = !p.fast_mode && p.collision_mesh != nullptr &&
                          sameCutter(p.collision_tool, p.cutting_tool) && singleDirections;
    piece.fast_verified = p.fast_mode && singleDirections;
    return piece;
}

} // namespace

void SplitBackboneSegments(std::vector<MdsSegment>& pieces,
                           const FourAxisContours::LayerAtoms& layer,
                           const std::vector<MdsSegment>& segments, const FinishPlanner& planner,
                           const FourAxisContours::AtomTree& tree,
                           const TaperedCollisionProfile* profile, CollisionTreeCounters* counters)
{
    const PlannerParameters& p = planner.Parameters();
    std::vector<FourAxisContours::MdsPose> poses;
    for (const MdsSegment& segment : segments) {
        if (segment.atoms.size() < 2)
            continue;
        CheckCuttingDirection(poses, layer, segment, false, planner, false);
        const std::size_t count = poses.size();
        std::size_t first = 0;
        bool split = false;
        for (std::size_t i = 1; i < count; ++i) {
            if (TransitionClear(poses[i - 1], poses[i], tree, planner, profile, counters))
                continue;
            // With 6 poses and the moves into poses 3 and 4 blocked, this appends [0, 3), drops
            // the lone pose 3, and the code after the loop appends [4, 6).
            if (i - first >= 2)
                pieces.push_back(splitPiece(segment, first, i, p));
            split = true;
            first = i;
        }
        if (count - first >= 2) {
            MdsSegment last = splitPiece(segment, first, count, p);
            if (segment.closed_loop && !split) {
                // Closing the loop continues the turn past the last pose, it
                // does not unwind the whole turn the poses made round it.
                FourAxisContours::MdsPose closing = poses.front();
                // For poses at 0, 120 and 240 degrees the closing angle becomes 240 + 120 = 360, a
                // turn of 120. Keeping the first pose's own 0 would make it a turn of 240
                // backwards.
                closing.unwrappedAngle =
                    poses.back().unwrappedAngle +
                    FourAxisContours::WrappedAngle(closing.angle - poses.back().angle);
                last.closed_loop =
                    TransitionClear(poses.back(), closing, tree, planner, profile, counters);
            }
            pieces.push_back(std::move(last));
        }
    }
}

} // namespace FourAxisContours
