/*
 * Joins two cutter poses by a move whose samples stay clear of the given obstacle atoms. The
 * planning templates test each leg with PoseMoveClear first and expand the legs into intermediate
 * poses only once the tests have passed, so a refused join comes back with no poses and ok false.
 * The two end poses are left out of the result and remain the caller's to place. planPoseTransfer
 * turns the end the short way from the start, while planLiftedTransfer uses the end's unwrapped
 * angle as given. The overloads for the two planner types forward to the shared templates.
 */
#include "toolpath/fouraxis/research/PoseTransfers.h"

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisResearch {
namespace {

// Both stages' moves, so that the bodies below find the one of their planner.

constexpr float kArcStep = 0.0872664675f; // 5 degrees

// A pure shift along the tool axis: layer, angle and unwrapped angle are copied, so the rotary
// axis does not turn during a lift. height equals the distance travelled only while toolDirection
// has unit length.
FourAxisContours::MdsPose lifted(const FourAxisContours::MdsPose& pose, float height)
{
    FourAxisContours::MdsPose out = pose;
    out.motion = kRetract;
    out.toolPoint = pose.toolPoint + height * pose.toolDirection;
    out.contactPoint = out.toolPoint;
    return out;
}

// The tool-point path from start through the poses to end.
float pathLength(const FourAxisContours::MdsPose& start,
                 const std::vector<FourAxisContours::MdsPose>& poses,
                 const FourAxisContours::MdsPose& end)
{
    float length = 0.0f;
    const FourAxisContours::MdsPose* previous = &start;
    for (const FourAxisContours::MdsPose& pose : poses) {
        length += glm::length(pose.toolPoint - previous->toolPoint);
        previous = &pose;
    }
    // With no poses, previous still points at start and the result is the plain distance from
    // start to end.
    return length + glm::length(end.toolPoint - previous->toolPoint);
}

// The lifted pose pushed out to radius r, pointing radially outwards.
FourAxisContours::MdsPose outerPose(const FourAxisContours::MdsPose& liftedPose, float r)
{
    const glm::vec3& cl = liftedPose.toolPoint;
    glm::vec3 radial(cl.x, cl.y, 0.0f);
    // Within 1e-5 of the rotary axis the position gives no usable direction, so the tool's own
    // direction in the XY plane replaces it.
    if (glm::dot(radial, radial) <= 1e-10f)
        radial = glm::vec3(liftedPose.toolDirection.x, liftedPose.toolDirection.y, 0.0f);
    radial = glm::normalize(radial);
    FourAxisContours::MdsPose out = liftedPose;
    out.motion = kRetract;
    out.toolPoint = glm::vec3(r * radial.x, r * radial.y, cl.z);
    out.contactPoint = out.toolPoint;
    // The wrapped angle follows the new direction, but unwrappedAngle still holds the lifted
    // pose's value. The caller has to set it before the pose is used in a move.
    out.angle = Wrap0(std::atan2(radial.y, radial.x));
    out.toolDirection = {std::cos(out.angle), std::sin(out.angle), 0.0f};
    return out;
}

// Bundles the planner with its two spacings so that each leg is tested and expanded alike. The
// StagePlanner type selects the overloads of PoseMoveClear and AppendTransitionPoses. The planner
// is held by reference and must outlive the builder.
template <typename StagePlanner> struct JoinBuilder
{
    const StagePlanner& planner;
    float step;     // of the transition poses
    float sampling; // of the clearance tests

    bool clear(const FourAxisContours::MdsPose& a, const FourAxisContours::MdsPose& b,
               const ObstacleList& obstacles) const
    {
        return PoseMoveClear(a, b, obstacles, planner, sampling);
    }
    void append(std::vector<FourAxisContours::MdsPose>& poses, const FourAxisContours::MdsPose& a,
                const FourAxisContours::MdsPose& b, std::int32_t motion, bool includeEnd) const
    {
        AppendTransitionPoses(poses, a, b, motion, includeEnd, step, planner);
    }
    // Up, across as Retract, down as Transfer without the end.
    std::vector<FourAxisContours::MdsPose> liftedPoses(const FourAxisContours::MdsPose& start,
                                                       const FourAxisContours::MdsPose& up,
                                                       const FourAxisContours::MdsPose& down,
                                                       const FourAxisContours::MdsPose& end) const
    {
        // Each leg starts where the previous one ended and AppendTransitionPoses leaves out a
        // leg's start, so no pose is doubled. The last leg drops its end as well, since end
        // belongs to the caller.
        std::vector<FourAxisContours::MdsPose> poses;
        append(poses, start, up, kRetract, true);
        append(poses, up, down, kRetract, true);
        append(poses, down, end, kTransfer, false);
        return poses;
    }
};

template <typename StagePlanner> JoinBuilder<StagePlanner> joinBuilder(const StagePlanner& planner)
{
    // Poses are spaced by the atomic spacing, clearance samples by the tool radii: a tip radius of
    // 1 and a shank radius of 3 give a sampling step of 0.5.
    const auto& p = planner.Parameters();
    return {planner, p.atomic_spacing_mm, SweepSampleSpacing(p)};
}

template <typename StagePlanner>
PoseJoin planPoseTransfer(const FourAxisContours::MdsPose& start,
                          const FourAxisContours::MdsPose& endPose, const ObstacleList& obstacles,
                          const StagePlanner& planner)
{
    const auto& p = planner.Parameters();
    const JoinBuilder<StagePlanner> b = joinBuilder(planner);
    // All legs below use this matched copy, so the caller's endPose may carry an unwrapped angle
    // from any turn.
    const FourAxisContours::MdsPose end = MatchEndAngle(start, endPose);
    PoseJoin join;
    if (b.clear(start, end, obstacles)) {
        b.append(join.poses, start, end, kTransfer, false);
        join.kind = kDirectJoin;
        join.length_mm = glm::length(end.toolPoint - start.toolPoint);
        join.ok = true;
        return join;
    }
    const float h = p.retract_distance_mm;
    const FourAxisContours::MdsPose up = lifted(start, h), down = lifted(end, h);
    // A single height is tried and all three legs face the same obstacles. One blocked leg refuses
    // the join, and the untouched join still has ok false.
    if (!b.clear(start, up, obstacles) || !b.clear(up, down, obstacles) ||
        !b.clear(down, end, obstacles))
        return join;
    join.poses = b.liftedPoses(start, up, down, end);
    join.kind = kLiftedJoin;
    // Rise and descent count h each, given unit tool directions: h = 10 with 30 between the lifted
    // points gives 50.
    join.length_mm = 2.0f * h + glm::length(down.toolPoint - up.toolPoint);
    join.ok = true;
    return join;
}

template <typename StagePlanner>
PoseJoin
planLiftedTransfer(const FourAxisContours::MdsPose& start, const FourAxisContours::MdsPose& end,
                   const ObstacleList& retractObstacles, const ObstacleList& approachObstacles,
                   const ObstacleList& transferObstacles, const StagePlanner& planner)
{
    const auto& p = planner.Parameters();
    const JoinBuilder<StagePlanner> b = joinBuilder(planner);
    const float base = p.retract_distance_mm;
    // A base of 10 grows by 5 and tries 10, 15, 20, 25 and 30; a base of 40 grows by 10, up to
    // 120. The floor of 5 also ends the loop for a zero base, and for a base of 1 it leaves height
    // 1 as the only try.
    const float growth = std::max(0.25f * base, 5.0f);
    PoseJoin join;
    // The small tolerance keeps the height of three times the base in the loop when repeated
    // addition rounds slightly above it. The lowest clear height wins.
    for (float h = base; h <= 3.0f * base + 1e-5f; h += growth) {
        const FourAxisContours::MdsPose up = lifted(start, h), down = lifted(end, h);
        if (b.clear(start, up, retractObstacles) && b.clear(up, down, transferObstacles) &&
            b.clear(down, end, approachObstacles)) {
            join.poses = b.liftedPoses(start, up, down, end);
            join.kind = kLiftedJoin;
            join.length_mm = pathLength(start, join.poses, end);
            join.ok = true;
            return join;
        }
    }

    // Around the axis on a cylinder outside every obstacle.
    const FourAxisContours::MdsPose up = lifted(start, base), down = lifted(end, base);
    // The way round the axis starts and ends at the base lift, so both short legs must be clear at
    // that height whatever blocked the loop above.
    if (!b.clear(start, up, retractObstacles) || !b.clear(down, end, approachObstacles))
        return join;
    // Largest distance of a transfer obstacle's contact point from the rotary axis; it stays 0 for
    // an empty list.
    float reach = 0.0f;
    for (const FourAxisContours::ContourAtom* atom : transferObstacles)
        reach = std::max(reach, std::sqrt(atom->contactPoint.x * atom->contactPoint.x +
                                          atom->contactPoint.y * atom->contactPoint.y));
    // The whole tool length, the shank radius and a margin of 5 are added to the reach: 20 + 50 +
    // 3 + 5 puts the tool point at radius 78.
    const float r = reach + p.tool_length_mm + p.tool_shank_radius_mm + 5.0f;
    FourAxisContours::MdsPose outStart = outerPose(up, r);
    // Continues the lifted pose's angle by the short turn: from 370 degrees to a wrapped 350 the
    // difference -20 becomes 340, then -20 again, giving 350 rather than 710.
    outStart.unwrappedAngle = up.unwrappedAngle + WrapPi(Wrap0(outStart.angle - up.unwrappedAngle));
    FourAxisContours::MdsPose outEnd = outerPose(down, r);
    // The arc also takes the short way round: from 350 to 10 degrees the difference -340 becomes
    // +20.
    outEnd.unwrappedAngle = outStart.unwrappedAngle + WrapPi(outEnd.angle - outStart.angle);
    if (!b.clear(up, outStart, transferObstacles) || !b.clear(outEnd, down, transferObstacles))
        return join;
    const float turn = outEnd.unwrappedAngle - outStart.unwrappedAngle;
    // Rounding up keeps each step at 5 degrees or less, so a turn of 92 degrees takes 19 steps. At
    // least one step is made, which avoids dividing by zero and still covers a change in z when
    // there is no turn.
    const int m = std::max(int(std::ceil(std::fabs(turn) / kArcStep)), 1);
    std::vector<FourAxisContours::MdsPose> arc{outStart};
    for (int i = 1; i <= m; ++i) {
        const float t = float(i) / float(m);
        FourAxisContours::MdsPose pose = outStart;
        pose.layer = end.layer;
        pose.unwrappedAngle = outStart.unwrappedAngle + t * turn;
        pose.angle = Wrap0(pose.unwrappedAngle);
        const float z = (1.0f - t) * outStart.toolPoint.z + t * outEnd.toolPoint.z;
        // The position comes from the angle, not from a line between the arc's ends, which would
        // cut through the part's region. Height changes evenly with t, so the path is a helix when
        // the two ends differ in z.
        pose.toolPoint = {r * std::cos(pose.angle), r * std::sin(pose.angle), z};
        pose.contactPoint = pose.toolPoint;
        pose.toolDirection = {std::cos(pose.angle), std::sin(pose.angle), 0.0f};
        // Each step is tested from the pose before it. Nothing has been added to join.poses yet,
        // so giving up here leaves no partial path.
        if (!b.clear(arc.back(), pose, transferObstacles))
            return join;
        arc.push_back(pose);
    }
    // All tests have passed. Every leg but the last includes its end, which is the start of the
    // next leg.
    b.append(join.poses, start, up, kRetract, true);
    b.append(join.poses, up, outStart, kRetract, true);
    // Starts at 1 because arc[0] is outStart, already appended as the end of the leg before.
    for (std::size_t i = 1; i < arc.size(); ++i)
        b.append(join.poses, arc[i - 1], arc[i], kRetract, true);
    b.append(join.poses, outEnd, down, kRetract, true);
    b.append(join.poses, down, end, kTransfer, false);
    join.kind = kLiftedJoin;
    // Measured over the expanded poses, so the way round the axis counts and not just the distance
    // between the ends.
    join.length_mm = pathLength(start, join.poses, end);
    join.ok = true;
    return join;
}

template <typename StagePlanner>
bool directJoinClear(std::size_t first, bool firstAtStart, std::size_t second, bool secondAtStart,
                     const std::vector<std::vector<FourAxisContours::MdsPose>>& components,
                     const ObstacleList& obstacles, const StagePlanner& planner)
{
    const std::vector<FourAxisContours::MdsPose>& a = components.at(first);
    const std::vector<FourAxisContours::MdsPose>& c = components.at(second);
    // An empty component has no end to join, so the answer is no; an index outside components
    // throws from at() above.
    if (a.empty() || c.empty())
        return false;
    const FourAxisContours::MdsPose& from = firstAtStart ? a.front() : a.back();
    const FourAxisContours::MdsPose to = MatchEndAngle(from, secondAtStart ? c.front() : c.back());
    // A join that succeeds only by lifting is refused through its kind. The direct move is then
    // sampled again at the atomic spacing, which places the samples differently from the first
    // test.
    const PoseJoin join = planPoseTransfer(from, to, obstacles, planner);
    return join.ok && join.kind == kDirectJoin &&
           PoseMoveClear(from, to, obstacles, planner, planner.Parameters().atomic_spacing_mm);
}

} // namespace

FourAxisContours::MdsPose MatchEndAngle(const FourAxisContours::MdsPose& start,
                                        const FourAxisContours::MdsPose& end)
{
    FourAxisContours::MdsPose out = end;
    // Wrap0 first removes whole turns and WrapPi then picks the short way: a start at 710 degrees
    // and an end angle of 10 give -700, then 20, so the end becomes 730. The wrapped angle is left
    // alone.
    out.unwrappedAngle = start.unwrappedAngle + WrapPi(Wrap0(end.angle - start.unwrappedAngle));
    return out;
}

PoseJoin PlanPoseTransfer(const FourAxisContours::MdsPose& start,
                          const FourAxisContours::MdsPose& end, const ObstacleList& obstacles,
                          const FourAxisContours::MiddlePlanner& planner)
{
    return planPoseTransfer(start, end, obstacles, planner);
}

PoseJoin PlanLiftedTransfer(const FourAxisContours::MdsPose& start,
                            const FourAxisContours::MdsPose& end,
                            const ObstacleList& retractObstacles,
                            const ObstacleList& approachObstacles,
                            const ObstacleList& transferObstacles,
                            const FourAxisContours::MiddlePlanner& planner)
{
    return planLiftedTransfer(start, end, retractObstacles, approachObstacles, transferObstacles,
                              planner);
}

bool DirectJoinClear(std::size_t first, bool firstAtStart, std::size_t second, bool secondAtStart,
                     const std::vector<std::vector<FourAxisContours::MdsPose>>& components,
                     const ObstacleList& obstacles, const FourAxisContours::MiddlePlanner& planner)
{
    return directJoinClear(first, firstAtStart, second, secondAtStart, components, obstacles,
                           planner);
}

PoseJoin PlanPoseTransfer(const FourAxisContours::MdsPose& start,
                          const FourAxisContours::MdsPose& end, const ObstacleList& obstacles,
                          const FourAxisContours::FinishPlanner& planner)
{
    // The qualified name switches off argument-dependent lookup and still reaches the template in
    // the unnamed namespace.
    return FourAxisResearch::planPoseTransfer(start, end, obstacles, planner);
}

PoseJoin PlanLiftedTransfer(const FourAxisContours::MdsPose& start,
                            const FourAxisContours::MdsPose& end,
                            const ObstacleList& retractObstacles,
                            const ObstacleList& approachObstacles,
                            const ObstacleList& transferObstacles,
                            const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::planLiftedTransfer(start, end, retractObstacles, approachObstacles,
                                                transferObstacles, planner);
}

bool DirectJoinClear(std::size_t first, bool firstAtStart, std::size_t second, bool secondAtStart,
                     const std::vector<std::vector<FourAxisContours::MdsPose>>& components,
                     const ObstacleList& obstacles, const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::directJoinClear(first, firstAtStart, second, secondAtStart, components,
                                             obstacles, planner);
}

} // namespace FourAxisResearch
