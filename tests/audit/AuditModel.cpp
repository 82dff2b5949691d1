#include "tests/audit/AuditModel.h"

#include "geometry/BvhTypes.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace audit {

namespace {

// The nearest point of triangle abc to p (Ericson, Real-Time Collision
// Detection, 5.1.5).
glm::dvec3 nearestOnTriangle(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b,
                             const glm::dvec3& c)
{
    const glm::dvec3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0)
        return a;
    const glm::dvec3 bp = p - b;
    const double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return a + ab * (d1 / (d1 - d3));
    const glm::dvec3 cp = p - c;
    const double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denominator = 1.0 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

double boxDistanceSquared(const BVHImp::BVHNode& node, const glm::dvec3& p)
{
    const double dx = std::max({node.minx - p.x, 0.0, p.x - node.maxx});
    const double dy = std::max({node.miny - p.y, 0.0, p.y - node.maxy});
    const double dz = std::max({node.minz - p.z, 0.0, p.z - node.maxz});
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

ModelSolid::ModelSolid(const std::vector<glm::vec3>& triangles) : triangles_(triangles)
{
    triangles_.resize(triangles_.size() / 3 * 3);
    if (triangles_.empty())
        return;
    low_ = high_ = glm::dvec3(triangles_.front());
    for (const glm::vec3& v : triangles_) {
        low_ = glm::min(low_, glm::dvec3(v));
        high_ = glm::max(high_, glm::dvec3(v));
    }
    tree_ = std::make_unique<BVHImp::BVH>(triangles_);
    tree_->Build();
}

double ModelSolid::distance(const glm::dvec3& p) const
{
    if (!tree_ || tree_->nodesUsed() == 0)
        return std::numeric_limits<double>::infinity();
    const BVHImp::BVHNode* nodes = tree_->nodes();
    const BVHImp::Tri* tris = tree_->triangles();
    const uint32_t* index = tree_->triangleIndices();
    double best = std::numeric_limits<double>::infinity();
    uint32_t stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const BVHImp::BVHNode& node = nodes[stack[--top]];
        if (boxDistanceSquared(node, p) >= best)
            continue;
        if (node.isLeaf()) {
            for (uint32_t i = 0; i < node.triCount; ++i) {
                const BVHImp::Tri& t = tris[index[node.leftFirst + i]];
                const glm::dvec3 q =
                    nearestOnTriangle(p, glm::dvec3(t.v0), glm::dvec3(t.v1), glm::dvec3(t.v2));
                const glm::dvec3 d = q - p;
                best = std::min(best, glm::dot(d, d));
            }
            continue;
        }
        // The nearer child last, so it is walked first.
        const uint32_t left = node.leftFirst, right = node.leftFirst + 1;
        const double dl = boxDistanceSquared(nodes[left], p);
        const double dr = boxDistanceSquared(nodes[right], p);
        if (top + 2 > 128)
            continue;
        if (dl < dr) {
            stack[top++] = right;
            stack[top++] = left;
        } else {
            stack[top++] = left;
            stack[top++] = right;
        }
    }
    return std::sqrt(best);
}

bool ModelSolid::inside(const glm::dvec3& p) const
{
    if (!tree_ || p.x < low_.x || p.y < low_.y || p.z < low_.z || p.x > high_.x || p.y > high_.y ||
        p.z > high_.z)
        return false;
    // Crossings along oblique rays: an odd count is inside. The slants keep
    // the rays off the edges of axis-aligned faces; three rays vote, so a
    // ray that slips through the seam between two triangles of a mesh (a
    // gear's many walls) cannot turn a point outside into one inside.
    static const glm::vec3 directions[3] = {glm::normalize(glm::vec3(0.0137f, 0.0291f, 1.0f)),
                                            glm::normalize(glm::vec3(-0.0233f, 0.0119f, -1.0f)),
                                            glm::normalize(glm::vec3(0.0311f, -0.0173f, 1.0f))};
    constexpr uint32_t kNoTriangle = std::numeric_limits<uint32_t>::max();
    int votes = 0;
    for (const glm::vec3& direction : directions) {
        // Each query starts a little past the last hit, placed from p in
        // double precision. Where the ray runs almost along a triangle
        // (a rotary part's groove wall where its side turns towards the
        // ray), that start rounds back in front of the triangle and the
        // ray meets it again; a line crosses a triangle's plane once, so
        // the same triangle met again is the same crossing.
        double travelled = 0.0;
        uint32_t last = kNoTriangle;
        int crossings = 0;
        for (int guard = 0; guard < 256; ++guard) {
            BVHImp::Ray ray;
            ray.O = glm::vec3(p + glm::dvec3(direction) * travelled);
            ray.D = direction;
            ray.rD = glm::vec3(1.0f) / direction;
            if (!tree_->Intersect(ray) || ray.hit.t >= BVHImp::kNoHit)
                break;
            if (ray.hit.instPrim != last)
                ++crossings;
            last = ray.hit.instPrim;
            travelled += double(ray.hit.t) + 1e-4;
        }
        votes += crossings % 2;
    }
    return votes >= 2;
}

double ModelSolid::depth(const glm::dvec3& p) const
{
    if (!inside(p))
        return 0.0;
    return distance(p);
}

} // namespace audit
