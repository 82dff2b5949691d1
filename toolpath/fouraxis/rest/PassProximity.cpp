/*
 * Finds how near two passes come by comparing their segments pair by pair, with box tests
 * discarding pairs too far apart to matter. BuildSegmentHierarchy must run first on a pass that is
 * to be searched as a tree; PassDistance then sends the segments of the first pass down the
 * second's tree, or along its plain list when it has no nodes. One PairSearch carries the smallest
 * squared distance through the whole search, and the square root is taken only at the end.
 */
#include "toolpath/fouraxis/rest/PassProximity.h"

#include "geometry/MedianBoxTree.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Path4d {

namespace {

struct PassBox
{
    glm::dvec3 Min, Max;
};

PassBox segmentBox(const RegionSegment& s)
{
    return {glm::min(s.Start, s.End), glm::max(s.Start, s.End)};
}

// Farther apart than the margin on x or y, or on z unless in plan.
bool boxesApart(const glm::dvec3& minA, const glm::dvec3& maxA, const glm::dvec3& minB,
                const glm::dvec3& maxB, double margin, bool planOnly)
{
    // In plan, z is left out, so a height difference between slices cannot reject a pair.
    const int axes = planOnly ? 2 : 3;
    for (int k = 0; k < axes; ++k)
        if (minB[k] > maxA[k] + margin || minA[k] > maxB[k] + margin)
            return true;
    return false;
}

// Squared distance of the closest points of two closed segments, with the
// parallel case and the clamping of both parameters.
double segmentsSquaredDistance(glm::dvec3 p0, glm::dvec3 p1, glm::dvec3 q0, glm::dvec3 q1)
{
    constexpr double kSmall = 1e-15;
    const glm::dvec3 u = p1 - p0, v = q1 - q0, w = p0 - q0;
    const double uu = glm::dot(u, u), uv = glm::dot(u, v), vv = glm::dot(v, v);
    const double uw = glm::dot(u, w), vw = glm::dot(v, w);
    // Equals uu * vv times the squared sine of the angle between the segments, so it nears 0 when
    // they are parallel; s is then fixed at 0 and t solved from it.
    const double d = uu * vv - uv * uv;
    double sN, sD = d, tN, tD = d;
    if (d < kSmall) {
        sN = 0.0;
        sD = 1.0;
        tN = vw;
        tD = vv;
    } else {
        sN = uv * vw - vv * uw;
        tN = uu * vw - uv * uw;
        if (sN < 0.0) {
            sN = 0.0;
            tN = vw;
            tD = vv;
        } else if (sN > sD) {
            sN = sD;
            tN = vw + uv;
            tD = vv;
        }
    }
    // Clamping t to an end moves the best s, so s is solved again for that end. With p from
    // (0,0,0) to (10,0,0) and q from (4,3,0) to (4,8,0), tN is -1500, so t becomes 0, s becomes 40
    // / 100 = 0.4 and the result is 9.
    if (tN < 0.0) {
        tN = 0.0;
        if (-uw < 0.0)
            sN = 0.0;
        else if (-uw > uu)
            sN = sD;
        else {
            sN = -uw;
            sD = uu;
        }
    } else if (tN > tD) {
        tN = tD;
        const double g = uv - uw;
        if (g < 0.0)
            sN = 0.0;
        else if (g > uu)
            sN = sD;
        else {
            sN = g;
            sD = uu;
        }
    }
    const double s = std::fabs(sN) < kSmall ? 0.0 : sN / sD;
    const double t = std::fabs(tN) < kSmall ? 0.0 : tN / tD;
    const glm::dvec3 between = w + s * u - t * v;
    return glm::dot(between, between);
}

// Best is a squared distance but CutOff a plain length, so the two cannot be compared directly.
struct PairSearch
{
    bool PlanOnly;
    double CutOff;
    double Best = std::numeric_limits<double>::infinity();

