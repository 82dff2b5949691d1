#pragma once
// The plain forms of the hierarchy's build and nearest-hit walk, which the
// tests hold the fast ones to: a binned surface-area-heuristic build that
// rebins each node's primitives per axis through the index array, and a
// walk that tests one box and one triangle at a time with the generic
// watertight test.

#include "geometry/BinnedSahBuilder.h"
#include "geometry/BvhIntersect.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace geometry_test {

using BVHImp::BuildBox;
using BVHImp::BVHNode;
using BVHImp::kMaxBuildDepth;
using BVHImp::kNoHit;
using BVHImp::nodeBox;

// Prims provides lower(i), upper(i) and centroid(i) as glm::vec3.
template <class Prims> class ReferenceSahBuilder
{
public:
    static constexpr int kBins = 8;

    // nodes: room for 2n + 2 nodes; idx: room for n indices.
    ReferenceSahBuilder(const Prims& prims, uint32_t primCount, BVHNode* nodes, uint32_t* idx)
        : prims_(prims), count_(primCount), nodes_(nodes), idx_(idx)
    {
    }

    // Returns the number of node slots used (node 1 stays unused so that
    // siblings share a 64-byte line).
    uint32_t Build()
    {
        uint32_t nodesUsed = 2;
        std::fill(nodes_, nodes_ + 2 * std::size_t(count_), BVHNode{});
        for (uint32_t i = 0; i < count_; ++i)
            idx_[i] = i;
        if (count_ == 0)
            return nodesUsed;
        BVHNode& root = nodes_[0];
        root.leftFirst = 0;
        root.triCount = count_;
        glm::vec3 cmin, cmax;
        UpdateNodeBounds(0, cmin, cmax);
        Subdivide(0, 0, nodesUsed, cmin, cmax);
        return nodesUsed;
    }

    void UpdateNodeBounds(uint32_t nodeIdx, glm::vec3& cmin, glm::vec3& cmax)
    {
        BVHNode& node = nodes_[nodeIdx];
        BuildBox box;
        BuildBox cbox;
        for (uint32_t k = 0; k < node.triCount; ++k) {
            const uint32_t p = idx_[node.leftFirst + k];
            box.grow(prims_.lower(p), prims_.upper(p));
            const glm::vec3 c = prims_.centroid(p);
            cbox.grow(c, c);
        }
        node.minx = box.lo.x, node.miny = box.lo.y, node.minz = box.lo.z;
        node.maxx = box.hi.x, node.maxy = box.hi.y, node.maxz = box.hi.z;
        cmin = cbox.lo;
        cmax = cbox.hi;
    }

    // Returns the best cost, or 1e30 when no axis can be split.
    float FindBestSplitPlane(BVHNode& node, int& axis, int& splitPos, glm::vec3& cmin,
                             glm::vec3& cmax)
    {
        float best = kNoHit;
        for (int a = 0; a < 3; ++a) {
            if (cmin[a] == cmax[a])
                continue;
            struct Bin
            {
                BuildBox box;
                uint32_t count = 0;
            } bins[kBins];
            const float scale = float(kBins) / (cmax[a] - cmin[a]);
            for (uint32_t k = 0; k < node.triCount; ++k) {
                const uint32_t p = idx_[node.leftFirst + k];
                Bin& bin = bins[binOf(prims_.centroid(p)[a], cmin[a], scale)];
                bin.count++;
                bin.box.grow(prims_.lower(p), prims_.upper(p));
            }
            float leftCost[kBins - 1], rightCost[kBins - 1];
            BuildBox leftBox, rightBox;
            uint32_t leftCount = 0, rightCount = 0;
            for (int i = 0; i < kBins - 1; ++i) {
                leftCount += bins[i].count;
                if (bins[i].box.lo.x != kNoHit)
                    leftBox.grow(bins[i].box);
                leftCost[i] = float(leftCount) * leftBox.area();
                rightCount += bins[kBins - 1 - i].count;
                if (bins[kBins - 1 - i].box.lo.x != kNoHit)
                    rightBox.grow(bins[kBins - 1 - i].box);
                rightCost[kBins - 2 - i] = float(rightCount) * rightBox.area();
            }
            for (int i = 0; i < kBins - 1; ++i) {
                const float cost = leftCost[i] + rightCost[i];
                if (cost < best) {
                    best = cost;
                    axis = a;
                    splitPos = i + 1;
                }
            }
        }
        return best;
    }

    void Subdivide(uint32_t nodeIdx, uint32_t depth, uint32_t& nodePtr, glm::vec3& cmin,
                   glm::vec3& cmax)
    {
        if (depth >= kMaxBuildDepth)
            return;
        int axis = 0;
        int splitPos = 0;
        {
            BVHNode& node = nodes_[nodeIdx];
            const float splitCost = FindBestSplitPlane(node, axis, splitPos, cmin, cmax);
            const float noSplitCost = float(node.triCount) * nodeBox(node).area();
            // "!(a < b)" also keeps a leaf when a cost is not a number.
            if (splitCost >= kNoHit || !(splitCost < noSplitCost))
                return;
        }
        BVHNode& node = nodes_[nodeIdx];
        const float scale = float(kBins) / (cmax[axis] - cmin[axis]);
        int64_t i = node.leftFirst;
        int64_t j = i + node.triCount - 1;
        while (i <= j) {
            if (binOf(prims_.centroid(idx_[i])[axis], cmin[axis], scale) < splitPos)
                ++i;
            else
                std::swap(idx_[i], idx_[j--]);
        }
        const uint32_t leftCount = uint32_t(i - node.leftFirst);
        if (leftCount == 0 || leftCount == node.triCount)
            return;
        const uint32_t left = nodePtr;
        const uint32_t right = nodePtr + 1;
        nodePtr += 2;
        nodes_[left].leftFirst = node.leftFirst;
        nodes_[left].triCount = leftCount;
        nodes_[right].leftFirst = uint32_t(i);
        nodes_[right].triCount = node.triCount - leftCount;
        node.leftFirst = left;
        node.triCount = 0;
        UpdateNodeBounds(left, cmin, cmax);
        Subdivide(left, depth + 1, nodePtr, cmin, cmax);
        UpdateNodeBounds(right, cmin, cmax);
        Subdivide(right, depth + 1, nodePtr, cmin, cmax);
    }

private:
    // min(7, (int)((c - lo) * scale)), safe for values that are not numbers.
    static int binOf(float c, float lo, float scale)
    {
        const float f = (c - lo) * scale;
        if (f < float(kBins - 1))
            return f > 0.0f ? int(f) : 0;
        return kBins - 1;
    }

    const Prims& prims_;
    uint32_t count_;
    BVHNode* nodes_;
    uint32_t* idx_;
};

