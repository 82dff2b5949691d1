/*
 * Finds the nearest pair of points between two closed polygons, choosing among equal candidates as
 * the exhaustive edge-pair walk does. Both entry points measure pairs through considerEdgePair, so
 * the same pair yields the same number in either. The quick one builds an EdgeTree over the second
 * polygon and queries it twice with the edges of the first: once to learn the smallest squared
 * distance, once to find the earliest pair that has it. Distances stay squared throughout, and
 * kNoGap stands for none found yet.
 */
#include "toolpath/fouraxis/contours/PolygonGap.h"

#include "geometry/MedianBoxTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace FourAxisContours {
namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PointD;

constexpr double kNoGap = std::numeric_limits<double>::max();

double gapSquared(const PointD& a, const PointD& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

PointD nearestOnEdge(const PointD& x, const PointD& p, const PointD& q)
{
    const double ex = q.x - p.x, ey = q.y - p.y;
    const double len2 = ex * ex + ey * ey;
    double t = 0.0;
    // An edge shorter than 1e-10 counts as the point p, which keeps the division away from zero.
    // Otherwise t is the projection clamped to the edge: for x (3, 4) and the edge (0, 0) to (10,
    // 0), t is 30 / 100 = 0.3 and the result is (3, 0).
    if (len2 > 1e-20)
        t = std::clamp(((x.x - p.x) * ex + (x.y - p.y) * ey) / len2, 0.0, 1.0);
    return {p.x + t * ex, p.y + t * ey};
}

// The four candidates of edge pair (i, j) in their fixed order; a candidate
// replaces the best only when strictly nearer.
void considerEdgePair(const PathD& a, const PathD& b, std::size_t i, std::size_t j,
                      ClosestPolygonPoints& best)
{
    const PointD& a0 = a[i];
    // The modulo supplies the closing edge from the last vertex back to the first, so the path
    // need not repeat its first point.
    const PointD& a1 = a[(i + 1) % a.size()];
    const PointD& b0 = b[j];
    const PointD& b1 = b[(j + 1) % b.size()];
    const auto consider = [&best](const PointD& onA, const PointD& onB) {
        const double d = gapSquared(onA, onB);
        if (d < best.squaredDistance) {
            best.squaredDistance = d;
            best.onA = onA;
            best.onB = onB;
        }
    };
    consider(a0, nearestOnEdge(a0, b0, b1));
    consider(a1, nearestOnEdge(a1, b0, b1));
    consider(nearestOnEdge(b0, a0, a1), b0);
    consider(nearestOnEdge(b1, a0, a1), b1);
}

struct EdgeBox
{
    double x0, y0, x1, y1;
};

EdgeBox edgeBox(const PathD& path, std::size_t i)
{
    const PointD& p = path[i];
    const PointD& q = path[(i + 1) % path.size()];
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

double boxGapSquared(const EdgeBox& a, const EdgeBox& b)
{
    // At most one of the two differences is positive, and overlap on an axis gives 0. With x
    // ranges 0..1 and 4..5 and overlapping y ranges the result is 3 * 3 = 9.
    const double dx = std::max({0.0, a.x0 - b.x1, b.x0 - a.x1});
    const double dy = std::max({0.0, a.y0 - b.y1, b.y0 - a.y1});
    return dx * dx + dy * dy;
}

// A median-split tree over the edges of one polygon, leaves of a few edges.
class EdgeTree
{
public:
    explicit EdgeTree(const PathD& path)
    {
        std::vector<geometry::MedianBoxD> boxes;
        boxes.reserve(path.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            const EdgeBox e = edgeBox(path, i);
            boxes.push_back({{e.x0, e.y0, 0.0}, {e.x1, e.y1, 0.0}});
        }
        const geometry::MedianBoxTreeD tree(std::move(boxes),
                                            {8, geometry::MedianSplitAxis::NodeBox, false});
        // The build tree lives only inside this constructor, so its edge order and nodes are
        // copied. A leaf's first..end is a half-open range into edges_, not a range of edge
        // numbers.
        edges_.assign(tree.order().begin(), tree.order().end());
        nodes_.reserve(tree.nodes().size());
        for (const geometry::MedianBoxTreeNodeD& node : tree.nodes())
            nodes_.push_back({{node.boxMin.x, node.boxMin.y, node.boxMax.x, node.boxMax.y},
                              std::size_t(node.first),
                              std::size_t(node.end),
                              node.left,
                              node.right});
    }

    // Calls visit(j) for every edge whose box may lie within bound² of box.
    template <typename Visit>
    void query(const EdgeBox& box, const double& bound, Visit&& visit) const
    {
        // The walk starts at node 0, so the polygon must have edges; the caller returns early for
        // empty ones. The bound is a reference on purpose: a visit that lowers the caller's best
        // distance prunes the nodes still on the stack.
        std::vector<std::int32_t> stack{0};
        while (!stack.empty()) {
            const Node& node = nodes_[std::size_t(stack.back())];
            stack.pop_back();
            if (!withinBound(boxGapSquared(box, node.box), bound))
                continue;
            if (node.left < 0) {
                for (std::size_t k = node.first; k < node.end; ++k)
                    visit(edges_[k]);
                continue;
            }
            stack.push_back(node.left);
            stack.push_back(node.right);
        }
    }

    // Rounding can put a computed candidate a few ulps below the box gap.
    static bool withinBound(double boxGap, double bound)
    {
        return bound == kNoGap || boxGap <= bound * (1.0 + 1e-9) + 1e-300;
    }

private:
    struct Node
    {
        EdgeBox box;
        std::size_t first = 0, end = 0;
        std::int32_t left = -1, right = -1;
    };

    std::vector<std::size_t> edges_;
    std::vector<Node> nodes_;
};

} // namespace

ClosestPolygonPoints ClosestPointsBetweenPolygonsByAllPairs(const PathD& a, const PathD& b)
{
    ClosestPolygonPoints best;
    best.squaredDistance = kNoGap;
    if (a.empty() || b.empty())
        return best;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            considerEdgePair(a, b, i, j, best);
    return best;
}

ClosestPolygonPoints ClosestPointsBetweenPolygons(const PathD& a, const PathD& b)
{
    ClosestPolygonPoints best;
    best.squaredDistance = kNoGap;
    if (a.empty() || b.empty())
        return best;
    const EdgeTree tree(b);
    // First the smallest distance, in any order of pairs...
    for (std::size_t i = 0; i < a.size(); ++i)
        tree.query(edgeBox(a, i), best.squaredDistance,
                   [&](std::size_t j) { considerEdgePair(a, b, i, j, best); });
    const double nearest = best.squaredDistance;
    if (nearest == kNoGap)
        return ClosestPolygonPoints{kNoGap, {0.0, 0.0}, {0.0, 0.0}};
    // ...then the first pair in walking order that reaches it, as the
    // exhaustive walk keeps the first of equal candidates.
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < a.size(); ++i) {
        near.clear();
        // The bound is now fixed at the final distance, so only edges that could reach it are
        // listed. They arrive in tree order and must be sorted to restore the walking order of j.
        tree.query(edgeBox(a, i), nearest, [&](std::size_t j) { near.push_back(j); });
        std::sort(near.begin(), near.end());
        for (const std::size_t j : near) {
            ClosestPolygonPoints pair;
            pair.squaredDistance = kNoGap;
            // The pair is measured afresh from kNoGap with the same inputs as in the first pass,
            // which is why the exact comparison with nearest can succeed.
            considerEdgePair(a, b, i, j, pair);
            if (pair.squaredDistance == nearest)
                return pair;
        }
    }
    return best;
}

} // namespace FourAxisContours
