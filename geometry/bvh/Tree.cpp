#include "geometry/bvh/Tree.h"

#include "geometry/BinnedSahBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bvh {

namespace {

// Boxes and centres as the triangle BVH's builder reads them.
struct TrianglePrims
{
    const std::vector<Triangle<float>>& triangles;
    glm::vec3 lower(uint32_t i) const { return triangles[i].lower(); }
    glm::vec3 upper(uint32_t i) const { return triangles[i].upper(); }
    glm::vec3 centroid(uint32_t i) const { return triangles[i].center(); }
};

// Ray against a node box over [tmin, tmax]; the far distance is widened by
// 2 gamma(3) so that rounding never loses a box that the ray touches
// (Ize's robust slab test). A zero direction component keeps the slab when
// the origin lies in it, boundaries included. On a hit, enter is where the
// ray enters the box: the box is still hit under any smaller tmax exactly
// when enter <= tmax, so a box waiting on the stack needs no second test.
// Inlined into both walks: a call per node cost the top-down map about a
// third of its time.
__attribute__((always_inline)) inline bool boxEntry(const BVHImp::BVHNode& node,
                                                    const Ray<float>& ray, const glm::vec3& inverse,
                                                    float tmax, float& enter)
{
    constexpr float kWiden = 1.0f + 2.0f * (3.0f * std::numeric_limits<float>::epsilon());
    const float lo[3] = {node.minx, node.miny, node.minz};
    const float hi[3] = {node.maxx, node.maxy, node.maxz};
    enter = ray.tmin;
    float leave = tmax;
    for (int a = 0; a < 3; ++a) {
        if (ray.direction[a] == 0.0f) {
            if (ray.origin[a] < lo[a] || ray.origin[a] > hi[a])
                return false;
            continue;
        }
        float t0 = (lo[a] - ray.origin[a]) * inverse[a];
        float t1 = (hi[a] - ray.origin[a]) * inverse[a];
        if (t0 > t1)
            std::swap(t0, t1);
        t1 *= kWiden;
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (!(enter <= leave))
            return false;
    }
    return true;
}

// How far beyond the nearest hit so far boxes are still opened. A box's
// entry distance is rounded in float and may land just past a triangle
// inside it that lies at exactly that distance; widened as the far side is,
// such a box is opened and an equally near triangle of smaller index is
// never lost, whatever order the walk takes.
inline float boxReach(float limit)
{
    return limit + std::fabs(limit) * (2.0f * (3.0f * std::numeric_limits<float>::epsilon()));
}

__attribute__((always_inline)) inline bool
hitsBox(const BVHImp::BVHNode& node, const Ray<float>& ray, const glm::vec3& inverse, float tmax)
{
    float enter;
    return boxEntry(node, ray, inverse, tmax, enter);
}

} // namespace

void BinnedSahBuilder<float>::build(Bvh<float>& tree, const std::vector<Triangle<float>>& triangles)
{
    const auto count = uint32_t(triangles.size());
    tree.nodes.clear();
    tree.primitive_indices.clear();
    tree.node_count = 0;
    if (count == 0)
        return;
    tree.nodes.assign(2 * std::size_t(count) + 2, BVHImp::BVHNode{});
    tree.primitive_indices.assign(count, 0);
    const TrianglePrims prims{triangles};
    BVHImp::BinnedSahBuilder<TrianglePrims> builder(prims, count, tree.nodes.data(),
                                                    tree.primitive_indices.data());
    tree.node_count = builder.Build();
    tree.nodes.resize(tree.node_count);
}

std::optional<float> intersectTriangle(const Triangle<float>& triangle, const Ray<float>& ray)
{
    const glm::vec3& d = ray.direction;
    // The axis of the largest direction component becomes z; x and y follow
    // cyclically and swap when that component is negative, so the winding of
    // the sheared triangle does not flip.
    int kz = 0;
    if (std::fabs(d.y) > std::fabs(d[kz]))
        kz = 1;
    if (std::fabs(d.z) > std::fabs(d[kz]))
        kz = 2;
    int kx = (kz + 1) % 3;
    int ky = (kx + 1) % 3;
    if (d[kz] < 0.0f)
        std::swap(kx, ky);
    if (d[kz] == 0.0f)
        return std::nullopt;
    const float sx = d[kx] / d[kz];
    const float sy = d[ky] / d[kz];
    const float sz = 1.0f / d[kz];

    // Each corner is sheared on its own, so a corner shared by two triangles
    // lands on the same point in both.
    const glm::vec3 a = triangle.p0 - ray.origin;
    const glm::vec3 b = triangle.p1() - ray.origin;
    const glm::vec3 c = triangle.p2() - ray.origin;
    const float ax = a[kx] - sx * a[kz];
    const float ay = a[ky] - sy * a[kz];
    const float bx = b[kx] - sx * b[kz];
    const float by = b[ky] - sy * b[kz];
    const float cx = c[kx] - sx * c[kz];
    const float cy = c[ky] - sy * c[kz];

    // Products of two floats are exact in double, so each edge function is
    // rounded once and an edge seen from either of its triangles gives the
    // same value with the opposite sign: no ray falls between them.
    const double u = double(cx) * double(by) - double(cy) * double(bx);
    const double v = double(ax) * double(cy) - double(ay) * double(cx);
    const double w = double(bx) * double(ay) - double(by) * double(ax);
    if ((u < 0.0 || v < 0.0 || w < 0.0) && (u > 0.0 || v > 0.0 || w > 0.0))
        return std::nullopt;
    const double det = u + v + w;
    if (det == 0.0)
        return std::nullopt; // seen edge-on
    const double az = double(sz) * double(a[kz]);
    const double bz = double(sz) * double(b[kz]);
    const double cz = double(sz) * double(c[kz]);
    const double t = (u * az + v * bz + w * cz) / det;
    const auto distance = float(t);
    if (!(distance >= ray.tmin && distance <= ray.tmax))
        return std::nullopt;
    return distance;
}

