/*
 * Finds the directions in which the tool stands clear at each atom by descending a tree of
 * bounding volumes over the contour edges. Both tree queries share one descent and differ in the
 * leaf test: the atom query still tests the parts of a near edge outside the exclusion sphere,
 * while the sweep query passes over a near edge whole. At a leaf the tapered profile decides if a
 * query for it is given, otherwise the planner's tool shape does. ComputeCollisionAccessibility
 * runs the atom query per direction, adds the mesh test and packs the flags into arcs.
 */
#include "toolpath/fouraxis/contours/CollisionAccessibility.h"

#include "toolpath/fouraxis/collision/SegmentDistance.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/AtomReachability.h"
#include "toolpath/fouraxis/contours/DirectionTable.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {
namespace {

bool collisionBoxesDisjoint(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin,
                            const glm::vec3& bMax)
{
    // A gap on one axis is enough to part the boxes. The comparisons are strict, so boxes that
    // just touch count as overlapping and go on to the finer tests.
    for (int k = 0; k < 3; ++k)
        if (aMax[k] < bMin[k] || bMax[k] < aMin[k])
            return true;
    return false;
}

float probeMargin(const PlannerParameters& p)
{
    // The wider of tip and shank, less the allowance. The clamp stops a large allowance from
    // shrinking the query boxes below the tool axis itself.
    return std::max(
        std::max(p.tool_tip_radius_mm, p.tool_shank_radius_mm) - p.collision_allowance_mm, 0.0f);
}

// A node wholly behind the tool point, beyond the profile, or radially
// outside the profile's widest part up to the node's reach.
bool prunedByProfile(const FourAxisContours::AtomTreeNode& node, const ProfileQuery& q)
{
    const TaperedCollisionProfile& p = *q.profile;
    const glm::vec3 toCentre = node.centre - q.toolPoint;
    // Height of the node's centre along the tool axis, measured from the tool point; this takes
    // q.axis to be of unit length.
    const float l = glm::dot(q.axis, toCentre);
    if (l + node.radius < 0.0f || l - node.radius > p.height_limit)
        return true;
    // Only the part of the profile that the node can reach matters. With l = 5, a node radius of 2
    // and a height limit of 20, t is 7, so a wider part above 7 does not keep the node from being
    // pruned.
    const double t = std::min(double(p.height_limit), double(l) + node.radius);
    const double widest = ProfileRadiusUpTo(p, t);
    // Distance of the centre from the axis by Pythagoras. For a centre on the axis rounding can
    // make the difference slightly negative, which the clamp keeps out of the root.
    const double radial =
        std::sqrt(std::max(double(glm::dot(toCentre, toCentre)) - double(l) * l, 0.0));
    // The small slack makes rounding err towards visiting a node, which costs time but cannot hide
    // a collision.
    return radial > double(node.radius) + widest + 1e-5;
}

// Parameters where the edge enters and leaves the sphere of squared radius
// r2 about centre, clamped to the edge.
void sphereCrossing(const FourAxisContours::ContourAtom& edge, const glm::vec3& centre, float r2,
                    float& u, float& w)
{
    // Solves |f + s * d| squared = r2 for s. An edge from x = -3 to 3 about the origin with r2 = 1
    // gives a = 36, b = -36, c = 8 and root = 12, so u = 1/3 and w = 2/3. The edge must have
    // length, since a is a divisor; leafClear sees to that before the call.
    const glm::vec3 d = edge.endPoint - edge.startPoint;
    const glm::vec3 f = edge.startPoint - centre;
    const float a = glm::dot(d, d);
    const float b = 2.0f * glm::dot(f, d);
    const float c = glm::dot(f, f) - r2;
    // An edge that only grazes the sphere can give a slightly negative value through rounding;
    // clamped to zero, both crossings fall on one point.
    const float root = std::sqrt(std::max(b * b - 4.0f * a * c, 0.0f));
    const float sLo = (-b - root) / (2.0f * a), sHi = (-b + root) / (2.0f * a);
    // An edge starting inside the sphere gets u = 0 and one ending inside gets w = 1, so the piece
    // on that side is empty.
    u = sLo < 0.0f ? 0.0f : std::min(sLo, 1.0f);
    w = sHi < 0.0f ? 0.0f : std::min(sHi, 1.0f);
}

bool leafClear(const FourAxisContours::AtomTreeLeaf& leaf, const glm::vec3& queryMin,
               const glm::vec3& queryMax, const CollisionTraversalContext& context,
               const ProfileQuery* query, CollisionTreeCounters* counters)
{
    if (collisionBoxesDisjoint(leaf.boxMin, leaf.boxMax, queryMin, queryMax))
        return true;
    if (counters != nullptr)
        ++counters->exactTests;
    const FourAxisContours::ContourAtom& edge = *leaf.atom;
    const PlannerParameters& p = context.planner->Parameters();
    const glm::vec3 contact = context.atom->contactPoint;
    // Only edges at the atom's own height can be excused. The tolerance of a hundredth of the
    // layer height leaves the edges of neighbouring layers as obstacles.
    const bool sameSlice =
        std::fabs(edge.contactPoint.z - contact.z) <= std::max(0.01f * p.layer_height_mm, 1e-5f);
    // Passing the contact twice makes it a segment of no length, so this measures from the point
    // to the edge, compared with the squared radius.
    const bool near = sameSlice && ToolCollision::ClosestPointsBetweenSegments(
                                       contact, contact, edge.startPoint, edge.endPoint) <=
                                       context.exclusionRadiusSquared;
    if (near) {
        const glm::vec3 d = edge.endPoint - edge.startPoint;
        // A point-like edge this close lies in the excluded region and has no outer piece to test.
        // Returning here also keeps sphereCrossing from dividing by zero.
        if (glm::dot(d, d) <= 1e-12f)
            return true;
        float u = 0.0f, w = 0.0f;
        sphereCrossing(edge, contact, context.exclusionRadiusSquared, u, w);
        // The stretch from u to w lies inside the sphere and is ignored. The rest of the edge can
        // still block the tool, even though it belongs to the contour being cut.
        return !(SegmentPieceHits(edge, context, 0.0f, u) ||
                 SegmentPieceHits(edge, context, w, 1.0f));
    }
    if (query != nullptr)
        return !ProfileHitsSegment(edge, *query, leaf.boxMin, leaf.boxMax);
    return !ToolProfileHitsSegment(edge, context.pose, *context.planner, leaf.boxMin, leaf.boxMax,
                                   queryMin, queryMax, p.reach_length_mm);
}

// Box, profile pruning and the sphere grown by margin before any leaf; the
// leaf test decides for the edges.
template <typename LeafClear>
bool clearOfCollisionTree(const FourAxisContours::AtomTree& tree, std::int32_t node,
                          const glm::vec3& queryMin, const glm::vec3& queryMax,
                          const glm::vec3& origin, const glm::vec3& vector,
                          float vectorLengthSquared, float margin, const ProfileQuery* query,
                          CollisionTreeCounters* counters, bool pruning, const LeafClear& leafTest)
{
    // Recurses into the left child and loops on to the right one, so stack depth grows only with
    // steps to the left.
    for (;;) {
        if (counters != nullptr)
            ++counters->visitedNodes;
        const FourAxisContours::AtomTreeNode& n = tree.nodes[std::size_t(node)];
        if (collisionBoxesDisjoint(n.boxMin, n.boxMax, queryMin, queryMax))
            return true;
        // Tried before the sphere test below, which knows just one margin for the whole tool
        // length, while the profile can be narrow near the tip.
        if (pruning && query != nullptr && prunedByProfile(n, *query)) {
            if (counters != nullptr)
                ++counters->prunedNodes;
            return true;
        }
        // Parameter of the point on the tool's axis segment nearest to the node's centre. A vector
        // of almost no length would make the division unstable, so the origin stands in.
        const float s =
            vectorLengthSquared > 1e-16f
                ? std::clamp(glm::dot(n.centre - origin, vector) / vectorLengthSquared, 0.0f, 1.0f)
                : 0.0f;
        // For an axis 10 long in x, a centre at (4, 6, 0), node radius 2 and margin 3, s is 0.4
        // and the gap 6. As 36 exceeds 25, the whole subtree is clear.
        const glm::vec3 gap = origin + s * vector - n.centre;
        if (glm::dot(gap, gap) > (n.radius + margin) * (n.radius + margin))
            return true;
        // A negative left child marks a node that holds edges itself, in the half-open range from
        // first to end. The first edge that is hit ends the search.
        if (n.left < 0) {
            for (std::uint64_t i = n.first; i < n.end; ++i)
                if (!leafTest(tree.leaves[std::size_t(i)]))
                    return false;
            return true;
        }
        if (!clearOfCollisionTree(tree, n.left, queryMin, queryMax, origin, vector,
                                  vectorLengthSquared, margin, query, counters, pruning, leafTest))
            return false;
        node = n.right;
    }
}

} // namespace