// The nearest hit with t in (0.0001, ray.hit.t) over a tree of the layout
// above: nearer child first, the farther one on the stack.
inline bool referenceIntersect(const BVHNode* nodes, const uint32_t* idx, const BVHImp::Tri* tris,
                               BVHImp::Ray& ray)
{
    const __m128 mask = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    auto lo = [&](const BVHNode* n) { return _mm_and_ps(_mm_load_ps(&n->minx), mask); };
    auto hi = [&](const BVHNode* n) { return _mm_and_ps(_mm_load_ps(&n->maxx), mask); };
    const BVHNode* node = &nodes[0];
    const BVHNode* stack[64];
    unsigned sp = 0;
    const BVHImp::WatertightRay frame = BVHImp::makeWatertightRay(ray.D);
    for (;;) {
        if (node->isLeaf()) {
            for (uint32_t k = 0; k < node->triCount; ++k) {
                const uint32_t i = idx[node->leftFirst + k];
                BVHImp::IntersectTri(ray, frame, tris[i], i);
            }
            if (sp == 0)
                break;
            node = stack[--sp];
            continue;
        }
        const BVHNode* child1 = &nodes[node->leftFirst];
        const BVHNode* child2 = child1 + 1;
        float d1 = BVHImp::IntersectAABB_SSE(ray, lo(child1), hi(child1));
        float d2 = BVHImp::IntersectAABB_SSE(ray, lo(child2), hi(child2));
        if (d1 > d2) {
            std::swap(d1, d2);
            std::swap(child1, child2);
        }
        if (d1 == kNoHit) {
            if (sp == 0)
                break;
            node = stack[--sp];
            continue;
        }
        node = child1;
        if (d2 != kNoHit)
            stack[sp++] = child2;
    }
    return ray.hit.t < kNoHit;
}

} // namespace geometry_test
