/*
 * Plans and tests tool moves between two poses lifted off the part. PlanLiftedTransfer tries
 * rising lifts with a straight crossing, then a swing round the rotary axis at a radius outside
 * the pieces, and returns the sampled poses between start and target. Its legs are tested by
 * sampling interpolated poses against pieces, either a given list or those that a tree query finds
 * near the move. RetractNearRadial uses the same tests to find a way off the part close to the
 * radial direction.
 */
#include "toolpath/fouraxis/roughing/LoopTransfers.h"

#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

namespace Path4d {

namespace {

constexpr float kMoveSampleAngle = 0.043633234f; // 2.5 degrees

float moveStep(const LoopToolParameters& p)
{
    // Half the smaller radius keeps neighbouring samples overlapping: radii of 3 and 0.5 give
    // 0.25. The floor keeps a tiny tool from asking for an endless number of samples.
    return std::max(0.5f * std::min(p.ToolShankRadius, p.ToolTipRadius), 0.005f);
}

// The pose a fraction t from a to b: b's identity, linear position and
// unwrapped angle, the direction of that angle.
ToolPose poseBetween(const ToolPose& a, const ToolPose& b, float t, PoseMotion motion,
                     PlannerVariant variant)
{
    ToolPose pose;
    pose.Slice = b.Slice;
    pose.OffsetLevel = b.OffsetLevel;
    pose.Kind = b.Kind;
    pose.Motion = motion;
    pose.ContactPoint = a.ContactPoint + t * (b.ContactPoint - a.ContactPoint);
    pose.ToolPosition = a.ToolPosition + t * (b.ToolPosition - a.ToolPosition);
    // Blending two equal angles can be off by a rounding error, so the roughing variant copies the
    // angle and it stays exactly constant along a straight move.
    pose.UnwrappedAngle =
        variant == PlannerVariant::Roughing && a.UnwrappedAngle == b.UnwrappedAngle
            ? a.UnwrappedAngle
            : (1.0f - t) * a.UnwrappedAngle + t * b.UnwrappedAngle;
    pose.Angle = WrapAngle(pose.UnwrappedAngle);
    pose.ToolDirection = glm::vec3(std::cos(pose.Angle), std::sin(pose.Angle), 0.0f);
    pose.EndpointConnection = 0;
    return pose;
}

// Counts beyond any real move are capped: a non-finite or absurd pose then
// samples coarsely instead of looping for ever.
std::int64_t boundedCeil(float value)
{
    constexpr float kMaxSamples = 1.0e7f;
    // The negated comparison also catches NaN, for which every ordering test is false; converting
    // NaN to an integer would be undefined.
    if (!(value < kMaxSamples))
        return std::int64_t(kMaxSamples);
    return std::int64_t(std::ceil(value));
}

ToolPose liftedAlongAxis(const ToolPose& pose, float lift)
{
    ToolPose lifted = pose;
    lifted.Motion = PoseMotion::Retract;
    // The lift runs along the tool's own direction, so it equals the distance moved when that
    // direction has unit length.
    lifted.ToolPosition += lift * pose.ToolDirection;
    lifted.ContactPoint = lifted.ToolPosition;
    return lifted;
}

bool legClear(const ToolPose& a, const ToolPose& b, const SegmentBvh* tree,
              const std::vector<const AtomicSegment*>& all, const LoopToolParameters& p,
              PlannerVariant variant)
{
    // With a tree, the pieces near the move are looked up first; without one, every piece in the
    // list is tested at every sample.
    return tree ? MoveClearInBvh(a, b, *tree, p)
                : PoseMoveClear(a, b, all, p, moveStep(p), variant);
}

// The pose moved out to radius rs on its own ray (its direction's when on
// the axis), pointing outwards, its unwrapped angle continued from H.
ToolPose onSafeRadius(const ToolPose& pose, float rs)
{
    glm::vec2 ray(pose.ToolPosition.x, pose.ToolPosition.y);
    // Within 1e-5 of the axis the position has no usable ray and normalizing it could divide by
    // zero, so the tool direction decides.
    if (glm::dot(ray, ray) <= 1e-10f)
        ray = glm::vec2(pose.ToolDirection.x, pose.ToolDirection.y);
    ray = glm::normalize(ray);
    ToolPose out = pose;
    out.Motion = PoseMotion::Retract;
    out.ToolPosition = glm::vec3(rs * ray.x, rs * ray.y, pose.ToolPosition.z);
    out.ContactPoint = out.ToolPosition;
    const float angle = WrapAngle(std::atan2(ray.y, ray.x));
    out.ToolDirection = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
    out.Angle = angle;
    // Adding the short turn to the old unwrapped angle keeps the count of whole turns: in degrees,
    // 370 with a new angle of 20 becomes 380.
    out.UnwrappedAngle = pose.UnwrappedAngle + SignedTurn(angle - WrapAngle(pose.UnwrappedAngle));
    return out;
}

float polylineLength(const ToolPose& start, const std::vector<ToolPose>& poses,
                     const ToolPose& target)
{
    float length = 0.0f;
    glm::vec3 previous = start.ToolPosition;
    for (const ToolPose& pose : poses) {
        length += glm::length(pose.ToolPosition - previous);
        previous = pose.ToolPosition;
    }
    return length + glm::length(target.ToolPosition - previous);
}

TransferPlan succeeded(const ToolPose& start, std::vector<ToolPose> poses, const ToolPose& target)
{
    TransferPlan plan;
    plan.Succeeded = true;
    plan.RetractCount = 2;
    plan.Length = polylineLength(start, poses, target);
    plan.Poses = std::move(poses);
    return plan;
}

} // namespace

std::vector<float> TransferLifts(const LoopToolParameters& parameters)
{
    const float base = parameters.RetractDistance;
    const float step = std::max(0.25f * base, 5.0f);
    std::vector<float> lifts;
    // A base of 20 gives 20, 25, ... 60, and a base of 4 gives 4 and 9. The default base of 1
    // gives a single lift, as the next would be 6. The small margin keeps rounding in the sum from
    // losing the last one.
    for (float lift = base; lift <= 3.0f * base + 1e-5f; lift += step)
        lifts.push_back(lift);
    return lifts;
}

void AppendTransitionPoses(std::vector<ToolPose>& poses, const ToolPose& a, const ToolPose& b,
                           PoseMotion motion, const LoopToolParameters& parameters, bool includeEnd,
                           PlannerVariant variant)
{
    // Pose a is never added, so consecutive legs can be chained without repeats. A distance of 3.4
    // at a spacing of 1 gives f = 4, hence poses at 0.25, 0.5 and 0.75, and b itself if includeEnd
    // is set.
    std::int64_t f = boundedCeil(glm::length(b.ToolPosition - a.ToolPosition) /
                                 std::max(1.0f, parameters.AtomicSpacing));
    // Coinciding positions give 0 here; raising it to 1 avoids a division by zero below and still
    // lets includeEnd add b.
    if (f < 2)
        f = 1;
    // A turn nearly in place has hardly any length, so the angle may demand more poses than the
    // distance does.
    f = std::max(f,
                 boundedCeil(std::fabs(b.UnwrappedAngle - a.UnwrappedAngle) / kDirectionBinStep));
    const std::int64_t n = includeEnd ? f : f - 1;
    for (std::int64_t i = 1; i <= n; ++i)
        poses.push_back(poseBetween(a, b, float(i) / float(f), motion, variant));
}

std::int64_t MoveSampleCount(const ToolPose& a, const ToolPose& b, float step)
{
    const std::int64_t l =
        boundedCeil(glm::length(b.ToolPosition - a.ToolPosition) / std::max(step, 0.001f));
    // At least 2 intervals guarantee one sample inside the move. A length of 1 at step 0.25 gives
    // 4, and so does a turn of 9 degrees, as 9 / 2.5 rounds up.
    const std::int64_t n = l < 3 ? 2 : l;
    return std::max(n,
                    boundedCeil(std::fabs(b.UnwrappedAngle - a.UnwrappedAngle) / kMoveSampleAngle));
}

bool PoseMoveClear(const ToolPose& a, const ToolPose& b,
                   const std::vector<const AtomicSegment*>& obstacles,
                   const LoopToolParameters& parameters, float step, PlannerVariant variant)
{
    if (obstacles.empty())
        return true;
    const std::int64_t n = MoveSampleCount(a, b, step);
    // The two ends are not sampled, so a move may begin or end on a pose in contact with the part
    // without being refused for it.
    for (std::int64_t i = 1; i < n; ++i) {
        const ToolPose sample =
            poseBetween(a, b, float(i) / float(n), PoseMotion::Transfer, variant);
        for (const AtomicSegment* s : obstacles)
            if (PoseHitsSegment(*s, sample, parameters))
                return false;
    }
    return true;
}

bool MoveClearInBvh(const ToolPose& a, const ToolPose& b, const SegmentBvh& tree,
                    const LoopToolParameters& parameters)
{
    if (tree.Nodes().empty())
        return true;
    const float r = std::max(parameters.ToolShankRadius, parameters.ToolTipRadius);
    // The tool lies across the z axis and may point any way round it, so the box grows by the
    // tool's length in x and y but just by its radius in z. A length of 30 with radius 3 gives 33
    // and 3.
    const float reach = parameters.ToolLength + r;
    const glm::vec3 lo = glm::min(a.ToolPosition, b.ToolPosition);
    const glm::vec3 hi = glm::max(a.ToolPosition, b.ToolPosition);
    const auto hits = tree.Query(glm::vec3(lo.x - reach, lo.y - reach, lo.z - r),
                                 glm::vec3(hi.x + reach, hi.y + reach, hi.z + r));
    // The box only narrows the list; the sampled test on the pieces found makes the decision.
    return hits.empty() || PoseMoveClear(a, b, hits, parameters, moveStep(parameters));
}

RadialRetract RetractNearRadial(float lift, const SegmentBvh& tree,
                                const LoopToolParameters& parameters, const ToolPose& pose)
{
    const float phi = WrapAngle(std::atan2(pose.ToolPosition.y, pose.ToolPosition.x));
    RadialRetract result;
    // Odd candidates turn one way and even ones the other: candidate 3 gives +2 and candidate 4
    // gives -2. The first success is therefore as near to the radial direction as the bins allow.
    for (int candidate = 0; candidate < kDirectionBins; ++candidate) {
        // 0, +1, -1, +2, -2, ..., +35, -35, +36 steps.
        const int k = (candidate + 1) / 2 * (candidate % 2 == 1 ? 1 : -1);
        const float a = WrapAngle(phi + float(k) * kDirectionBinStep);
        ToolPose turned = pose;
        turned.Motion = PoseMotion::Retract;
        turned.Angle = a;
        turned.ToolDirection = glm::vec3(std::cos(a), std::sin(a), 0.0f);
        turned.UnwrappedAngle =
            pose.UnwrappedAngle + SignedTurn(a - WrapAngle(pose.UnwrappedAngle));
        ToolPose lifted = turned;
        lifted.ToolPosition += lift * turned.ToolDirection;
        lifted.ContactPoint = lifted.ToolPosition;
        // The tool first turns with its position fixed and then lifts, so both parts must be
        // clear. Lifting before the turn would be a different move from the one tested.
        if (MoveClearInBvh(pose, turned, tree, parameters) &&
            MoveClearInBvh(turned, lifted, tree, parameters)) {
            result.Reoriented = turned;
            result.Lifted = lifted;
            result.Succeeded = true;
            return result;
        }
    }
    return result;
}

TransferPlan PlanLiftedTransfer(const ToolPose& start, const ToolPose& target,
                                const std::vector<const AtomicSegment*>& nearStart,
                                const std::vector<const AtomicSegment*>& nearTarget,
                                const std::vector<const AtomicSegment*>& allSegments, float radius,
                                const LoopToolParameters& parameters, const SegmentBvh* tree,
                                PlannerVariant variant)
{
    const float step = moveStep(parameters);
    for (const float lift : TransferLifts(parameters)) {
        const ToolPose s1 = liftedAlongAxis(start, lift);
        const ToolPose t1 = liftedAlongAxis(target, lift);
        // The legs next to the part use the obstacle lists of their own end, which may leave out
        // pieces meant to be touched there. The crossing is tested against everything.
        if (!PoseMoveClear(start, s1, nearStart, parameters, step, variant) ||
            !legClear(s1, t1, tree, allSegments, parameters, variant) ||
            !PoseMoveClear(t1, target, nearTarget, parameters, step, variant))
            continue;
        std::vector<ToolPose> poses;
        AppendTransitionPoses(poses, start, s1, PoseMotion::Retract, parameters, true, variant);
        AppendTransitionPoses(poses, s1, t1, PoseMotion::Retract, parameters, true, variant);
        // The target is left out, because the caller adds it as the first pose of what follows.
        AppendTransitionPoses(poses, t1, target, PoseMotion::Transfer, parameters, false, variant);
        return succeeded(start, std::move(poses), target);
    }

    // Swing around the axis outside everything.
    float base = radius;
    // A negative radius asks for the farthest surface point from the axis. A radius passed in is
    // taken as it is and must cover the pieces itself.
    if (base < 0.0f) {
        base = 0.0f;
        for (const AtomicSegment* s : allSegments)
            base = std::max(base, std::hypot(s->SurfacePoint.x, s->SurfacePoint.y));
    }
    // The swing uses the base lift alone; if either end cannot make it, no larger one is tried.
    const ToolPose s1 = liftedAlongAxis(start, parameters.RetractDistance);
    const ToolPose t1 = liftedAlongAxis(target, parameters.RetractDistance);
    if (!PoseMoveClear(start, s1, nearStart, parameters, step, variant) ||
        !PoseMoveClear(t1, target, nearTarget, parameters, step, variant))
        return {};
    // A base of 25, a length of 30 and a shank radius of 3 give 25 + 30 + 3 + 5 = 63.
    const float rs = base + parameters.ToolLength + parameters.ToolShankRadius + 5.0f;
    const ToolPose s2 = onSafeRadius(s1, rs);
    ToolPose t2 = onSafeRadius(t1, rs);
    const float turn = SignedTurn(t2.Angle - s2.Angle);
    // Counting on from s2 makes the arc take the shorter way round.
    t2.UnwrappedAngle = s2.UnwrappedAngle + turn;
    // The two radial legs are sampled, but the arc is not: it relies on rs keeping the tool
    // outside the pieces.
    if (!legClear(s1, s2, tree, allSegments, parameters, variant) ||
        !legClear(t2, t1, tree, allSegments, parameters, variant))
        return {};

    // At least one step is kept even without a turn, as the two ends may still differ in z.
    const std::int64_t m =
        std::max<std::int64_t>(boundedCeil(std::fabs(turn) / kDirectionBinStep), 1);
    std::vector<ToolPose> arc{s2};
    for (std::int64_t i = 1; i <= m; ++i) {
        const float t = float(i) / float(m);
        ToolPose pose = s2;
        pose.Slice = target.Slice;
        pose.UnwrappedAngle = s2.UnwrappedAngle + t * turn;
        pose.Angle = WrapAngle(pose.UnwrappedAngle);
        const float z = s2.ToolPosition.z + t * (t2.ToolPosition.z - s2.ToolPosition.z);
        // Placing the poses on the circle matters: a single straight move between far apart angles
        // would cut across the part.
        pose.ToolPosition = glm::vec3(rs * std::cos(pose.Angle), rs * std::sin(pose.Angle), z);
        pose.ContactPoint = pose.ToolPosition;
        pose.ToolDirection = glm::vec3(std::cos(pose.Angle), std::sin(pose.Angle), 0.0f);
        arc.push_back(pose);
    }
    std::vector<ToolPose> poses;
    AppendTransitionPoses(poses, start, s1, PoseMotion::Retract, parameters, true, variant);
    AppendTransitionPoses(poses, s1, s2, PoseMotion::Retract, parameters, true, variant);
    // arc[0] is s2, which the leg before has already added, so the loop starts with the step to
    // arc[1].
    for (std::size_t i = 1; i < arc.size(); ++i)
        AppendTransitionPoses(poses, arc[i - 1], arc[i], PoseMotion::Retract, parameters, true,
                              variant);
    AppendTransitionPoses(poses, t2, t1, PoseMotion::Retract, parameters, true, variant);
    AppendTransitionPoses(poses, t1, target, PoseMotion::Transfer, parameters, false, variant);
    return succeeded(start, std::move(poses), target);
}

} // namespace Path4d