// Tests the stretch of an edge between parameters s0 and s1. An empty stretch hits nothing, which
// is how leafClear can pass both outer pieces without checking which of them exist.
bool SegmentPieceHits(const FourAxisContours::ContourAtom& edge,
                      const CollisionTraversalContext& context, float s0, float s1)
{
    if (s0 >= s1)
        return false;
    // A copy, so the edge in the tree stays whole for other atoms and directions. Its contact
    // point moves to the middle of the piece, to agree with the shortened ends.
    FourAxisContours::ContourAtom piece = edge;
    const glm::vec3 delta = edge.endPoint - edge.startPoint;
    piece.startPoint = edge.startPoint + s0 * delta;
    piece.endPoint = edge.startPoint + s1 * delta;
    piece.contactPoint = 0.5f * (piece.startPoint + piece.endPoint);
    // The box is taken from the piece, because the leaf's box would also cover the part that was
    // cut away.
    const glm::vec3 lo = glm::min(piece.startPoint, piece.endPoint);
    const glm::vec3 hi = glm::max(piece.startPoint, piece.endPoint);
    if (context.query != nullptr)
        return ProfileHitsSegment(piece, *context.query, lo, hi);
    return ProbeHitsSegment(piece, context.pose, *context.planner,
                            context.planner->Parameters().reach_length_mm);
}

