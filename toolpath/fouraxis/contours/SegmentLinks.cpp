/*
 * Appends the poses that carry the tool from the end of one segment to the start of the next.
 * PlanSegmentLink tries the routes in turn: a local link around the model, a straight interpolated
 * move, a detour lifted just far enough, and a full retract to a cylinder around the axis. The
 * tests of a route come before its first append, so a rejected route leaves the layer's path
 * unchanged. Appended routes leave out the start pose and finish at the target position.
 */
#include "toolpath/fouraxis/contours/SegmentLinks.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/LinkMoveChecks.h"
#include "toolpath/fouraxis/contours/LocalLink.h"
#include "toolpath/fouraxis/contours/SlerpDirection.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {
namespace {

constexpr float kFiveDegrees = 0.087266463f;
// Lift heights as fractions of the way to the safe cylinder, tried from the lowest; 1 is the
// cylinder itself.
constexpr float kLiftBrackets[] = {0.0625f, 0.125f, 0.25f, 0.5f, 0.75f, 1.0f};
constexpr int kLiftBisections = 5;

PipelinePose detourPose(const glm::vec3& position, const glm::vec3& direction)
{
    PipelinePose pose;
    pose.position = position;
    pose.toolDirection = direction;
    pose.rapid = 1;
    pose.adjusted = 1;
    return pose;
}

// Returns an exact zero for very short vectors, which detourFrame relies on when it compares the
// squared length with 0.
glm::vec3 unitOrZero(const glm::vec3& d)
{
    return glm::dot(d, d) <= 1e-12f ? glm::vec3(0.0f) : glm::normalize(d);
}

bool samePose(const PipelinePose& a, const PipelinePose& b)
{
    const glm::vec3 dp = a.position - b.position, dd = a.toolDirection - b.toolDirection;
    return glm::dot(dp, dp) <= 1e-12f && glm::dot(dd, dd) <= 1e-12f;
}

// One straight leg of a detour in poses t = 1/n … 1, directions turning
// from d0 to d1.
void appendLeg(LinkContext& context, const glm::vec3& from, const glm::vec3& to,
               const glm::vec3& d0, const glm::vec3& d1)
{
    // The lower bound on legStep prevents a division by zero.
    const std::int64_t n = LinkStepCount(glm::length(to - from) / std::max(1e-4f, context.legStep));
    for (std::int64_t i = 1; i <= n; ++i) {
        const float t = float(i) / float(n);
        AppendPathPose(*context.layer,
                       detourPose(from + t * (to - from), SlerpDirection(d0, d1, t)));
    }
}

// A turn on the spot in steps of at most 5 degrees.
void appendTurn(LinkContext& context, const glm::vec3& at, const glm::vec3& d0, const glm::vec3& d1)
{
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN, hence
    // the clamp. A right angle asks for 90 / 5 = 18 steps.
    const std::int64_t m =
        LinkStepCount(std::acos(std::clamp(glm::dot(d0, d1), -1.0f, 1.0f)) / kFiveDegrees);
    for (std::int64_t i = 1; i <= m; ++i)
        AppendPathPose(*context.layer, detourPose(at, SlerpDirection(d0, d1, float(i) / float(m))));
}

struct DetourFrame
{
    glm::vec3 dA, dB, m, aFar, bFar, rA, rB;
    float r = 1.0f, angA = 0.0f, delta = 0.0f;
};

DetourFrame detourFrame(const LinkContext& context, const PipelinePose& a, const PipelinePose& b)
{
    DetourFrame f;
    // A missing direction is filled from the nearest source: a's own, then b's, then the layer
    // normal. Since dB falls back on dA, it is settled second.
    f.dA = unitOrZero(a.toolDirection);
    if (glm::dot(f.dA, f.dA) == 0.0f)
        f.dA = unitOrZero(b.toolDirection);
    if (glm::dot(f.dA, f.dA) == 0.0f)
        f.dA = context.layerNormal;
    f.dB = unitOrZero(b.toolDirection);
    if (glm::dot(f.dB, f.dB) == 0.0f)
        f.dB = f.dA;
    // The foot of a's position on the rotation axis. Both exits and the arc are measured from this
    // one point.
    f.m = context.axisPoint +
          glm::dot(a.position - context.axisPoint, context.axisDirection) * context.axisDirection;
    f.r = std::max(1.0f, context.safeRadius);
    f.aFar = SafeCylinderExit(a.position, f.dA, f.m, f.r, context.u, context.v);
    f.bFar = SafeCylinderExit(b.position, f.dB, f.m, f.r, context.u, context.v);
    const auto angleOf = [&](const glm::vec3& x) {
        return std::atan2(glm::dot(context.v, x - f.m), glm::dot(context.u, x - f.m));
    };
    const auto radialOf = [&](const glm::vec3& x) {
        const glm::vec3 w = x - f.m;
        return glm::normalize(context.u * glm::dot(context.u, w) +
                              context.v * glm::dot(context.v, w));
    };
    f.angA = angleOf(f.aFar);
    f.delta = angleOf(f.bFar) - f.angA;
    // Brings the turn into half a circle either way, so the arc takes the shorter side. From 170
    // to -170 degrees the difference is -340, which becomes +20.
    while (f.delta > Math::kPiF)
        f.delta -= Math::kTwoPiF;
    while (f.delta < -Math::kPiF)
        f.delta += Math::kTwoPiF;
    f.rA = radialOf(f.aFar);
    f.rB = radialOf(f.bFar);
    return f;
}

bool tryLocalLink(LinkContext& context, const PipelinePose& a, const PipelinePose& b)
{
    const FourAxisContours::LocalLink link = FourAxisContours::PlanLocalLink(
        *context.mesh, *context.tool, PlanningPoseOf(context, a), PlanningPoseOf(context, b),
        glm::dvec3(context.rotation * a.surfaceNormal),
        glm::dvec3(context.rotation * b.surfaceNormal), 0.5, 2.0, true);
    if (link.poses.empty())
        return false;
    // Pose 0 is skipped because the path already stands there, and the last is replaced by b
    // itself so that no conversion error enters the target.
    for (std::size_t i = 1; i < link.poses.size(); ++i) {
        PipelinePose pose = i + 1 == link.poses.size() ? b : PathPoseOf(context, link.poses[i]);
        pose.rapid = 0;
        pose.adjusted = 1;
        pose.directLinked = 1;
        AppendPathPose(*context.layer, pose);
    }
    if (link.lift > 0.0)
        ++context.layer->liftedLinks;
    else
        ++context.layer->directLinks;
    return true;
}

bool tryLiftedDetour(LinkContext& context, const PipelinePose& a, const PipelinePose& b,
                     const DetourFrame& f)
{
    // The first clear fraction becomes hi and the last blocked one lo. If none is clear, the
    // function returns before anything is appended.
    float lo = 0.0f, hi = -1.0f;
    for (const float t : kLiftBrackets) {
        if (LiftedDetourClear(context, a, f.aFar, f.dA, b, f.bFar, f.dB, t)) {
            hi = t;
            break;
        }
        lo = t;
    }
    if (hi < 0.0f)
        return false;
    // Each pass halves the interval and moves hi only to a fraction that passed the test, so the
    // lift used has been checked. Blocked at 0.25 and clear at 0.5, five passes leave an interval
    // of 0.25 / 32, about 0.008.
    for (int k = 0; k < kLiftBisections; ++k) {
        const float mid = (lo + hi) * 0.5f;
        if (LiftedDetourClear(context, a, f.aFar, f.dA, b, f.bFar, f.dB, mid))
            hi = mid;
        else
            lo = mid;
    }
    const glm::vec3 aLift = a.position + hi * (f.aFar - a.position);
    const glm::vec3 bLift = b.position + hi * (f.bFar - b.position);
    appendLeg(context, a.position, aLift, a.toolDirection, f.dA);
    appendLeg(context, aLift, bLift, f.dA, f.dB);
    appendLeg(context, bLift, b.position, f.dB, b.toolDirection);
    ++context.layer->safetyRetracts;
    return true;
}

// Appended without a check: the stage that exports the path proves or
// refuses every such move.
void appendFullRetract(LinkContext& context, const PipelinePose& a, const PipelinePose& b,
                       const DetourFrame& f)
{
    appendLeg(context, a.position, f.aFar, a.toolDirection, f.dA);
    // On the cylinder the tool first turns to point straight away from the axis, keeps that radial
    // direction along the arc, and turns to dB before descending.
    appendTurn(context, f.aFar, f.dA, f.rA);
    const std::int64_t k =
        LinkStepCount(std::fabs(f.delta) * f.r / std::max(1e-4f, context.legStep));
    for (std::int64_t i = 1; i <= k; ++i) {
        const float angle = f.angA + f.delta * float(i) / float(k);
        const glm::vec3 radial = std::cos(angle) * context.u + std::sin(angle) * context.v;
        AppendPathPose(*context.layer, detourPose(f.m + f.r * radial, glm::normalize(radial)));
    }
    appendTurn(context, f.bFar, f.rB, f.dB);
    appendLeg(context, f.bFar, b.position, f.dB, b.toolDirection);
    ++context.layer->safetyRetracts;
}

} // namespace

