// Exact ball drop onto triangles: for each triangle the highest centre
// among its face's tangent point (where it lies inside the triangle),
// its edges' tangent points and its corners; over the tree the highest
// of those, walking only the nodes within the ball's reach.
#include "toolpath/heightmap/engine/BallContact.h"

#include "geometry/Bvh.h"
#include "geometry/BvhTypes.h"
#include "geometry/QueryMemo.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace fbvh {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

// The ball's centre height resting on the point v, or none beyond reach.
double onCorner(const glm::dvec3& v, const glm::dvec2& c, double r)
{
    const glm::dvec2 d = glm::dvec2(v) - c;
    const double q2 = glm::dot(d, d);
    return q2 <= r * r ? v.z + std::sqrt(r * r - q2) : kNone;
}

// Resting on the edge a-b between its ends: the ball meets the edge's
// upright plane in a circle, and the circle rests on the edge's line.
double onEdge(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec2& c, double r)
{
    const glm::dvec2 u = glm::dvec2(b) - glm::dvec2(a);
    const double length = glm::length(u);
    if (length < 1e-12)
        return kNone; // an upright edge: its top corner rules
    const glm::dvec2 along = u / length;
    const glm::dvec2 w = c - glm::dvec2(a);
    const double s0 = glm::dot(w, along);
    const glm::dvec2 off = w - s0 * along;
    const double d2 = glm::dot(off, off);
    if (d2 >= r * r)
        return kNone;
    const double circle = std::sqrt(r * r - d2);
    const double m = (b.z - a.z) / length;
    const double root = std::sqrt(1.0 + m * m);
    const double s = s0 + circle * m / root;
    if (s < 0.0 || s > length)
        return kNone;
    return a.z + m * s0 + circle * root;
}

// Resting on the face's plane at its tangent point, where that lies in
// the triangle seen from above.
double onFace(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& t, const glm::dvec2& c,
              double r)
{
    glm::dvec3 n = glm::cross(b - a, t - a);
    const double size = glm::length(n);
    if (size < 1e-18)
        return kNone;
    n /= size;
    if (n.z < 0.0)
        n = -n;
    if (n.z < 1e-9)
        return kNone; // upright: its edges and corners rule
    const glm::dvec2 p = c - r * glm::dvec2(n);
    // Inside the triangle's shadow: the same side of all three edges.
    const auto side = [&](const glm::dvec3& from, const glm::dvec3& to) {
        return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
    };
    const double s1 = side(a, b), s2 = side(b, t), s3 = side(t, a);
    const bool inside =
        (s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0);
    if (!inside)
        return kNone;
    const double z = a.z - (n.x * (p.x - a.x) + n.y * (p.y - a.y)) / n.z;
    return z + r * n.z;
}

double onTriangle(const BVHImp::Tri& tri, const glm::dvec2& c, double r)
{
    const glm::dvec3 a(tri.v0), b(tri.v1), t(tri.v2);
    return std::max({onCorner(a, c, r), onCorner(b, c, r), onCorner(t, c, r), onEdge(a, b, c, r),
                     onEdge(b, t, c, r), onEdge(t, a, c, r), onFace(a, b, t, c, r)});
}

} // namespace

double ballCentreHeight(const BVHImp::BVH& tree, const glm::dvec2& axis, double radius)
{
    double best = kNone;
    if (tree.triangleCount() == 0 || tree.nodesUsed() == 0)
        return best;
    const BVHImp::BVHNode* nodes = tree.nodes();
    const BVHImp::Tri* tris = tree.triangles();
    const uint32_t* order = tree.triangleIndices();
    std::vector<uint32_t> stack{0};
    stack.reserve(64);
    while (!stack.empty()) {
        const BVHImp::BVHNode& node = nodes[stack.back()];
        stack.pop_back();
        if (double(node.minx) > axis.x + radius || double(node.maxx) < axis.x - radius ||
            double(node.miny) > axis.y + radius || double(node.maxy) < axis.y - radius ||
            double(node.maxz) + radius <= best)
            continue;
        if (node.isLeaf()) {
            for (uint32_t k = 0; k < node.triCount; ++k)
                best = std::max(best, onTriangle(tris[order[node.leftFirst + k]], axis, radius));
        } else {
            stack.push_back(node.leftFirst);
            stack.push_back(node.leftFirst + 1);
        }
    }
    return best;
}

namespace {

// The centres of the last queries: a relief generated again with other
// depths asks the same points over the same model.
BVHImp::QueryMemo<double>& centresBefore()
{
    static BVHImp::QueryMemo<double> memo(2000000);
    return memo;
}

} // namespace

void forgetBallCentres()
{
    centresBefore().forget();
}

std::vector<double> ballCentreHeights(const BVHImp::BVH& tree, const std::vector<glm::vec3>& points,
                                      std::size_t count, double radius)
{
    std::vector<glm::vec2> at;
    at.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        at.emplace_back(points[k].x, points[k].y);
    std::vector<uint8_t> numbers;
    BVHImp::appendBytes(numbers, &radius, 1);
    const BVHImp::TreePrint print = BVHImp::treePrint(tree);
    std::vector<double> centres;
    if (centresBefore().recall(print, numbers, at, centres))
        return centres;
    centres.assign(count, kNone);
    const auto n = int64_t(count);
    // Each point writes its own height, so the split changes no result.
#pragma omp parallel for schedule(dynamic, 256) if (n > 256)
    for (int64_t k = 0; k < n; ++k)
        centres[std::size_t(k)] = ballCentreHeight(tree, glm::dvec2(at[std::size_t(k)]), radius);
    centresBefore().keep(print, std::move(numbers), std::move(at), centres);
    return centres;
}

void raiseToBallContact(const FBVH& e, const std::vector<glm::vec3>& points,
                        std::vector<float>& heights)
{
    if (!e.meshBvh || e.knifeProfile.kind != 2 || !e.knifeProfile.known())
        return;
    const double radius = e.knifeProfile.reach;
    const double lift = e.knifeProfile.lift;
    const std::size_t count = std::min(points.size(), heights.size());
    const std::vector<double> centres = ballCentreHeights(*e.meshBvh, points, count, radius);
    for (std::size_t k = 0; k < count; ++k) {
        if (centres[k] == kNone)
            continue;
        float& h = heights[k];
        h = std::max(h, float(centres[k] - radius + lift));
    }
}

} // namespace fbvh
