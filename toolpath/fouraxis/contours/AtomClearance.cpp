/*
 * Tells whether the tool, placed at one contour atom's pose, stays clear of nearby atoms, for the
 * middle and the finish stage. Both ToolClearOfAtomTree overloads share one tree walk that prunes
 * by box and bounding sphere, leaves out atoms close along the same contour and hands the rest to
 * the stage's ToolProfileHitsSegment. The middle stage tests sampled profile bands around the
 * axis, the finish stage a capsule or ball, frustum and cylinder pieces. Both shrink the radii by
 * the collision allowance, so shallower contact is accepted. The first hit ends the walk with
 * false.
 */
#include "toolpath/fouraxis/contours/AtomClearance.h"

#include "geometry/MathConstants.h"
#include "geometry/ToolProfile.h"
#include "toolpath/fouraxis/collision/SegmentDistance.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace FourAxisContours {

namespace {

bool boxesDisjoint(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin,
                   const glm::vec3& bMax)
{
    // The comparisons are strict, so boxes that just touch go on to the finer tests.
    return aMin.x > bMax.x || bMin.x > aMax.x || aMin.y > bMax.y || bMin.y > aMax.y ||
           aMin.z > bMax.z || bMin.z > aMax.z;
}

bool sameTool(const ToolGeometry& a, const ToolGeometry& b)
{
    // Equality is exact because a near match would return another tool's profile; a NaN field
    // matches nothing and forces new sampling.
    return a.kind == b.kind && a.variant == b.variant && a.tipDiameter == b.tipDiameter &&
           a.shankDiameter == b.shankDiameter && a.overallLength == b.overallLength &&
           a.cuttingLength == b.cuttingLength && a.taperHalfAngle == b.taperHalfAngle;
}

// The sampled profile of the last tool this thread asked for: the test runs
// for every atom, direction and nearby atom with the same tool.
const std::vector<ToolProfileBand>& clearanceBands(const ToolGeometry& tool)
{
    thread_local ToolGeometry cachedTool;
    thread_local std::vector<ToolProfileBand> cachedBands;
    thread_local bool cached = false;
    if (!cached || !sameTool(cachedTool, tool)) {
        // The flag stays down until both bands and key are replaced, so an exception in between
        // leads to fresh sampling on the next call.
        cached = false;
        cachedBands = SampleToolProfile(tool);
        cachedTool = tool;
        cached = true;
    }
    // The reference holds its content until this thread asks for a different tool, which
    // overwrites the vector.
    return cachedBands;
}

// Each stage's leaf test, picked out of the overloads by its planner.
template <typename StagePlanner>
using ProfileHitTest = bool (*)(const ContourAtom&, const MdsPose&, const StagePlanner&,
                                const glm::vec3&, const glm::vec3&, const glm::vec3&,
                                const glm::vec3&, float);

// Recurses into the left child and loops on to the right one, which keeps the recursion shallower.
// The argument w must be the squared length of vector, as it scales the projection onto the query
// segment.
template <typename StagePlanner, typename LeafTest>
bool clearOfAtomTree(const AtomTree& tree, std::int32_t k, const glm::vec3& queryMin,
                     const glm::vec3& queryMax, const glm::vec3& origin, const glm::vec3& vector,
                     float w, float extraRadius, const BasicAtomClearanceQuery<StagePlanner>& q,
                     LeafTest leafTest)
{
    while (true) {
        const AtomTreeNode& node = tree.nodes[std::size_t(k)];
        if (boxesDisjoint(queryMin, queryMax, node.boxMin, node.boxMax))
            return true;
        // Finds the point of the query segment nearest to the node's centre; a segment of almost
        // no length counts as its origin, which avoids a division by zero. With origin 0, vector
        // (10, 0, 0), w = 100 and centre (4, 3, 0), t = 0.4 and the gap is 3, so the node is
        // skipped if its radius plus extraRadius is below 3.
        const float t =
            w > 1e-16f ? std::clamp(glm::dot(node.centre - origin, vector) / w, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 gap = origin + t * vector - node.centre;
        const float reach = node.radius + extraRadius;
        if (glm::dot(gap, gap) > reach * reach)
            return true;
        if (node.left >= 0) {
            if (!clearOfAtomTree(tree, node.left, queryMin, queryMax, origin, vector, w,
                                 extraRadius, q, leafTest))
                return false;
            k = node.right;
            continue;
        }
        const std::vector<float>& arcs = *q.arcLengths;
        for (std::uint64_t i = node.first; i < node.end; ++i) {
            const AtomTreeLeaf& entry = tree.leaves[std::size_t(i)];
            if (boxesDisjoint(queryMin, queryMax, entry.boxMin, entry.boxMax))
                continue;
            if (entry.contour == q.contour) {
                const float h =
                    std::fabs(arcs[std::size_t(entry.index)] - arcs[std::size_t(q.atom)]);
                // The contour is taken as closed with arcs.back() as its total length, so the
                // shorter way round counts: of 100, positions 2 and 97 are 95 apart one way and 5
                // the other. Atoms within the neighbourhood are skipped, since the tool is bound
                // to be near them.
                const float d = std::min(arcs.back() - h, h);
                if (d <= q.neighbourhood)
                    continue;
            }
            if (boxesDisjoint(q.boxMin, q.boxMax, entry.boxMin, entry.boxMax))
                continue;
            if (leafTest(*entry.atom, q.pose, *q.planner, entry.boxMin, entry.boxMax, q.boxMin,
                         q.boxMax, q.planner->Parameters().reach_length_mm))
                return false;
        }
        return true;
    }
}

} // namespace

bool ToolClearOfAtomTree(const AtomTree& tree, std::int32_t node, const glm::vec3& queryMin,
                         const glm::vec3& queryMax, const glm::vec3& origin,
                         const glm::vec3& vector, float vectorLengthSquared, float extraRadius,
                         const MiddleAtomClearanceQuery& query)
{
    return clearOfAtomTree(tree, node, queryMin, queryMax, origin, vector, vectorLengthSquared,
                           extraRadius, query,
                           ProfileHitTest<MiddlePlanner>(&ToolProfileHitsSegment));
}

bool ToolProfileHitsSegment(const ContourAtom& atom, const MdsPose& pose,
                            const MiddlePlanner& planner, const glm::vec3& entryMin,
                            const glm::vec3& entryMax, const glm::vec3& queryMin,
                            const glm::vec3& queryMax, float lengthLimit)
{
    if (boxesDisjoint(entryMin, entryMax, queryMin, queryMax))
        return false;
    const PlannerParameters& p = planner.Parameters();
    ToolGeometry tool = p.cutting_tool;
    // The shortened length is part of the key in clearanceBands, so alternating between limits
    // samples the profile anew each time.
    tool.cuttingLength = std::min(tool.cuttingLength, double(lengthLimit));
    for (const ToolProfileBand& band : clearanceBands(tool)) {
        const glm::vec3 p0 = pose.toolPoint + pose.toolDirection * float(band.zLow);
        const glm::vec3 p1 = pose.toolPoint + pose.toolDirection * float(band.zHigh);
        // Each band acts as a capsule: points closer than r to its stretch of axis, including
        // rounded ends beyond zLow and zHigh. An allowance larger than the radius gives r = 0, and
        // the strict comparison of squares then reports no hit.
        const float r = std::max(float(band.radius) - p.collision_allowance_mm, 0.0f);
        if (r * r >
            ToolCollision::ClosestPointsBetweenSegments(p0, p1, atom.startPoint, atom.endPoint))
            return true;
    }
    return false;
}

// Height and radial offset of the segment both change linearly with t in [0, 1], so lying inside
// the frustum becomes a quadratic inequality in t. The allowance narrows the radius but leaves z0
// and z1 as they are.
bool FrustumHitsSegment(const ToolFrameSegment& s, double z0, double z1, double r0, double r1)
{
    if (z0 + 1e-12 >= z1)
        return false;
    const double hA = s.startHeight, dh = s.heightChange;
    double sLo = 0.0, sHi = 1.0;
    // A level segment lies wholly within or outside the height range, and dividing by dh would
    // break down.
    if (std::fabs(dh) < 1e-12) {
        if (z0 > hA || hA > z1)
            return false;
    } else {
        const double t0 = (z0 - hA) / dh, t1 = (z1 - hA) / dh;
        // Limits t to the part between the two heights: hA = -5 and dh = 20 against 0 to 10 leave
        // 0.25 to 0.75.
        sLo = std::max(std::min(t0, t1), 0.0);
        sHi = std::min(std::max(t0, t1), 1.0);
        if (sLo > sHi)
            return false;
    }
    const double k = (r1 - r0) / (z1 - z0);
    // Shrunk radius at t = 0, extended along the cone even when the start height lies outside z0
    // to z1.
    const double r0Shrunk = (hA - z0) * k + r0 - double(s.allowance);
    const glm::dvec3 rhoA(s.startRadial), dRho(s.radialChange);
    const auto radius = [&](double t) { return r0Shrunk + t * dh * k; };
    const double a2 = glm::dot(dRho, dRho) - (dh * k) * (dh * k);
    const double a1 = 2.0 * (glm::dot(dRho, rhoA) - r0Shrunk * dh * k);
    const double a0 = glm::dot(rhoA, rhoA) - r0Shrunk * r0Shrunk;
    // The polynomial is the squared radial distance minus the squared radius. The sign of the
    // radius is checked as well, because squaring would also accept the mirrored cone past the
    // apex or a radius shrunk below zero.
    const auto inside = [&](double t) { return a2 * t * t + a1 * t + a0 < 0.0 && radius(t) > 0.0; };
    if (inside(sLo) || inside(sHi))
        return true;
    // Without noticeable upward curvature the minimum is at an end of the range, and both ends
    // have been tested; otherwise it is at the vertex, clamped to the range.
    if (a2 <= 1e-12)
        return false;
    return inside(std::min(sHi, std::max(sLo, -a1 / (2.0 * a2))));
}

bool ToolProfileHitsSegment(const FourAxisContours::ContourAtom& atom,
                            const FourAxisContours::MdsPose& pose, const FinishPlanner& planner,
                            const glm::vec3& entryMin, const glm::vec3& entryMax,
                            const glm::vec3& queryMin, const glm::vec3& queryMax, float lengthLimit)
{
    if (boxesDisjoint(entryMin, entryMax, queryMin, queryMax))
        return false;
    const PlannerParameters& p = planner.Parameters();
    const ToolGeometry& g = p.collision_tool;
    const float tau = p.collision_allowance_mm;
    const float rt = float(g.tipDiameter / 2.0), rs = float(g.shankDiameter / 2.0);
    const glm::vec3 a = atom.startPoint, b = atom.endPoint;
    // These tools are treated as one capsule of the larger radius up to lengthLimit, which needs
    // no split into height and radial parts.
    if (g.variant == 0 || g.kind == 1) {
        const float r = std::max(std::max(rt, rs) - tau, 0.0f);
        const glm::vec3 top = pose.toolPoint + pose.toolDirection * lengthLimit;
        return r * r > ToolCollision::ClosestPointsBetweenSegments(pose.toolPoint, top, a, b);
    }
    // Without a usable direction the tool cannot be placed, so the atom counts as hit.
    const float axisSquared = glm::dot(pose.toolDirection, pose.toolDirection);
    if (axisSquared <= 1e-12f)
        return true;
    const glm::vec3 u = pose.toolDirection / std::sqrt(axisSquared);
    ToolFrameSegment s;
    // Splits each end into a height along u and a remainder perpendicular to it, the form
    // FrustumHitsSegment expects.
    const float hA = glm::dot(a - pose.toolPoint, u), hB = glm::dot(b - pose.toolPoint, u);
    s.startHeight = hA;
    s.heightChange = hB - hA;
    s.startRadial = (a - pose.toolPoint) - hA * u;
    s.radialChange = ((b - pose.toolPoint) - hB * u) - s.startRadial;
    s.allowance = tau;
    if (g.kind == 0)
        return FrustumHitsSegment(s, 0.0, lengthLimit, rt, rt);

    const double alpha = Math::radiansOf(g.taperHalfAngle);
    double z0 = 0.0, r0 = rt;
    if (g.kind == 2) {
        // The ball is tested as a whole sphere against the nearest point of the atom; lengthLimit
        // does not cut it.
        const glm::vec3 centre = pose.toolPoint + u * rt;
        const glm::vec3 d = b - a;
        const float dd = glm::dot(d, d);
        const float t = dd > 1e-16f ? std::clamp(glm::dot(centre - a, d) / dd, 0.0f, 1.0f) : 0.0f;
        const float rb = std::max(rt - tau, 0.0f);
        const glm::vec3 gap = centre - (a + t * d);
        if (rb * rb > glm::dot(gap, gap))
            return true;
        // The taper starts at its tangent circle on the ball, so the frustum joins the sphere
        // without a step.
        z0 = (1.0 - std::sin(alpha)) * rt;
        r0 = rt * std::cos(alpha);
    }
    // Height at which the taper meets the shank radius. With r0 = 1, rs = 3, z0 = 0 and a tangent
    // of 0.1 it is 20: a lengthLimit of 15 cuts the taper at z1 = 15 with r1 = 2.5 and no shank
    // follows, while 30 leaves the full taper and a cylinder from 20 to 30.
    const double zEnd = (rs - r0) / std::tan(alpha) + z0;
    const double z1 = std::min(zEnd, double(lengthLimit));
    const double r1 = std::min((z1 - z0) * std::tan(alpha) + r0, double(rs));
    if (FrustumHitsSegment(s, z0, z1, r0, r1))
        return true;
    if (double(lengthLimit) > zEnd)
        return FrustumHitsSegment(s, zEnd, lengthLimit, rs, rs);
    return false;
}

// The walk is the same as for the middle stage, but the leaf test reads collision_tool where the
// other reads cutting_tool.
bool ToolClearOfAtomTree(const FourAxisContours::AtomTree& tree, std::int32_t node,
                         const glm::vec3& queryMin, const glm::vec3& queryMax,
                         const glm::vec3& origin, const glm::vec3& vector,
                         float vectorLengthSquared, float extraRadius,
                         const FinishAtomClearanceQuery& query)
{
    return clearOfAtomTree(tree, node, queryMin, queryMax, origin, vector, vectorLengthSquared,
                           extraRadius, query,
                           ProfileHitTest<FinishPlanner>(&ToolProfileHitsSegment));
}

} // namespace FourAxisContours