glm::vec3 SafeCylinderExit(const glm::vec3& p, const glm::vec3& d, const glm::vec3& m, float r,
                           const glm::vec3& u, const glm::vec3& v)
{
    const glm::vec2 g(glm::dot(u, d), glm::dot(v, d));
    const float h = glm::dot(g, g);
    if (!(h > 1e-12f))
        return p;
    const glm::vec2 w(glm::dot(u, p - m), glm::dot(v, p - m));
    const float bq = 2.0f * glm::dot(g, w);
    // Solves |w + s g| = r in the u, v plane for s; the larger root is where the ray leaves the
    // circle. With w = (3, 0), g = (1, 0) and r = 5, bq = 6 and disc = 100, so s = 2. If d runs
    // along the axis, the line misses the circle or the exit lies behind, p comes back unchanged.
    const float disc = bq * bq - 4.0f * h * (glm::dot(w, w) - r * r);
    if (!(disc >= 0.0f))
        return p;
    const float s = (std::sqrt(disc) - bq) / (2.0f * h);
    return s >= 0.0f ? p + s * d : p;
}

bool LiftLegClear(const LinkContext& context, const glm::vec3& from, const glm::vec3& to,
                  const glm::vec3& d)
{
    const std::int64_t n = LinkStepCount(glm::length(to - from) / context.linkStep);
    // Sampling starts one step away from the start, so the cutting position itself is not tested,
    // while the lifted end is.
    for (std::int64_t i = 1; i <= n; ++i)
        if (LinkToolHitsContours(context, from + (float(i) / float(n)) * (to - from), d))
            return false;
    return true;
}

