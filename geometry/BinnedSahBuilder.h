#pragma once
// Binned surface-area-heuristic builder over any primitive set that gives a
// box and a centroid per primitive. Shared by the triangle BVH and the
// two-level hierarchies.

#include "geometry/BvhTypes.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace BVHImp {

// Deeper nodes stay leaves, so the traversal stacks (32 entries in the
// kernels, 64 on the processor) can never overflow: a stack holds at most
// one entry per level above the current node.
constexpr uint32_t kMaxBuildDepth = 32;

struct BuildBox
{
    glm::vec3 lo{kNoHit};
    glm::vec3 hi{-kNoHit};

    void grow(const glm::vec3& a, const glm::vec3& b)
    {
        lo = glm::min(lo, a);
        hi = glm::max(hi, b);
    }
    void grow(const BuildBox& o) { grow(o.lo, o.hi); }
    // Half the surface area.
    float area() const
    {
        const glm::vec3 e = hi - lo;
        return e.x * e.y + e.y * e.z + e.z * e.x;
    }
};

inline BuildBox nodeBox(const BVHNode& n)
{
    return {glm::vec3(n.minx, n.miny, n.minz), glm::vec3(n.maxx, n.maxy, n.maxz)};
}

// Prims provides lower(i), upper(i) and centroid(i) as glm::vec3.
template <class Prims> class BinnedSahBuilder
{
public:
    static constexpr int kBins = 8;

    // nodes: room for 2n + 2 nodes; idx: room for n indices.
    BinnedSahBuilder(const Prims& prims, uint32_t primCount, BVHNode* nodes, uint32_t* idx)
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

} // namespace BVHImp
