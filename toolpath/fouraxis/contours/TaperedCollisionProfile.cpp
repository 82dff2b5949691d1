/*
 * Tests a tapered cutter placed at a pose against single contour edges.
 * BuildTaperedCollisionProfile works out the shape, MakeProfileQuery places it, and
 * ProfileHitsSegment tests one edge, going from the cheap box test to the tip ball, the cone and
 * the shank. The query holds only a pointer to its profile, so the profile must outlive it.
 */
#include "toolpath/fouraxis/contours/TaperedCollisionProfile.h"

#include "geometry/MathConstants.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {
namespace {

bool profileBoxesDisjoint(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin,
                          const glm::vec3& bMax)
{
    for (int k = 0; k < 3; ++k)
        if (aMax[k] < bMin[k] || bMax[k] < aMin[k])
            return true;
    return false;
}

} // namespace

std::optional<TaperedCollisionProfile>
BuildTaperedCollisionProfile(const ToolGeometry& g, float heightLimit, float allowance)
{
    if (g.kind != 2 && g.kind != 3)
        return std::nullopt;
    TaperedCollisionProfile p;
    p.height_limit = heightLimit;
    p.allowance = allowance;
    p.ball = g.kind == 2;
    p.tipRadius = g.tipDiameter * 0.5;
    p.shankRadius = g.shankDiameter * 0.5;
    const double alpha = Math::radiansOf(g.taperHalfAngle);
    p.sinAlpha = std::sin(alpha);
    p.cosAlpha = std::cos(alpha);
    p.tanAlpha = std::tan(alpha);
    // The cone leaves the ball where the two are tangent: with tip radius 1 and a half angle of 30
    // degrees, at height 1 - 0.5 = 0.5 and radius 0.866.
    p.taperStartHeight = p.ball ? (1.0 - p.sinAlpha) * p.tipRadius : 0.0;
    p.taperStartRadius = p.ball ? p.cosAlpha * p.tipRadius : p.tipRadius;
    p.taperEndHeight = (p.shankRadius - p.taperStartRadius) / p.tanAlpha + p.taperStartHeight;
    // For a flat tip of radius 1, shank radius 3 and 45 degrees, the cone would end at height 2; a
    // height limit of 1.5 cuts it there, at radius 2.5.
    p.topHeight = std::min(p.taperEndHeight, double(heightLimit));
    p.topRadius = std::min(p.taperStartRadius + p.tanAlpha * (p.topHeight - p.taperStartHeight),
                           p.shankRadius);
    return p;
}

ProfileQuery MakeProfileQuery(const TaperedCollisionProfile& profile, const glm::vec3& toolPoint,
                              const glm::vec3& direction, float margin)
{
    ProfileQuery q;
    q.profile = &profile;
    q.toolPoint = toolPoint;
    q.endPoint = toolPoint + profile.height_limit * direction;
    q.margin = margin;
    // The box encloses just the axis widened by the margin, so the margin must cover the largest
    // tested radius and the direction should be of unit length, or the early rejection could drop
    // real contacts.
    q.boxMin = glm::min(q.toolPoint, q.endPoint) - margin;
    q.boxMax = glm::max(q.toolPoint, q.endPoint) + margin;
    const float lengthSquared = glm::dot(direction, direction);
    if (lengthSquared > 1e-12f) {
        q.axis = direction / std::sqrt(lengthSquared);
        q.ballCentre = toolPoint + q.axis * float(profile.tipRadius);
        q.hasAxis = true;
    }
    return q;
}

// Gives the bare tool radius: neither the allowance nor the height limit is applied.
double ProfileRadiusUpTo(const TaperedCollisionProfile& p, double t)
{
    if (t <= 0.0)
        return 0.0;
    double r = 0.0;
    if (p.ball) {
        r = p.tipRadius;
        // Below the ball centre the radius follows the sphere, so tip radius 1 at height 0.5 gives
        // 0.866; from the centre upwards the full tip radius remains the largest so far.
        const double w = std::min(2.0 * p.tipRadius, t);
        if (w < p.tipRadius)
            r = std::sqrt(
                std::max(p.tipRadius * p.tipRadius - (w - p.tipRadius) * (w - p.tipRadius), 0.0));
    }
    if (p.taperStartHeight <= t)
        r = std::max(r, std::min((std::min(p.taperEndHeight, t) - p.taperStartHeight) * p.tanAlpha +
                                     p.taperStartRadius,
                                 p.shankRadius));
    if (p.taperEndHeight <= t)
        r = std::max(r, p.shankRadius);
    return r;
}

bool ProfileFrustumHitsSegment(const ToolFrameSegment& segment, double z0, double z1, double r0,
                               double r1)
{
    return FrustumHitsSegment(segment, z0, z1, r0, r1);
}

bool ProfileHitsSegment(const FourAxisContours::ContourAtom& edge, const ProfileQuery& q,
                        const glm::vec3& edgeMin, const glm::vec3& edgeMax)
{
    if (profileBoxesDisjoint(edgeMin, edgeMax, q.boxMin, q.boxMax))
        return false;
    if (!q.hasAxis)
        return true;
    const TaperedCollisionProfile& p = *q.profile;
    const glm::vec3 a = edge.startPoint, b = edge.endPoint;
    ToolFrameSegment s;
    const float hA = glm::dot(a - q.toolPoint, q.axis), hB = glm::dot(b - q.toolPoint, q.axis);
    // Height along the axis and offset across it both change linearly along the edge, so a start
    // and a change describe each.
    s.startHeight = hA;
    s.heightChange = hB - hA;
    s.startRadial = (a - q.toolPoint) - hA * q.axis;
    s.radialChange = ((b - q.toolPoint) - hB * q.axis) - s.startRadial;
    s.allowance = p.allowance;
    if (p.ball) {
        const glm::vec3 d = b - a;
        const float dd = glm::dot(d, d);
        // Parameter of the edge point nearest the ball centre; an edge of almost no length is
        // treated as its start point.
        const float t =
            dd > 1e-16f ? std::clamp(glm::dot(q.ballCentre - a, d) / dd, 0.0f, 1.0f) : 0.0f;
        const float rb = float(std::max(p.tipRadius - double(p.allowance), 0.0));
        const glm::vec3 gap = q.ballCentre - (a + t * d);
        // The comparison is strict: an edge exactly at the reduced radius is no hit, and an
        // allowance of the tip radius or more turns the ball test off.
        if (rb * rb > glm::dot(gap, gap))
            return true;
    }
    if (ProfileFrustumHitsSegment(s, p.taperStartHeight, p.topHeight, p.taperStartRadius,
                                  p.topRadius))
        return true;
    // The shank is tested only if the cone ends below the height limit; otherwise the cone test
    // already reached the top.
    if (p.taperEndHeight < double(p.height_limit))
        return ProfileFrustumHitsSegment(s, p.taperEndHeight, p.height_limit, p.shankRadius,
                                         p.shankRadius);
    return false;
}

} // namespace FourAxisContours
