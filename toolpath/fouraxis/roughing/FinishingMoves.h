#pragma once
// The moves of the per-layer finishing work: sampled sweep tests along a
// contour, the direct-link test, transitions (direct, or lift, traverse and
// approach), the splitting of MDS segments at unsafe sweeps and the repair
// of unsafe cutting moves of a connected layer path.

#include "toolpath/fouraxis/roughing/CoarseMdsSegments.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace CoarsePath4d {

struct SegmentTransition
{
    std::vector<ToolPose> Poses;              // strictly between the two ends
    PoseMotion Motion = PoseMotion::Transfer; // Transfer: direct; Retract: lifted
    float Cost = 0.0f;                        // mm
    bool Valid = false;
};

struct PiecePosition
{
    std::int32_t Contour = 0;
    std::int32_t Piece = 0;
};

// The piece whose tool centre is nearest to the pose (the first on a tie).
std::optional<PiecePosition> NearestPiece(const RoughingLayer& layer, const ToolPose& pose);

// A copy of pose whose unwrapped angle continues from by the shortest turn.
ToolPose ContinuedFrom(const ToolPose& pose, const ToolPose& from);

// Every sample from from to to, both ends included, clear of the layer
// less the pieces of contour within the exclusion distance of piece a or b.
bool SweepClearAlongContour(const ToolPose& from, const ToolPose& to, const RoughingLayer& layer,
                            std::int32_t contour, std::int32_t a, std::int32_t b,
                            const RoughingPlannerParameters& parameters);

// The sweep along the contour both poses' nearest pieces lie on; false
// when they lie on different ones or the layer has none.
bool MoveClearNearContour(const ToolPose& from, const ToolPose& to, const RoughingLayer& layer,
                          const RoughingPlannerParameters& parameters);

// The interior samples of the straight move clear of obstacles; to is
// already continued from from.
bool DirectLinkClear(const ToolPose& from, const ToolPose& to,
                     const std::vector<const AtomicSegment*>& obstacles,
                     const RoughingPlannerParameters& parameters);

// A direct move when clear, else a lift by RetractDistance at both ends
// with a traverse between; not Valid when neither is clear.
SegmentTransition PlanSegmentTransition(const ToolPose& from, const ToolPose& to,
                                        const std::vector<const AtomicSegment*>& obstacles,
                                        const RoughingPlannerParameters& parameters);

// The directions of the intervals, nearest to the reference angle first;
// equal distances in ascending direction index.
std::vector<int> CandidateDirections(const std::vector<FourAxisContours::DirectionArc>& intervals,
                                     float referenceAngle);

// Cuts each segment wherever the sweep between two consecutive poses is
// not clear. Throws "Unexpected MDS pose count during sweep splitting" and
// "Cutting direction points into the model".
std::vector<FourAxisContours::MdsSegment>
SplitUnsafeSweeps(const RoughingLayer& layer,
                  const std::vector<FourAxisContours::MdsSegment>& segments,
                  const RoughingPlannerParameters& parameters);

// Turns the pose after or before each unsafe cutting move to another
// reachable direction, then replaces the moves still unsafe by lifted
// transfers. Throws "Unable to replace an unsafe continuous cutting motion
// in slice <n>".
std::vector<ToolPose> RepairUnsafeMotions(const std::vector<ToolPose>& path,
                                          const RoughingLayer& layer,
                                          const RoughingPlannerParameters& parameters);

// Pointers to every piece of the layer, contour by contour.
std::vector<const AtomicSegment*> LayerPieces(const RoughingLayer& layer);

} // namespace CoarsePath4d
