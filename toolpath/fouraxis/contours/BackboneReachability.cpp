/*
 * Finds the directions from which the cutter reaches each backbone atom, with obstacles taken from
 * a separate set of contour edges. BackboneCollisionEdges first turns the safe and closed contours
 * into edge records. ComputeBackboneReachability builds a tree over those records, and for each
 * atom and direction fills in one reused probe that backboneCollides carries down the tree. The
 * resulting flags become the atom's arcs, replacing the earlier ones.
 */
#include "toolpath/fouraxis/contours/BackboneReachability.h"

#include "toolpath/fouraxis/collision/SegmentDistance.h"
#include "toolpath/fouraxis/contours/AtomClearance.h"
#include "toolpath/fouraxis/contours/AtomReachability.h"
#include "toolpath/fouraxis/contours/AtomTree.h"
#include "toolpath/fouraxis/contours/DirectionTable.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace FourAxisContours {

namespace {

// The comparisons are strict, so boxes that merely touch count as overlapping and go on to the
// finer tests.
bool backboneBoxesDisjoint(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin,
                           const glm::vec3& bMax)
{
    return aMin.x > bMax.x || bMin.x > aMax.x || aMin.y > bMax.y || bMin.y > aMax.y ||
           aMin.z > bMax.z || bMin.z > aMax.z;
}

// One probe serves a whole layer: margin and exclusionSquared are set once, the atom and its
// points per atom, and end, the box and the direction per table entry. All of them must agree
// before backboneCollides is called.
struct BackboneProbe
{
    const ContourAtom* atom = nullptr;
    glm::vec3 end{0.0f};
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
    MdsPose pose;
    float margin = 0.0f;
    float exclusionSquared = 0.0f;
};

// Edges near the atom count only with their parts outside the exclusion
// sphere about its contact point, against the bare probe; far edges get the
// cutter's profile test.
bool backboneCollides(const AtomTree& tree, std::int32_t k, const BackboneProbe& probe,
                      const MiddlePlanner& planner)
{
    const glm::vec3 o = probe.atom->toolPoint;
    const glm::vec3 d = probe.end - o;
    const float dd = glm::dot(d, d);
    const float marginSquared = probe.margin * probe.margin;
    // The left child is handled by recursion and the right one by looping, so stack depth grows
    // only with left turns.
    while (true) {
        const AtomTreeNode& node = tree.nodes[std::size_t(k)];
        if (backboneBoxesDisjoint(probe.boxMin, probe.boxMax, node.boxMin, node.boxMax))
            return false;
        // Finds the point of the probe nearest the node's centre, held to the probe's two ends. A
        // probe of almost no length uses its start, which avoids dividing by zero.
        const float t =
            dd > 1e-16f ? std::clamp(glm::dot(node.centre - o, d) / dd, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 gap = o + t * d - node.centre;
        const float reach = node.radius + probe.margin;
        // If the centre is further from the probe than the sphere radius plus the margin, nothing
        // below this node can come within the margin.
        if (glm::dot(gap, gap) > reach * reach)
            return false;
        if (node.left >= 0) {
            if (backboneCollides(tree, node.left, probe, planner))
                return true;
            k = node.right;
            continue;
        }
        for (std::uint64_t i = node.first; i < node.end; ++i) {
            const AtomTreeLeaf& leaf = tree.leaves[std::size_t(i)];
            if (backboneBoxesDisjoint(probe.boxMin, probe.boxMax, leaf.boxMin, leaf.boxMax))
                continue;
            const ContourAtom& e = *leaf.atom;
            const glm::vec3 c = probe.atom->contactPoint;
            // Passing the contact point as both ends of a segment gives the squared distance from
            // that point to the edge.
            if (ToolCollision::ClosestPointsBetweenSegments(c, c, e.startPoint, e.endPoint) <=
                probe.exclusionSquared) {
                const glm::vec3 along = e.endPoint - e.startPoint;
                const float a = glm::dot(along, along);
                // An edge this short inside the sphere has no outside part worth testing, and
                // going on would divide by a value near zero.
                if (a <= 1e-12f)
                    continue;
                const glm::vec3 rel = e.startPoint - c;
                const float b = 2.0f * glm::dot(along, rel);
                const float cc = glm::dot(rel, rel) - probe.exclusionSquared;
                // Solves for where the edge's line crosses the exclusion sphere. An edge from x =
                // -3 to 5 through the centre of a sphere of radius 2 gives a = 64, b = -48, cc = 5
                // and root 32, so it crosses at 0.125 and 0.625. The floor at 0 guards the square
                // root against rounding when the line just grazes the sphere.
                const float root = std::sqrt(std::max(b * b - 4.0f * a * cc, 0.0f));
                const float sLo = (-b - root) / (2.0f * a), sHi = (-b + root) / (2.0f * a);
                const float u = sLo < 0.0f ? 0.0f : std::min(sLo, 1.0f);
                const float v = sHi < 0.0f ? 0.0f : std::min(sHi, 1.0f);
                // u is 0 when the edge starts inside the sphere, and then there is no leading
                // part. In the example above, the stretch from x = -3 to -2 is tested here and the
                // one from 2 to 5 below.
                if (u > 0.0f &&
                    ToolCollision::ClosestPointsBetweenSegments(
                        o, probe.end, e.startPoint, e.startPoint + u * along) < marginSquared)
                    return true;
                if (v < 1.0f &&
                    ToolCollision::ClosestPointsBetweenSegments(
                        o, probe.end, e.startPoint + v * along, e.endPoint) < marginSquared)
                    return true;
            } else if (ToolProfileHitsSegment(e, probe.pose, planner, leaf.boxMin, leaf.boxMax,
                                              probe.boxMin, probe.boxMax,
                                              planner.Parameters().reach_length_mm)) {
                return true;
            }
        }
        return false;
    }
}

} // namespace

LayerAtoms BackboneCollisionEdges(std::int32_t layer, const LayerContourMap::mapped_type& safe,
                                  const LayerContourMap::mapped_type& closed)
{
    LayerAtoms edges;
    edges.layer = layer;
    const auto addContour = [&edges](const std::vector<glm::vec3>& contour) {
        std::vector<glm::vec3> kept;
        for (const glm::vec3& p : contour) {
            if (!kept.empty()) {
                const glm::vec3 d = p - kept.back();
                // Drops points within 1e-6 of the last one kept. Measuring from the kept point
                // lets a chain of tiny steps still produce a point once it has moved far enough.
                // The negated test also drops a later point whose coordinates are not numbers.
                if (!(glm::dot(d, d) > 1e-12f))
                    continue;
            }
            kept.push_back(p);
        }
        if (kept.size() <= 1)
            return;
        const glm::vec3 closing = kept.back() - kept.front();
        // The modulo below already closes the loop, so a repeated first point would add an edge of
        // no length. A square given as five points becomes four points and four edges.
        if (glm::dot(closing, closing) <= 1e-12f)
            kept.pop_back();
        // Two points would yield the same edge twice, there and back, and enclose nothing.
        if (kept.size() < 3)
            return;
        std::vector<ContourAtom> records;
        records.reserve(kept.size());
        for (std::size_t j = 0; j < kept.size(); ++j) {
            ContourAtom edge;
            edge.startPoint = kept[j];
            edge.endPoint = kept[(j + 1) % kept.size()];
            // Edges serve as obstacles through their end points; the midpoint fills both the
            // contact and tool points.
            edge.contactPoint = (edge.startPoint + edge.endPoint) / 2.0f;
            edge.toolPoint = edge.contactPoint;
            records.push_back(edge);
        }
        edges.height = records.front().contactPoint.z;
        edges.contours.push_back(std::move(records));
    };
    for (const auto& contour : safe)
        addContour(contour);
    for (const auto& contour : closed)
        addContour(contour);
    return edges;
}

void ComputeBackboneReachability(LayerAtoms& layer, const LayerAtoms& collision,
                                 const MiddlePlanner& planner)
{
    AtomTree tree;
    // Only the collision edges are obstacles, not the atoms being tested. If there are none, the
    // root stays -1 and every direction facing away from the surface is reachable.
    BuildAtomTree(tree, collision);
    const PlannerParameters& p = planner.Parameters();
    const DirectionTable& table = MiddleDirectionTable(p.reach_length_mm);
    BackboneProbe probe;
    probe.margin = std::max(
        std::max(p.tool_tip_radius_mm, p.tool_shank_radius_mm) - p.collision_allowance_mm, 0.0f);
    // With tip radius 1 and spacing 0.5 the sphere's radius is 1.1. It spares the material right
    // at the contact point, which the cutter has to come close to, from counting as a collision.
    const float exclusion = std::max(1.1f * p.tool_tip_radius_mm, 1.5f * p.atomic_spacing_mm);
    probe.exclusionSquared = exclusion * exclusion;
    probe.pose.layer = layer.layer;
    for (auto& contour : layer.contours)
        for (ContourAtom& atom : contour) {
            DirectionFlags flags{};
            probe.atom = &atom;
            probe.pose.contactPoint = atom.contactPoint;
            probe.pose.toolPoint = atom.toolPoint;
            for (int k = 0; k < kToolDirectionCount; ++k) {
                const ToolDirection& d = table[std::size_t(k)];
                if (glm::dot(d.direction, atom.normal) <= 1e-4f)
                    continue;
                // end comes first because both box corners are derived from it; the margin then
                // widens the box to hold the full thickness of the probe.
                probe.end = atom.toolPoint + d.reach;
                probe.boxMin = glm::min(atom.toolPoint, probe.end) - probe.margin;
                probe.boxMax = glm::max(atom.toolPoint, probe.end) + probe.margin;
                probe.pose.toolDirection = d.direction;
                probe.pose.angle = d.angle;
                probe.pose.unwrappedAngle = d.angle;
                flags[std::size_t(k)] =
                    tree.root < 0 || !backboneCollides(tree, tree.root, probe, planner);
            }
            atom.arcs = DirectionArcsFromFlags(flags);
        }
}

} // namespace FourAxisContours
