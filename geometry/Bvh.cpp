#include "geometry/Bvh.h"

#include "geometry/BinnedSahBuilder.h"
#include "geometry/BvhIntersect.h"
#include "geometry/BvhPacketWalk.h"
#include "geometry/BvhWalk.h"
#include "geometry/ElapseTime.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <new>
#include <omp.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace BVHImp {

namespace {

// Rays a task of the parallel array query walks: enough to keep the lanes
// of its batch walk full, few enough to balance the threads.
constexpr size_t kRaysPerTask = 4096;

// Trees whose nodes take more room than this no longer stay in the caches.
constexpr size_t kBatchWalkNodeBytes = size_t(4) << 20;

// Whether rays [begin, end) move little from one to the next: their origins
// and directions (weighed by the tree's extent) step by less than a
// hundredth of the extent on average.
bool coherent(const std::vector<glm::ray>& rays, size_t begin, size_t end, float extent)
{
    if (end - begin < 2 || !(extent > 0.0f))
        return true;
    double steps = 0.0;
    for (size_t i = begin + 1; i < end; ++i)
        steps += double(glm::length(rays[i].origin - rays[i - 1].origin)) +
                 double(extent) * double(glm::length(rays[i].direction - rays[i - 1].direction));
    return steps < 0.01 * double(extent) * double(end - begin - 1);
}

// The triangle set as the builder sees it: box of the corners and centroid.
struct TriPrims
{
    const Tri* tri;