bool LiftedDetourClear(const LinkContext& context, const PipelinePose& a, const glm::vec3& aFar,
                       const glm::vec3& dA, const PipelinePose& b, const glm::vec3& bFar,
                       const glm::vec3& dB, float t)
{
    const PipelinePose aLift = detourPose(a.position + t * (aFar - a.position), dA);
    const PipelinePose bLift = detourPose(b.position + t * (bFar - b.position), dB);
    // Both legs are sampled from the cut upwards, the one at b against its later travel.
    if (!LiftLegClear(context, a.position, aLift.position, dA) ||
        !LiftLegClear(context, b.position, bLift.position, dB))
        return false;
    if (LinkMoveHitsContours(context, aLift, bLift))
        return false;
    // The model is tested in planning coordinates, hence the conversion of both lifted poses.
    if (context.hasModel() &&
        (context.mesh->Collides(*context.tool, PlanningPoseOf(context, aLift), 0.0, 1e-4) ||
         context.mesh->Collides(*context.tool, PlanningPoseOf(context, bLift), 0.0, 1e-4)))
        return false;
    return LinkSweepClear(context, a, aLift) && LinkSweepClear(context, aLift, bLift) &&
           LinkSweepClear(context, bLift, b);
}

void AppendInterpolatedMove(LinkContext& context, const PipelinePose& a, const PipelinePose& b,
                            float step)
{
    const std::int64_t n =
        LinkStepCount(glm::length(b.position - a.position) / std::max(1e-4f, step));
    const bool pivotAtBall = context.tool != nullptr && context.tool->kind == 2 &&
                             context.tool->variant == 1 && context.tool->tipDiameter * 0.5 != 0.0;
    const float r = pivotAtBall ? float(context.tool->tipDiameter * 0.5) : 0.0f;
    for (std::int64_t i = 1; i <= n; ++i) {
        const float t = float(i) / float(n);
        PipelinePose pose;
        pose.toolDirection = SlerpDirection(a.toolDirection, b.toolDirection, t);
        pose.adjusted = 1;
        if (t >= 1.0f)
            pose.position = b.position;
        else if (pivotAtBall && t > 0.0f)
            pose.position = (1.0f - t) * (a.position + r * unitOrZero(a.toolDirection)) +
                            t * (b.position + r * unitOrZero(b.toolDirection)) -
                            r * unitOrZero(pose.toolDirection);
        else
            pose.position = (1.0f - t) * a.position + t * b.position;
        AppendPathPose(*context.layer, pose);
    }
}

// The start pose is taken by value, so it stays valid while the layer's path grows, even if the
// caller passed an element of that path.
void PlanSegmentLink(LinkContext& context, PipelinePose a, const PipelinePose& b)
{
    if (samePose(a, b)) {
        AppendPathPose(*context.layer, b);
        return;
    }
    if (context.fast && context.hasModel() && tryLocalLink(context, a, b))
        return;
    // forceDetour skips the straight move even where it would pass, but not the local link tried
    // above.
    if (!context.forceDetour && CheckLinkMove(context, a, b) == 0) {
        AppendInterpolatedMove(context, a, b, context.linkStep);
        return;
    }
    const DetourFrame f = detourFrame(context, a, b);
    // The lifted detour is tried only with obstacle contours to test against; without them the
    // full retract is the remaining route.
    if (!context.fast && context.obstacleContours != nullptr && !context.contours2D.empty() &&
        tryLiftedDetour(context, a, b, f))
        return;
    appendFullRetract(context, a, b, f);
}

} // namespace FourAxisContours