// Builds the two boxes that ToolProfileHitsSegment takes, for callers that have an edge but no
// boxes at hand. The tool's box spans length along its direction and is grown by the probe margin
// on every side.
bool ProbeHitsSegment(const FourAxisContours::ContourAtom& edge,
                      const FourAxisContours::MdsPose& pose, const FinishPlanner& planner,
                      float length)
{
    const float k = probeMargin(planner.Parameters());
    const glm::vec3 top = pose.toolPoint + length * pose.toolDirection;
    const glm::vec3 probeMin = glm::min(pose.toolPoint, top) - k;
    const glm::vec3 probeMax = glm::max(pose.toolPoint, top) + k;
    return ToolProfileHitsSegment(edge, pose, planner, glm::min(edge.startPoint, edge.endPoint),
                                  glm::max(edge.startPoint, edge.endPoint), probeMin, probeMax,
                                  length);
}

// The node index is used unchecked, so callers must rule out a negative root first. The
// vectorLengthSquared argument has to match vector, or the nearest axis point comes out wrong and
// nodes are discarded wrongly.
bool ToolClearOfCollisionTree(const FourAxisContours::AtomTree& tree, std::int32_t node,
                              const glm::vec3& queryMin, const glm::vec3& queryMax,
                              const glm::vec3& origin, const glm::vec3& vector,
                              float vectorLengthSquared, float margin,
                              const CollisionTraversalContext& context, const ProfileQuery* query,
                              CollisionTreeCounters* counters, bool pruning)
{
    return clearOfCollisionTree(
        tree, node, queryMin, queryMax, origin, vector, vectorLengthSquared, margin, query,
        counters, pruning, [&](const FourAxisContours::AtomTreeLeaf& leaf) {
            return leafClear(leaf, queryMin, queryMax, context, query, counters);
        });
}

// Takes the same arguments and needs the same checks as ToolClearOfCollisionTree, but tests the
// one sampled pose in the context and excuses edges near either end of the move.
bool SweepPoseClearOfCollisionTree(const FourAxisContours::AtomTree& tree, std::int32_t node,
                                   const glm::vec3& queryMin, const glm::vec3& queryMax,
                                   const glm::vec3& origin, const glm::vec3& vector,
                                   float vectorLengthSquared, float margin,
                                   const SweepTraversalContext& context, const ProfileQuery* query,
                                   CollisionTreeCounters* counters, bool pruning)
{
    return clearOfCollisionTree(
        tree, node, queryMin, queryMax, origin, vector, vectorLengthSquared, margin, query,
        counters, pruning, [&](const FourAxisContours::AtomTreeLeaf& leaf) {
            if (collisionBoxesDisjoint(leaf.boxMin, leaf.boxMax, queryMin, queryMax))
                return true;
            if (counters != nullptr)
                ++counters->exactTests;
            const FourAxisContours::ContourAtom& edge = *leaf.atom;
            const glm::vec3 a = context.first.contactPoint, b = context.last.contactPoint;
            // The height is taken from the start contact alone, which fits a move whose two ends
            // lie in one slice.
            const bool sameSlice = std::fabs(edge.contactPoint.z - a.z) <= context.sliceTolerance;
            const auto near = [&](const glm::vec3& c) {
                return ToolCollision::ClosestPointsBetweenSegments(
                           c, c, edge.startPoint, edge.endPoint) <= context.exclusionRadiusSquared;
            };
            // Near either end is enough, since the cutter touches the contour at both. The sampled
            // pose's own contact point plays no part here.
            if (sameSlice && (near(a) || near(b)))
                return true;
            if (query != nullptr)
                return !ProfileHitsSegment(edge, *query, leaf.boxMin, leaf.boxMax);
            // Uses the full tool length, as TransitionClear does for its box and axis, where the
            // atom query uses the reach length.
            return !ToolProfileHitsSegment(edge, context.sample, *context.planner, leaf.boxMin,
                                           leaf.boxMax, queryMin, queryMax,
                                           context.planner->Parameters().tool_length_mm);
        });
}

