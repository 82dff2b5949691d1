/*
 * Decides whether the tool can move between two poses without hitting the layer, and changes
 * segments and paths where it cannot. The tests interpolate position and unwrapped angle in a
 * straight line and check samples against the pieces near the swept box, so they depend on the
 * target's angle being continued from the start's. SplitUnsafeSweeps applies them before the
 * segments are connected, RepairUnsafeMotions afterwards, first by turning poses and then by
 * inserting lifted transfers. The layer is read and not changed, and the piece pointers handed
 * round point into it.
 */
#include "toolpath/fouraxis/roughing/FinishingMoves.h"

#include "toolpath/fouraxis/roughing/LoopTransfers.h"
#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/ReachIntervals.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/SegmentPoses.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace CoarsePath4d {

namespace {

using Path4d::SignedTurn;
using Path4d::WrapAngle;

// Upper limit for the turn between two samples, so a move that rotates almost on the spot is still
// sampled densely.
constexpr float kSweepSampleTurn = 0.043633234f; // 2.5 degrees

// No travel gives 0, so the callers raise the count to their own minimum before dividing by it.
std::int64_t sampleCeil(float value)
{
    // Absurd or non-finite moves sample coarsely instead of for ever.
    return value < 1.0e7f ? std::int64_t(std::ceil(value)) : std::int64_t(1.0e7f);
}

// Sets the wrapped angle, the unwrapped angle and the direction together so that they agree; the
// direction lies in the XY plane.
ToolPose directionPose(ToolPose pose, float unwrapped)
{
    pose.UnwrappedAngle = unwrapped;
    pose.Angle = WrapAngle(unwrapped);
    pose.ToolDirection = glm::vec3(std::cos(pose.Angle), std::sin(pose.Angle), 0.0f);
    return pose;
}

// Only pieces whose bounds meet the box the tool sweeps can be touched;
// the others are left out before the exact tests.
bool nearSweep(const AtomicSegment& s, const glm::vec3& lo, const glm::vec3& hi)
{
    // The comparisons include equality, so a piece that just touches the box is kept for the exact
    // test.
    return s.BoundsMax.x >= lo.x && s.BoundsMin.x <= hi.x && s.BoundsMax.y >= lo.y &&
           s.BoundsMin.y <= hi.y && s.BoundsMax.z >= lo.z && s.BoundsMin.z <= hi.z;
}

void sweepBox(const ToolPose& a, const ToolPose& b, const Path4d::LoopToolParameters& tool,
              glm::vec3& lo, glm::vec3& hi)
{
    // The margin is added on all axes, so the box holds the tool whichever way it points during
    // the move. Interpolated positions lie between the two ends, so the ends alone fix the box.
    const float reach = tool.ToolLength + std::max(tool.ToolShankRadius, tool.ToolTipRadius);
    lo = glm::min(a.ToolPosition, b.ToolPosition) - reach;
    hi = glm::max(a.ToolPosition, b.ToolPosition) + reach;
}

// Lifts along the pose's own tool direction. The contact point moves with the tool position, as it
// does in the samples of the sweep tests.
ToolPose liftedPose(const ToolPose& pose, float lift)
{
    ToolPose lifted = pose;
    lifted.Motion = PoseMotion::Retract;
    lifted.ToolPosition += lift * pose.ToolDirection;
    lifted.ContactPoint = lifted.ToolPosition;
    return lifted;
}

// The move into path[j] is one the repair looks at.
bool checkedMove(const ToolPose& pose)
{
    // Transfers, retracts and cuts flagged as endpoint connections pass the repair unexamined.
    return pose.Motion == PoseMotion::Cut && pose.EndpointConnection == 0;
}

bool safeMove(const ToolPose& from, const ToolPose& to, const RoughingLayer& layer,
              const RoughingPlannerParameters& p)
{
    const auto a = NearestPiece(layer, from);
    const auto b = NearestPiece(layer, to);
    // Poses nearest to different contours count as unsafe without any sampling, because the
    // exclusion below needs both pieces on one contour.
    if (!a || !b || a->Contour != b->Contour)
        return false;
    // The target is continued again here, so an outdated unwrapped angle in the path does not
    // change the turn that is tested.
    return SweepClearAlongContour(from, ContinuedFrom(to, from), layer, a->Contour, a->Piece,
                                  b->Piece, p);
}

// Renews the unwrapped angles after an earlier pose was turned, up to the first pose that is not a
// Cut. It reads path[from - 1], so from must be at least 1.
void continueCuts(std::vector<ToolPose>& path, std::size_t from)
{
    for (std::size_t k = from; k < path.size() && path[k].Motion == PoseMotion::Cut; ++k)
        path[k] = ContinuedFrom(path[k], path[k - 1]);
}

// Phase 1: another reachable direction for the pose after or before an
// unsafe move.
bool turnAroundUnsafeMove(std::vector<ToolPose>& path, std::size_t j, const RoughingLayer& layer,
                          const RoughingPlannerParameters& p)
{
    // Keeps the tool position and changes only the angles and the direction, to the exact angle of
    // bin k.
    const auto turned = [](const ToolPose& pose, int k, const ToolPose& from) {
        ToolPose q = pose;
        q.Angle = float(k) * Path4d::kDirectionBinStep;
        q.ToolDirection = glm::vec3(std::cos(q.Angle), std::sin(q.Angle), 0.0f);
        return ContinuedFrom(q, from);
    };
    // The pose after the unsafe move is turned only when another cut follows, since its new
    // direction has to suit the moves on both sides.
    if (j + 1 < path.size() && path[j + 1].Motion == PoseMotion::Cut) {
        if (const auto piece = NearestPiece(layer, path[j])) {
            const auto& reach =
                layer.Contours[std::size_t(piece->Contour)][std::size_t(piece->Piece)]
                    .ReachIntervals;
            // Directions closest to the previous pose come first, and the first one that works is
            // taken, which keeps the added turn small.
            for (const int k : CandidateDirections(reach, path[j - 1].Angle)) {
                const ToolPose q = turned(path[j], k, path[j - 1]);
                if (MoveClearNearContour(path[j - 1], q, layer, p) &&
                    MoveClearNearContour(q, ContinuedFrom(path[j + 1], q), layer, p)) {
                    path[j] = q;
                    continueCuts(path, j + 1);
                    return true;
                }
            }
        }
    }
    // Otherwise the pose before the move is turned. This needs j >= 2, because the move from
    // path[j - 2] is tested as well.
    if (j >= 2 && path[j - 1].Motion == PoseMotion::Cut) {
        if (const auto piece = NearestPiece(layer, path[j - 1])) {
            const auto& reach =
                layer.Contours[std::size_t(piece->Contour)][std::size_t(piece->Piece)]
                    .ReachIntervals;
            for (const int k : CandidateDirections(reach, path[j].Angle)) {
                const ToolPose q = turned(path[j - 1], k, path[j - 2]);
                if (MoveClearNearContour(path[j - 2], q, layer, p) &&
                    MoveClearNearContour(q, ContinuedFrom(path[j], q), layer, p)) {
                    path[j - 1] = q;
                    // path[j] keeps its direction; just its unwrapped angle is counted on from the
                    // turned pose.
                    path[j] = ContinuedFrom(path[j], q);
                    if (j + 1 < path.size())
                        continueCuts(path, j + 1);
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

// The pointers refer to elements of layer.Contours and stay valid only while those vectors are not
// resized.
std::vector<const AtomicSegment*> LayerPieces(const RoughingLayer& layer)
{
    std::vector<const AtomicSegment*> pieces;
    for (const auto& contour : layer.Contours)
        for (const AtomicSegment& s : contour)
            pieces.push_back(&s);
    return pieces;
}

std::optional<PiecePosition> NearestPiece(const RoughingLayer& layer, const ToolPose& pose)
{
    std::optional<PiecePosition> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t c = 0; c < layer.Contours.size(); ++c)
        for (std::size_t i = 0; i < layer.Contours[c].size(); ++i) {
            const glm::vec3 d = layer.Contours[c][i].CentrePoint - pose.ToolPosition;
            const float squared = glm::dot(d, d);
            // The first piece is accepted whatever its distance, so a layer with at least one
            // piece always gives a result; an empty layer gives none.
            if (!nearest || squared < best) {
                best = squared;
                nearest = PiecePosition{std::int32_t(c), std::int32_t(i)};
            }
        }
    return nearest;
}

ToolPose ContinuedFrom(const ToolPose& pose, const ToolPose& from)
{
    ToolPose continued = pose;
    // In degrees: from 350 to a pose at 10 the shortest turn is +20, so the result is 370, not 10.
    continued.UnwrappedAngle =
        from.UnwrappedAngle + SignedTurn(pose.Angle - WrapAngle(from.UnwrappedAngle));
    return continued;
}

bool SweepClearAlongContour(const ToolPose& from, const ToolPose& to, const RoughingLayer& layer,
                            std::int32_t contour, std::int32_t a, std::int32_t b,
                            const RoughingPlannerParameters& p)
{
    const Path4d::LoopToolParameters tool(p);
    glm::vec3 lo, hi;
    sweepBox(from, to, tool, lo, hi);
    const float exclusion = ExclusionDistance(p);
    std::vector<const AtomicSegment*> obstacles;
    for (std::size_t c = 0; c < layer.Contours.size(); ++c) {
        const auto& pieces = layer.Contours[c];
        const bool own = std::int32_t(c) == contour;
        // The arc is built for the contour being cut alone, as the distance test below is reached
        // for no other contour.
        const ContourArc arc = own ? ContourArcOf(pieces) : ContourArc{};
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            // While cutting, the tool is meant to touch the pieces around a and b, so these are no
            // obstacles. With an exclusion of 2 mm, a piece 1.5 mm along the contour from a is
            // skipped, and one 3 mm from a and 2.5 mm from b is tested. Pieces of other contours
            // are not exempt.
            if (own && (arc.Distance(std::size_t(a), j) <= exclusion ||
                        arc.Distance(std::size_t(b), j) <= exclusion))
                continue;
            if (nearSweep(pieces[j], lo, hi))
                obstacles.push_back(&pieces[j]);
        }
    }
    const float turn = std::fabs(to.UnwrappedAngle - from.UnwrappedAngle);
    const float distance = glm::length(to.ToolPosition - from.ToolPosition);
    // The finer of the two samplings wins. A 1 mm move without turn at a spacing of 0.3 mm gives
    // 3.33, so n = 4 and samples at 0, 0.25, 0.5, 0.75 and 1. The floor of 0.001 prevents a
    // division by zero spacing.
    std::int64_t n = std::max(sampleCeil(turn / kSweepSampleTurn),
                              sampleCeil(distance / std::max(p.AtomicSpacing, 0.001f)));
    // A move too short to need inner samples still tests both ends, and n stays above zero for the
    // division.
    if (n < 2)
        n = 1;
    for (std::int64_t i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        ToolPose sample;
        sample.Slice = to.Slice;
        sample.Kind = ToolpathKind::Finishing;
        sample.ToolPosition = sample.ContactPoint =
            (1.0f - t) * from.ToolPosition + t * to.ToolPosition;
        // Interpolating the unwrapped angle follows the real way round: 350 to 370 degrees passes
        // through 360 instead of turning back through 180.
        sample = directionPose(sample,
                               from.UnwrappedAngle + t * (to.UnwrappedAngle - from.UnwrappedAngle));
        for (const AtomicSegment* s : obstacles)
            if (Path4d::PoseHitsSegment(*s, sample, tool))
                return false;
    }
    return true;
}

bool MoveClearNearContour(const ToolPose& from, const ToolPose& to, const RoughingLayer& layer,
                          const RoughingPlannerParameters& p)
{
    return safeMove(from, to, layer, p);
}

bool DirectLinkClear(const ToolPose& from, const ToolPose& to,
                     const std::vector<const AtomicSegment*>& obstacles,
                     const RoughingPlannerParameters& p)
{
    const Path4d::LoopToolParameters tool(p);
    glm::vec3 lo, hi;
    sweepBox(from, to, tool, lo, hi);
    std::vector<const AtomicSegment*> near;
    for (const AtomicSegment* s : obstacles)
        if (nearSweep(*s, lo, hi))
            near.push_back(s);
    const float distance = glm::length(to.ToolPosition - from.ToolPosition);
    const float turn = std::fabs(to.UnwrappedAngle - from.UnwrappedAngle);
    std::int64_t n = std::max(sampleCeil(distance / std::max(p.AtomicSpacing, 0.001f)),
                              sampleCeil(turn / kSweepSampleTurn));
    // At least two steps, so the middle of the link is tested even when it is very short. The loop
    // leaves out both ends.
    if (n < 3)
        n = 2;
    for (std::int64_t g = 1; g < n; ++g) {
        const float t = float(g) / float(n);
        ToolPose sample;
        sample.Slice = to.Slice;
        sample.OffsetLevel = to.OffsetLevel;
        sample.Motion = PoseMotion::Transfer;
        sample.Kind = to.Kind;
        sample.ToolPosition = sample.ContactPoint =
            (1.0f - t) * from.ToolPosition + t * to.ToolPosition;
        // Equal angles are passed on unchanged, because the weighted sum could differ from them by
        // rounding.
        const float unwrapped = from.UnwrappedAngle == to.UnwrappedAngle
                                    ? from.UnwrappedAngle
                                    : t * to.UnwrappedAngle + (1.0f - t) * from.UnwrappedAngle;
        sample = directionPose(sample, unwrapped);
        for (const AtomicSegment* s : near)
            if (Path4d::PoseHitsSegment(*s, sample, tool))
                return false;
    }
    return true;
}

SegmentTransition PlanSegmentTransition(const ToolPose& from, const ToolPose& to,
                                        const std::vector<const AtomicSegment*>& obstacles,
                                        const RoughingPlannerParameters& p)
{
    constexpr auto variant = Path4d::PlannerVariant::Roughing;
    const Path4d::LoopToolParameters tool(p);
    const ToolPose target = ContinuedFrom(to, from);
    // Half the smaller tool radius, but at least 0.005 so that a tip radius of zero still gives a
    // usable step. Radii of 3 and 1 give 0.5.
    const float step = std::max(0.5f * std::min(p.ToolShankRadius, p.ToolTipRadius), 0.005f);
    SegmentTransition transition;
    if (Path4d::PoseMoveClear(from, target, obstacles, tool, step, variant)) {
        Path4d::AppendTransitionPoses(transition.Poses, from, target, PoseMotion::Transfer, tool,
                                      false, variant);
        transition.Motion = PoseMotion::Transfer;
        transition.Cost = glm::length(target.ToolPosition - from.ToolPosition);
        transition.Valid = true;
        return transition;
    }
    // Each end is lifted along its own tool direction, so the traverse from r1 to r2 also carries
    // the whole turn.
    const ToolPose r1 = liftedPose(from, p.RetractDistance);
    const ToolPose r2 = liftedPose(target, p.RetractDistance);
    // All three legs are tested before any pose is appended, so a failed transition comes back
    // with empty Poses.
    if (Path4d::PoseMoveClear(from, r1, obstacles, tool, step, variant) &&
        Path4d::PoseMoveClear(r1, r2, obstacles, tool, step, variant) &&
        Path4d::PoseMoveClear(r2, target, obstacles, tool, step, variant)) {
        Path4d::AppendTransitionPoses(transition.Poses, from, r1, PoseMotion::Retract, tool, true,
                                      variant);
        Path4d::AppendTransitionPoses(transition.Poses, r1, r2, PoseMotion::Retract, tool, true,
                                      variant);
        // The lifted poses r1 and r2 belong to the transition itself; the target is the caller's
        // own pose and is left out, as in the direct case.
        Path4d::AppendTransitionPoses(transition.Poses, r2, target, PoseMotion::Transfer, tool,
                                      false, variant);
        transition.Motion = PoseMotion::Retract;
        // Counts both lifts and the traverse but no rotation: a retract of 5 mm and a traverse of
        // 12 mm cost 22.
        transition.Cost = 2.0f * p.RetractDistance + glm::length(r2.ToolPosition - r1.ToolPosition);
        transition.Valid = true;
    }
    // When both ways are blocked, Motion and Cost still hold their defaults, which look like a
    // free direct move, so Valid has to be read first.
    return transition;
}

std::vector<int> CandidateDirections(const std::vector<FourAxisContours::DirectionArc>& intervals,
                                     float referenceAngle)
{
    std::vector<int> directions;
    // Looping over the bins instead of the intervals lists a direction once even if several
    // intervals contain it. No intervals give an empty list, and the repair then has nothing to
    // try.
    for (int k = 0; k < Path4d::kDirectionBins; ++k)
        if (std::any_of(
                intervals.begin(), intervals.end(),
                [k](const FourAxisContours::DirectionArc& i) { return i.directions.Test(k); }))
            directions.push_back(k);
    const auto distance = [referenceAngle](int k) {
        return std::fabs(SignedTurn(float(k) * Path4d::kDirectionBinStep - referenceAngle));
    };
    // The sort must be stable: the bins were collected in ascending order, and that order settles
    // ties.
    std::stable_sort(directions.begin(), directions.end(),
                     [&](int a, int b) { return distance(a) < distance(b); });
    return directions;
}

std::vector<FourAxisContours::MdsSegment>
SplitUnsafeSweeps(const RoughingLayer& layer,
                  const std::vector<FourAxisContours::MdsSegment>& segments,
                  const RoughingPlannerParameters& p)
{
    std::vector<FourAxisContours::MdsSegment> out;
    for (const FourAxisContours::MdsSegment& segment : segments) {
        const std::size_t count = segment.atoms.size();
        if (count < 2) {
            out.push_back(segment);
            continue;
        }
        const std::vector<ToolPose> poses = BuildSegmentPoses(layer, segment, 0, p, false);
        // The loop below pairs poses[k] with segment.atoms[k], which holds only with one pose per
        // atom.
        if (poses.size() != count)
            throw std::runtime_error("Unexpected MDS pose count during sweep splitting");
        const auto emit = [&](std::size_t first, std::size_t end) {
            out.push_back(FourAxisContours::MdsSegmentRun(segment, first, end));
        };
        // begin is the first atom not yet emitted, so the runs cover each atom once and in order.
        // With five atoms and an unsafe sweep from atom 2 to atom 3, the runs are 0 to 2 and 3 to
        // 4.
        std::size_t begin = 0;
        for (std::size_t k = 1; k < count; ++k)
            if (!SweepClearAlongContour(poses[k - 1], poses[k], layer, segment.contour,
                                        segment.atoms[k - 1], segment.atoms[k], p)) {
                emit(begin, k);
                begin = k;
            }
        emit(begin, count);
    }
    return out;
}

std::vector<ToolPose> RepairUnsafeMotions(const std::vector<ToolPose>& input,
                                          const RoughingLayer& layer,
                                          const RoughingPlannerParameters& p)
{
    std::vector<ToolPose> path = input;
    // A turn sends the search back a step, so poses could be turned again and again; the limit
    // ends that. A path of 100 poses allows 400 attempts.
    const std::size_t limit = 4 * path.size();
    std::size_t passes = 0;
    std::size_t j = 1;
    while (j < path.size()) {
        while (j < path.size() &&
               (!checkedMove(path[j]) || safeMove(path[j - 1], path[j], layer, p)))
            ++j;
        if (j >= path.size() || passes == limit)
            break;
        const bool turned = turnAroundUnsafeMove(path, j, layer, p);
        // After a turn the search resumes one move earlier, because path[j - 1] may be the pose
        // that changed. A move that could not be helped is passed over and left to the second
        // phase.
        j = turned ? std::max<std::size_t>(j - 1, 1) : j + 1;
        ++passes;
    }

    const Path4d::LoopToolParameters tool(p);
    const std::vector<const AtomicSegment*> pieces = LayerPieces(layer);
    // Needs a path with at least one pose. The second phase builds a new list, so inserted
    // transfers do not shift the positions still to be visited.
    std::vector<ToolPose> out{path.front()};
    for (std::size_t k = 1; k < path.size(); ++k) {
        // A reference into out, so it must not be used once out has grown; the tests and the
        // transfer planning below come before that.
        const ToolPose& last = out.back();
        if (!checkedMove(path[k]) || safeMove(last, path[k], layer, p)) {
            out.push_back(path[k]);
            continue;
        }
        const Path4d::TransferPlan transfer =
            Path4d::PlanLiftedTransfer(last, path[k], Path4d::ContactObstacles(layer, last, tool),
                                       Path4d::ContactObstacles(layer, path[k], tool), pieces,
                                       -1.0f, tool, nullptr, Path4d::PlannerVariant::Roughing);
        if (!transfer.Succeeded)
            throw std::runtime_error(
                "Unable to replace an unsafe continuous cutting motion in slice " +
                std::to_string(layer.Slice));
        out.insert(out.end(), transfer.Poses.begin(), transfer.Poses.end());
        // The pose itself is kept but reached as a Transfer, so no cutting motion leads into it
        // and the next cut starts from there.
        ToolPose arrival = path[k];
        arrival.Motion = PoseMotion::Transfer;
        arrival.EndpointConnection = 0;
        out.push_back(arrival);
    }
    return out;
}

} // namespace CoarsePath4d