    glm::vec3 lower(uint32_t i) const
    {
        const Tri& t = tri[i];
        return glm::min(t.v0, glm::min(t.v1, t.v2));
    }
    glm::vec3 upper(uint32_t i) const
    {
        const Tri& t = tri[i];
        return glm::max(t.v0, glm::max(t.v1, t.v2));
    }
    glm::vec3 centroid(uint32_t i) const { return glm::vec3(tri[i].cx, tri[i].cy, tri[i].cz); }
};

Ray makeRay(const glm::vec3& origin, const glm::vec3& direction)
{
    Ray r;
    r.O = origin;
    r.D = direction;
    r.rD = glm::vec3(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
    return r;
}

} // namespace

BVH::BVH(const std::vector<glm::vec3>& vertices)
{
    Load(vertices, nullptr, vertices.size() / 3);
}

BVH::BVH(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices)
{
    Load(vertices, indices.data(), indices.size() / 3);
}

BVH::~BVH() = default;

void BVH::Load(const std::vector<glm::vec3>& vertices, const uint32_t* indices, size_t n)
{
    for (size_t i = 0; indices != nullptr && i < n * 3; ++i) {
        if (indices[i] >= vertices.size())
            throw std::invalid_argument("Triangle index " + std::to_string(indices[i]) +
                                        " is outside the " + std::to_string(vertices.size()) +
                                        " vertices.");
    }
    if (n > (UINT32_MAX - 2) / 2)
        throw std::invalid_argument("Too many triangles for one hierarchy.");
    triCount_ = uint32_t(n);

    bvhNode_ = allocateLarge<BVHNode>(2 * n + 2);
    // The builder writes every node it uses; an empty tree's two slots are
    // cleared here.
    if (n == 0)
        std::fill(bvhNode_.get(), bvhNode_.get() + 2, BVHNode{});
    triIdx_.assign(n, 0);
    tri_ = allocateLarge<Tri>(n, FirstUse::Whole);
    // The centroids as Build computes them, in the same pass.
    for (size_t i = 0; i < n; ++i) {
        Tri t{};
        t.v0 = vertices[indices != nullptr ? indices[3 * i] : 3 * i];
        t.v1 = vertices[indices != nullptr ? indices[3 * i + 1] : 3 * i + 1];
        t.v2 = vertices[indices != nullptr ? indices[3 * i + 2] : 3 * i + 2];
        const glm::vec3 c = (t.v0 + t.v1 + t.v2) * 0.3333f;
        t.cx = c.x, t.cy = c.y, t.cz = c.z;
        tri_[i] = t;
    }

    // As glm::AABB::extend over every vertex: once the first has set the
    // box it is never empty again, so the rest only take minima and maxima.
    bounds_ = glm::AABB();
    if (!vertices.empty()) {
        glm::vec3 lo = vertices[0], hi = vertices[0];
        for (const glm::vec3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_.min = lo;
        bounds_.max = hi;
    }
    bounds_.max = bounds_.getDiagonal();

    buildTree();
}

void BVH::Build()
{
    for (uint32_t i = 0; i < triCount_; ++i) {
        Tri& t = tri_[i];
        const glm::vec3 c = (t.v0 + t.v1 + t.v2) * 0.3333f;
        t.cx = c.x, t.cy = c.y, t.cz = c.z;
    }
    buildTree();
}

void BVH::buildTree()
{
    elapse_time("build start");
    const TriPrims prims{tri_.get()};
    BinnedSahBuilder<TriPrims> builder(prims, triCount_, bvhNode_.get(), triIdx_.data());
    nodesUsed_ = builder.Build();
    // The build's records are dead once the order is out; their pages,
    // mapped already, take the leaf-ordered corners.
    if (!leafTri_ && triCount_ > 0) {
        leafTri_ = builder.takeRecordRoom<LeafTri>();
        releaseUnusedTail(leafTri_.get(), size_t(triCount_) * sizeof(LeafTri),
                          size_t(triCount_) * BinnedSahBuilder<TriPrims>::recordBytes);
    }
    gatherLeafTriangles();
    elapse_time("build end");
}

void BVH::gatherLeafTriangles()
{
    if (!leafTri_)
        leafTri_ = allocateLarge<LeafTri>(triCount_);
    for (uint32_t k = 0; k < triCount_; ++k) {
        const Tri& t = tri_[triIdx_[k]];
        leafTri_[k] = LeafTri{t.v0, t.v1, t.v2, triIdx_[k]};
    }
}

void BVH::Refit()
{
    if (triCount_ == 0)
        return;
    const TriPrims prims{tri_.get()};
    BinnedSahBuilder<TriPrims> builder(prims, triCount_, bvhNode_.get(), triIdx_.data());
    for (int64_t i = int64_t(nodesUsed_) - 1; i >= 0; --i) {
        if (i == 1)
            continue;
        BVHNode& node = bvhNode_[size_t(i)];
        if (node.isLeaf()) {
            glm::vec3 cmin, cmax;
            builder.UpdateNodeBounds(uint32_t(i), cmin, cmax);
            continue;
        }
        BuildBox box = nodeBox(bvhNode_[node.leftFirst]);
        box.grow(nodeBox(bvhNode_[node.leftFirst + 1]));
        node.minx = box.lo.x, node.miny = box.lo.y, node.minz = box.lo.z;
        node.maxx = box.hi.x, node.maxy = box.hi.y, node.maxz = box.hi.z;
    }
    gatherLeafTriangles();
}

bool BVH::Intersect(Ray& ray) const
{
    if (triCount_ == 0)
        return false;
    walk::nearestHit(bvhNode_.get(), leafTri_.get(), ray);
    return ray.hit.t < kNoHit;
}

bool BVH::IntersectCPU(const glm::ray& ray, float* distance) const
{
    Ray r = makeRay(ray.origin, ray.direction);
    if (!Intersect(r))
        return false;
    if (distance != nullptr)
        *distance = r.hit.t;
    return true;
}

bool BVH::IntersectCPUYK(const glm::ray& ray, float* distance) const
{
    Ray r = makeRay(ray.origin, ray.direction);
    const bool hit = Intersect(r);
    *distance = hit ? r.hit.t : -1.0f;
    return hit;
}

void BVH::IntersectCPUArray(const std::vector<glm::ray>& rays, float* distances) const
{
    if (triCount_ == 0) {
        std::fill(distances, distances + rays.size(), -1.0f);
        return;
    }
    const auto rayAt = [&rays](size_t i) { return makeRay(rays[i].origin, rays[i].direction); };
    // Rays in order over a grid or a ring enter the boxes their neighbours
    // enter: four at a time they share each box test (the packet walk).
    // The batch walk pays off where rays wait for memory: a tree larger than
    // the caches, met by rays that go each their own way. Scattered rays
    // over a smaller tree walk one by one.
    const bool batchWalk = size_t(nodesUsed_) * sizeof(BVHNode) > kBatchWalkNodeBytes;
    const float extent = glm::length(bounds_.max);
    const auto chunks = int64_t((rays.size() + kRaysPerTask - 1) / kRaysPerTask);
    // Each ray writes its own distance, so the split changes no result.
#pragma omp parallel for schedule(dynamic, 1) if (chunks > 1 && !omp_in_parallel())
    for (int64_t c = 0; c < chunks; ++c) {
        const size_t begin = size_t(c) * kRaysPerTask;
        const size_t end = std::min(rays.size(), begin + kRaysPerTask);
        if (coherent(rays, begin, end, extent)) {
            walk::nearestDistancesInPackets(bvhNode_.get(), leafTri_.get(), rayAt, begin, end,
                                            distances);
            continue;
        }
        if (batchWalk) {
            walk::nearestDistances(bvhNode_.get(), leafTri_.get(), rayAt, begin, end, distances);
            continue;
        }
        for (size_t i = begin; i < end; ++i) {
            Ray r = rayAt(i);
            walk::nearestHit(bvhNode_.get(), leafTri_.get(), r);
            distances[i] = r.hit.t < kNoHit ? r.hit.t : -1.0f;
        }
    }
}

} // namespace BVHImp