void ComputeCollisionAccessibility(FourAxisContours::LayerAtoms& layer,
                                   const FourAxisContours::AtomTree& tree,
                                   const FinishPlanner& planner,
                                   const std::optional<TaperedCollisionProfile>& profile,
                                   CollisionTreeCounters* counters)
{
    const PlannerParameters& p = planner.Parameters();
    const FourAxisContours::DirectionTable& table =
        FourAxisContours::FinishDirectionTable(p.reach_length_mm);
    const bool tapered = p.collision_tool.kind == 2 || p.collision_tool.kind == 3;
    // Tools that are not tapered get a larger floor, so the edges next to the atom count as near
    // even with a small tip. With tip radius 0.2 and spacing 0.4 the sphere is 0.6 instead of
    // 0.22.
    const float exclusion = tapered
                                ? std::max(1.1f * p.tool_tip_radius_mm, 0.01f)
                                : std::max(1.1f * p.tool_tip_radius_mm, 1.5f * p.atomic_spacing_mm);
    const float margin = probeMargin(p);
    const float shift = p.cutting_tool.kind == 2 && p.cutting_tool.variant == 1
                            ? float(p.cutting_tool.tipDiameter / 2.0)
                            : 0.0f;
    // Fast mode leaves the mesh out, so its arcs rest on the contour edges alone.
    const bool meshTest = p.collision_mesh != nullptr && !p.fast_mode;

    for (std::vector<FourAxisContours::ContourAtom>& atoms : layer.contours) {
        for (FourAxisContours::ContourAtom& atom : atoms) {
            // Starts all false, so a direction skipped by the test on the normal stays blocked.
            DirectionFlags flags{};
            for (int k = 0; k < FourAxisContours::kToolDirectionCount; ++k) {
                const FourAxisContours::ToolDirection& d = table[std::size_t(k)];
                // A direction square to the normal or pointing against it would lay the tool along
                // or into the surface, so it is dropped before any costly test.
                if (glm::dot(atom.normal, d.direction) <= 1e-4f)
                    continue;
                glm::vec3 point = atom.toolPoint;
                // Keeps the ball centre fixed while the tool tilts: point + shift * direction
                // equals toolPoint + shift * normal, with both vectors at unit length. Without it,
                // tilting about the tool point would move the ball off its contact.
                if (shift != 0.0f)
                    point += shift * (glm::normalize(atom.normal) - glm::normalize(d.direction));
                CollisionTraversalContext context;
                context.atom = &atom;
                context.planner = &planner;
                context.exclusionRadiusSquared = exclusion * exclusion;
                context.profile = profile ? &*profile : nullptr;
                context.pose.layer = layer.layer;
                context.pose.contactPoint = atom.contactPoint;
                context.pose.toolPoint = point;
                context.pose.toolDirection = d.direction;
                context.pose.angle = d.angle;
                context.pose.unwrappedAngle = d.angle;
                // Covers the tool from its tip point to the end of its reach, grown by the margin.
                // An edge outside this box is never tested exactly, so the box must not be smaller
                // than the tool.
                context.boxMin = glm::min(point, point + d.reach) - margin;
                context.boxMax = glm::max(point, point + d.reach) + margin;
                // Declared inside the direction loop because the context points to it, and each
                // direction needs its own.
                std::optional<ProfileQuery> query;
                if (profile)
                    query = MakeProfileQuery(*profile, point, d.direction, margin);
                context.query = query ? &*query : nullptr;
                bool clear =
                    tree.root < 0 ||
                    ToolClearOfCollisionTree(tree, tree.root, context.boxMin, context.boxMax, point,
                                             d.reach, glm::dot(d.reach, d.reach), margin, context,
                                             context.query, counters, p.profile_pruning);
                // The mesh is asked last and just for directions that passed the tree, because its
                // answer cannot free a direction already blocked.
                if (clear && meshTest) {
                    ToolCollision::Pose pose;
                    pose.position = glm::dvec3(point);
                    pose.direction = glm::dvec3(d.direction);
                    clear = !p.collision_mesh->Collides(p.collision_tool, pose, 0.0, 1e-4);
                }
                flags[std::size_t(k)] = clear;
            }
            // Replaces whatever arcs the atom had, so the pass can be repeated on the same layer.
            atom.arcs = DirectionArcsFromFlags(flags);
        }
    }
}

} // namespace FourAxisContours