    void test(const RegionSegment& p, const RegionSegment& q)
    {
        const PassBox a = segmentBox(p), b = segmentBox(q);
        // A gap above CutOff on one axis already puts the pair farther apart than CutOff, so
        // skipping it never hides a distance within the cut-off.
        if (boxesApart(a.Min, a.Max, b.Min, b.Max, CutOff, PlanOnly))
            return;
        glm::dvec3 p0 = p.Start, p1 = p.End, q0 = q.Start, q1 = q.End;
        if (PlanOnly)
            p0.z = p1.z = q0.z = q1.z = 0.0;
        Best = std::min(Best, segmentsSquaredDistance(p0, p1, q0, q1));
    }

    void visit(const RegionPass& b, std::int32_t number, const RegionSegment& s, const PassBox& box)
    {
        // This is 1e-9 squared: the passes count as touching, and the rest of the tree is skipped.
        if (Best <= 1e-18)
            return;
        const PassBvhNode& node = b.Nodes[std::size_t(number)];
        if (boxesApart(node.BoundsMin, node.BoundsMax, box.Min, box.Max, CutOff, PlanOnly))
            return;
        if (node.Left < 0) {
            for (std::uint64_t k = node.First; k < node.End; ++k)
                test(s, b.Segments[b.SegmentOrder[k]]);
            return;
        }
        visit(b, node.Left, s, box);
        visit(b, node.Right, s, box);
    }
};

} // namespace

void BuildSegmentHierarchy(RegionPass& pass)
{
    // The splits run on the longer plan side: the tree is built over the
    // segments' plan boxes, and each node then bounds its segments in space.
    std::vector<geometry::MedianBoxD> planBoxes;
    planBoxes.reserve(pass.Segments.size());
    for (const RegionSegment& s : pass.Segments) {
        const PassBox box = segmentBox(s);
        planBoxes.push_back({{box.Min.x, box.Min.y, 0.0}, {box.Max.x, box.Max.y, 0.0}});
    }
    // Box i was made from segment i, so the tree's order can index pass.Segments directly.
    const geometry::MedianBoxTreeD tree(std::move(planBoxes),
                                        {8, geometry::MedianSplitAxis::NodeBox, true});
    pass.SegmentOrder = tree.order();
    pass.Nodes.clear();
    pass.Nodes.reserve(tree.nodes().size());
    for (const geometry::MedianBoxTreeNodeD& treeNode : tree.nodes()) {
        PassBvhNode node;
        // An inside-out box, which the first segment's bounds replace.
        node.BoundsMin = glm::dvec3(DBL_MAX);
        node.BoundsMax = glm::dvec3(-DBL_MAX);
        for (std::uint64_t k = treeNode.first; k < treeNode.end; ++k) {
            const PassBox box = segmentBox(pass.Segments[pass.SegmentOrder[k]]);
            node.BoundsMin = glm::min(node.BoundsMin, box.Min);
            node.BoundsMax = glm::max(node.BoundsMax, box.Max);
        }
        node.First = treeNode.first;
        node.End = treeNode.end;
        node.Left = treeNode.left;
        node.Right = treeNode.right;
        // Nodes keep the tree's own order, which keeps the copied Left and Right indices valid.
        pass.Nodes.push_back(node);
    }
}

double PassDistance(const RegionPass& a, const RegionPass& b, bool planOnly, double cutOff)
{
    // Reads the bounds of both whole passes, so they must be set before the call.
    if (boxesApart(a.BoundsMin, a.BoundsMax, b.BoundsMin, b.BoundsMax, cutOff, planOnly))
        return std::numeric_limits<double>::infinity();
    PairSearch search{planOnly, cutOff};
    for (const RegionSegment& s : a.Segments) {
        if (!b.Nodes.empty())
            search.visit(b, 0, s, segmentBox(s));
        else
            for (const RegionSegment& q : b.Segments)
                search.test(s, q);
        if (search.Best <= 1e-18)
            return 0.0;
    }
    return std::sqrt(search.Best);
}

} // namespace Path4d