std::optional<Hit<float>> closestHit(const Bvh<float>& tree,
                                     const std::vector<Triangle<float>>& triangles,
                                     const Ray<float>& ray)
{
    if (tree.node_count == 0 || triangles.empty())
        return std::nullopt;
    const glm::vec3 inverse(1.0f / ray.direction.x, 1.0f / ray.direction.y, 1.0f / ray.direction.z);
    const BVHImp::BVHNode* nodes = tree.nodes.data();
    std::optional<Hit<float>> best;
    float limit = ray.tmax;
    float reach = boxReach(limit);
    if (!hitsBox(nodes[0], ray, inverse, reach))
        return best;
    // The children are tested at their parent and the nearer one is taken
    // first: a box is read once, and the farther child waits on the stack
    // with its entry distance, to be passed by once a hit lies before it.
    // The result does not depend on the order: the nearest hit wins and the
    // smallest index among equally near ones, and a box holding such a hit
    // is never passed by. The build caps the depth and a level pushes at
    // most one box, so the stack never overflows.
    struct Pending
    {
        uint32_t node;
        float enter;
    };
    Pending stack[2 * BVHImp::kMaxBuildDepth + 2];
    int top = 0;
    uint32_t current = 0;
    for (;;) {
        const BVHImp::BVHNode& node = nodes[current];
        if (!node.isLeaf()) {
            const uint32_t left = node.leftFirst;
            float enterLeft = 0.0f, enterRight = 0.0f;
            const bool hitLeft = boxEntry(nodes[left], ray, inverse, reach, enterLeft);
            const bool hitRight = boxEntry(nodes[left + 1], ray, inverse, reach, enterRight);
            if (hitLeft && hitRight) {
                const bool rightFirst = enterRight < enterLeft;
                current = rightFirst ? left + 1 : left;
                stack[top++] =
                    Pending{rightFirst ? left : left + 1, rightFirst ? enterLeft : enterRight};
                continue;
            }
            if (hitLeft || hitRight) {
                current = hitLeft ? left : left + 1;
                continue;
            }
        } else {
            for (uint32_t k = 0; k < node.triCount; ++k) {
                const uint32_t index = tree.primitive_indices[node.leftFirst + k];
                if (index >= triangles.size())
                    continue;
                Ray<float> bounded = ray;
                bounded.tmax = limit;
                const std::optional<float> t = intersectTriangle(triangles[index], bounded);
                if (!t)
                    continue;
                if (!best || *t < best->distance ||
                    (*t == best->distance && index < best->primitive)) {
                    best = Hit<float>{index, *t};
                    limit = *t;
                    reach = boxReach(limit);
                }
            }
        }
        do {
            if (top == 0)
                return best;
            --top;
        } while (!(stack[top].enter <= reach));
        current = stack[top].node;
    }
}

bool anyHit(const Bvh<float>& tree, const std::vector<Triangle<float>>& triangles,
            const Ray<float>& ray)
{
    // Every box closestHit opens before its first hit is opened here (the
    // same reach beyond tmax) until a triangle is met, so it answers
    // exactly when closestHit finds a hit.
    if (tree.node_count == 0 || triangles.empty())
        return false;
    const glm::vec3 inverse(1.0f / ray.direction.x, 1.0f / ray.direction.y, 1.0f / ray.direction.z);
    const float reach = boxReach(ray.tmax);
    uint32_t stack[2 * BVHImp::kMaxBuildDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const BVHImp::BVHNode& node = tree.nodes[stack[--top]];
        if (!hitsBox(node, ray, inverse, reach))
            continue;
        if (node.isLeaf()) {
            for (uint32_t k = 0; k < node.triCount; ++k) {
                const uint32_t index = tree.primitive_indices[node.leftFirst + k];
                if (index < triangles.size() && intersectTriangle(triangles[index], ray))
                    return true;
            }
            continue;
        }
        stack[top++] = node.leftFirst + 1;
        stack[top++] = node.leftFirst;
    }
    return false;
}

} // namespace bvh
