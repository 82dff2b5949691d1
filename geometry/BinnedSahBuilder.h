#pragma once
// Binned surface-area-heuristic builder over any primitive set that gives a
// box and a centroid per primitive. Shared by the triangle BVH and the
// two-level hierarchies.

#include "geometry/BvhTypes.h"
#include "geometry/LargePages.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <new>
#include <type_traits>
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
//
// Each primitive's box and centroid are read once into a packed record that
// travels with the partition, so a node's sweep reads its primitives in
// order instead of through the index array; one sweep bins all three axes,
// and the bins hand each child its box and centroid range. Min and max are
// exact, so these equal the boxes grown over the primitives one by one: the
// tree is the one a node-by-node rebinning would build, node for node.
template <class Prims> class BinnedSahBuilder
{
public:
    static constexpr int kBins = 8;

    // nodes: room for 2n + 2 nodes; idx: room for n indices. Slots past
    // the count Build returns are left as they were.
    BinnedSahBuilder(const Prims& prims, uint32_t primCount, BVHNode* nodes, uint32_t* idx)
        : prims_(prims), count_(primCount), nodes_(nodes), idx_(idx)
    {
    }

    // Returns the number of node slots used (node 1 stays unused so that
    // siblings share a 64-byte line).
    uint32_t Build()
    {
        uint32_t nodesUsed = 2;
        if (count_ == 0)
            return nodesUsed;
        // Every node the build hands out gets all its fields written, so
        // only the unused slot 1 is cleared: the slots past the last node
        // used stay untouched (a large tree leaves a fifth of them, and on
        // first touch each page costs a fault).
        nodes_[1] = BVHNode{};
        refs_ = allocateLarge<PrimRef>(count_, FirstUse::Whole);
        Range root;
        for (uint32_t i = 0; i < count_; ++i) {
            PrimRef& r = refs_[i];
            const glm::vec3 lower = prims_.lower(i);
            r.lo = _mm_castsi128_ps(
                _mm_setr_epi32(bitsOf(lower.x), bitsOf(lower.y), bitsOf(lower.z), int32_t(i)));
            r.hi = load3(prims_.upper(i));
            r.c = load3(prims_.centroid(i));
            root.add(r);
        }
        nodes_[0].leftFirst = 0;
        nodes_[0].triCount = count_;
        root.store(nodes_[0]);
        Subdivide(0, 0, nodesUsed, root);
        for (uint32_t i = 0; i < count_; ++i)
            idx_[i] = refs_[i].index();
        return nodesUsed;
    }

    // After Build: the room of the build's records, at least recordBytes
    // a primitive and 64-byte aligned, for a caller about to fill an array
    // of at most that size (its pages are mapped already); null for no
    // primitive. Otherwise it is freed with the builder.
    static constexpr std::size_t recordBytes = 48;
    template <class T> LargeArray<T> takeRecordRoom()
    {
        static_assert(sizeof(T) <= recordBytes && alignof(T) <= 64 &&
                          std::is_trivially_default_constructible_v<T> &&
                          std::is_trivially_destructible_v<T>,
                      "the room holds plain records of at most a build record's size");
        return LargeArray<T>(reinterpret_cast<T*>(refs_.release()));
    }

    // Grows the node's box over its primitives again (a refit after moved
    // corners); cmin and cmax receive its centroid range.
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

private:
    // The fourth lanes are never read back; lo's carries the primitive's
    // index (min and max alone touch it, no arithmetic).
    struct PrimRef
    {
        __m128 lo, hi, c;

        uint32_t index() const
        {
            return uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(_mm_castps_si128(lo), 3)));
        }
    };
    static_assert(sizeof(PrimRef) == recordBytes, "the records are three vectors");

    // A box and a centroid range grown like BuildBox: the new value is
    // taken only where it is smaller (larger), so a NaN never enters and
    // the first of equal values stays.
    struct Range
    {
        __m128 lo = _mm_set1_ps(kNoHit), hi = _mm_set1_ps(-kNoHit);
        __m128 clo = _mm_set1_ps(kNoHit), chi = _mm_set1_ps(-kNoHit);

        void add(const PrimRef& r)
        {
            lo = _mm_min_ps(r.lo, lo);
            hi = _mm_max_ps(r.hi, hi);
            clo = _mm_min_ps(r.c, clo);
            chi = _mm_max_ps(r.c, chi);
        }
        void addCentroid(__m128 c)
        {
            clo = _mm_min_ps(c, clo);
            chi = _mm_max_ps(c, chi);
        }
        template <class Box> void addBox(const Box& o)
        {
            lo = _mm_min_ps(o.lo, lo);
            hi = _mm_max_ps(o.hi, hi);
        }
        BuildBox box() const { return {lane3(lo), lane3(hi)}; }
        void store(BVHNode& n) const
        {
            const BuildBox b = box();
            n.minx = b.lo.x, n.miny = b.lo.y, n.minz = b.lo.z;
            n.maxx = b.hi.x, n.maxy = b.hi.y, n.maxz = b.hi.z;
        }
    };

    // A bin: the box of its primitives.
    struct BinBox
    {
        __m128 lo = _mm_set1_ps(kNoHit), hi = _mm_set1_ps(-kNoHit);
    };

    // Three axes of kBins bins. A bin keeps no centroid range: the
    // partition, which reads every centroid anyway, gathers the children's,
    // so binning writes three values a primitive and axis instead of five.
    // All bins start empty: an empty bin counts nothing and its box starts
    // at the empty box's corner, so the sweep and the children's boxes pass
    // it by, and neither needs to branch on which bins were used.
    struct Bins
    {
        BinBox box[3 * kBins];
        uint32_t count[3 * kBins] = {};

        const BinBox& at(int a, int b) const { return box[a * kBins + b]; }
        void add(int a, int b, const PrimRef& r)
        {
            BinBox& bin = box[a * kBins + b];
            bin.lo = _mm_min_ps(r.lo, bin.lo);
            bin.hi = _mm_max_ps(r.hi, bin.hi);
            ++count[a * kBins + b];
        }
    };

    // The costs of one side of the split positions along axis a, taking in
    // the bins from one end (first, first + step, ...): costs[k] after k + 1
    // bins. A bin whose box starts at the empty box's corner (an empty one,
    // or one whose primitives' lower x all are kNoHit) leaves the side's box
    // as it was; the area of an unchanged box is the same value again.
    static void sideCosts(const Bins& bins, int a, int first, int step, float costs[kBins - 1])
    {
        const __m128 empty = _mm_set1_ps(kNoHit);
        __m128 lo = empty, hi = _mm_set1_ps(-kNoHit);
        uint32_t count = 0;
        for (int k = 0, b = first; k < kBins - 1; ++k, b += step) {
            const BinBox& box = bins.at(a, b);
            const __m128 grows = _mm_cmpneq_ps(_mm_shuffle_ps(box.lo, box.lo, 0), empty);
            lo = _mm_or_ps(_mm_and_ps(grows, _mm_min_ps(box.lo, lo)), _mm_andnot_ps(grows, lo));
            hi = _mm_or_ps(_mm_and_ps(grows, _mm_max_ps(box.hi, hi)), _mm_andnot_ps(grows, hi));
            count += bins.count[a * kBins + b];
            costs[k] = float(count) * halfArea(lo, hi);
        }
    }

    // BuildBox::area of the box, with the same operations in the same order.
    // The fourth lanes are cleared before any arithmetic: lo's may hold an
    // index, whose bits read as a tiny float some processors are slow on.
    static float halfArea(__m128 lo, __m128 hi)
    {
        const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
        const __m128 e = _mm_sub_ps(_mm_and_ps(hi, xyz), _mm_and_ps(lo, xyz));
        const __m128 p = _mm_mul_ps(e, _mm_shuffle_ps(e, e, _MM_SHUFFLE(3, 0, 2, 1)));
        const __m128 xyPlusYz = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
        return _mm_cvtss_f32(_mm_add_ss(xyPlusYz, _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2))));
    }

    static __m128 load3(const glm::vec3& v) { return _mm_setr_ps(v.x, v.y, v.z, 0.0f); }
    static int32_t bitsOf(float f)
    {
        int32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    }
    static glm::vec3 lane3(__m128 v)
    {
        alignas(16) float f[4];
        _mm_store_ps(f, v);
        return glm::vec3(f[0], f[1], f[2]);
    }

    // min(7, (int)((c - lo) * scale)) per lane, 7 for a value that is not a
    // number; the products are the scalar ones, lane by lane.
    static __m128i binsOf(__m128 c, __m128 lo, __m128 scale)
    {
        const __m128 f = _mm_mul_ps(_mm_sub_ps(c, lo), scale);
        const __m128 below = _mm_cmplt_ps(f, _mm_set1_ps(float(kBins - 1)));
        const __m128i whole = _mm_cvttps_epi32(_mm_max_ps(f, _mm_setzero_ps()));
        const __m128i last = _mm_set1_epi32(kBins - 1);
        const __m128i b = _mm_castps_si128(below);
        return _mm_or_si128(_mm_and_si128(b, whole), _mm_andnot_si128(b, last));
    }

    void Subdivide(uint32_t nodeIdx, uint32_t depth, uint32_t& nodePtr, const Range& range)
    {
        if (depth >= kMaxBuildDepth)
            return;
        const BVHNode node = nodes_[nodeIdx];
        const glm::vec3 cmin = lane3(range.clo), cmax = lane3(range.chi);
        bool active[3];
        float scales[3];
        for (int a = 0; a < 3; ++a) {
            active[a] = cmin[a] != cmax[a];
            scales[a] = active[a] ? float(kBins) / (cmax[a] - cmin[a]) : 0.0f;
        }
        if (!active[0] && !active[1] && !active[2])
            return;
        const __m128 lo4 = range.clo;
        const __m128 scale4 = _mm_setr_ps(scales[0], scales[1], scales[2], 0.0f);
        // Most nodes near the leaves hold two primitives.
        if (node.triCount == 2 && plain(refs_[node.leftFirst]) &&
            plain(refs_[node.leftFirst + 1])) {
            splitPair(nodeIdx, node, nodePtr, range, lo4, scale4, active);
            return;
        }

        Bins bins;
        const PrimRef* first = refs_.get() + node.leftFirst;
        for (uint32_t k = 0; k < node.triCount; ++k) {
            const PrimRef& r = first[k];
            alignas(16) int32_t b[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(b), binsOf(r.c, lo4, scale4));
            bins.add(0, b[0], r);
            bins.add(1, b[1], r);
            bins.add(2, b[2], r);
        }

        float best = kNoHit;
        int axis = 0;
        int splitPos = 0;
        for (int a = 0; a < 3; ++a) {
            if (!active[a])
                continue;
            // leftCost[i] and rightCost[kBins - 2 - i] are position i + 1's.
            float leftCost[kBins - 1], rightCost[kBins - 1];
            sideCosts(bins, a, 0, 1, leftCost);
            sideCosts(bins, a, kBins - 1, -1, rightCost);
            for (int i = 0; i < kBins - 1; ++i) {
                const float cost = leftCost[i] + rightCost[kBins - 2 - i];
                if (cost < best) {
                    best = cost;
                    axis = a;
                    splitPos = i + 1;
                }
            }
        }
        const float noSplitCost = float(node.triCount) * halfArea(range.lo, range.hi);
        // "!(a < b)" also keeps a leaf when a cost is not a number.
        if (best >= kNoHit || !(best < noSplitCost))
            return;

        // The same in-place partition, record for record, as the index
        // array had: the order inside each leaf decides which of two equally
        // near triangles a query reports. A record's bin lies below splitPos
        // exactly when (c - lo) * scale < splitPos: a value at or past the
        // last bin, or not a number, fails both, one at or below zero passes
        // both, and truncating one in between keeps it below a whole number
        // exactly when it is below it.
        //
        // Each record is looked at once, so the sides' centroid ranges come
        // with it. Min and max give the same values in any order; only the
        // sign of a zero may differ from growing them bin by bin, and no bin
        // depends on it (c - lo and the range's width come out the same).
        const __m128 split4 = _mm_set1_ps(float(splitPos));
        Range leftRange, rightRange;
        int64_t i = node.leftFirst;
        int64_t j = i + node.triCount - 1;
        while (i <= j) {
            PrimRef& r = refs_[size_t(i)];
            const __m128 f = _mm_mul_ps(_mm_sub_ps(r.c, lo4), scale4);
            if ((_mm_movemask_ps(_mm_cmplt_ps(f, split4)) >> axis) & 1) {
                leftRange.addCentroid(r.c);
                ++i;
            } else {
                rightRange.addCentroid(r.c);
                std::swap(r, refs_[size_t(j--)]);
            }
        }
        const uint32_t leftCount = uint32_t(i - node.leftFirst);
        if (leftCount == 0 || leftCount == node.triCount)
            return;
        for (int b = 0; b < kBins; ++b)
            (b < splitPos ? leftRange : rightRange).addBox(bins.at(axis, b));
        const uint32_t left = nodePtr;
        const uint32_t right = nodePtr + 1;
        nodePtr += 2;
        nodes_[left].leftFirst = node.leftFirst;
        nodes_[left].triCount = leftCount;
        nodes_[right].leftFirst = uint32_t(i);
        nodes_[right].triCount = node.triCount - leftCount;
        nodes_[nodeIdx].leftFirst = left;
        nodes_[nodeIdx].triCount = 0;
        leftRange.store(nodes_[left]);
        rightRange.store(nodes_[right]);
        // A node of one primitive never divides: its partition leaves all
        // or nothing on one side.
        if (leftCount > 1)
            Subdivide(left, depth + 1, nodePtr, leftRange);
        if (node.triCount - leftCount > 1)
            Subdivide(right, depth + 1, nodePtr, rightRange);
    }

    // Whether the record's box and centroid lie strictly within +-kNoHit:
    // no bin's box then starts at the empty box's corner.
    static bool plain(const PrimRef& r)
    {
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 limit = _mm_set1_ps(kNoHit);
        const __m128 inside =
            _mm_and_ps(_mm_and_ps(_mm_cmplt_ps(_mm_and_ps(r.lo, magnitude), limit),
                                  _mm_cmplt_ps(_mm_and_ps(r.hi, magnitude), limit)),
                       _mm_cmplt_ps(_mm_and_ps(r.c, magnitude), limit));
        return (_mm_movemask_ps(inside) & 7) == 7;
    }

    // The sweep of Subdivide over a node of two plain records, in closed
    // form: with one record on each side, every position between their two
    // bins costs the sum of their boxes' areas, and a position with an
    // empty side costs 0 * infinity, which is never the best. So the first
    // axis on which their bins differ wins, at the position just past the
    // lower bin, and the partition puts the lower record first. The
    // children, of one record each, never divide.
    void splitPair(uint32_t nodeIdx, const BVHNode& node, uint32_t& nodePtr, const Range& range,
                   __m128 lo4, __m128 scale4, const bool active[3])
    {
        PrimRef* pair = refs_.get() + node.leftFirst;
        alignas(16) int32_t b0[4], b1[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(b0), binsOf(pair[0].c, lo4, scale4));
        _mm_store_si128(reinterpret_cast<__m128i*>(b1), binsOf(pair[1].c, lo4, scale4));
        int axis = 0;
        while (axis < 3 && !(active[axis] && b0[axis] != b1[axis]))
            ++axis;
        if (axis == 3)
            return;
        const float cost = halfArea(pair[0].lo, pair[0].hi) + halfArea(pair[1].lo, pair[1].hi);
        const float noSplitCost = float(node.triCount) * halfArea(range.lo, range.hi);
        if (!(cost < kNoHit) || !(cost < noSplitCost))
            return;
        if (b0[axis] > b1[axis])
            std::swap(pair[0], pair[1]);
        const uint32_t left = nodePtr;
        const uint32_t right = nodePtr + 1;
        nodePtr += 2;
        nodes_[left].leftFirst = node.leftFirst;
        nodes_[left].triCount = 1;
        nodes_[right].leftFirst = node.leftFirst + 1;
        nodes_[right].triCount = 1;
        nodes_[nodeIdx].leftFirst = left;
        nodes_[nodeIdx].triCount = 0;
        Range leftRange, rightRange;
        leftRange.add(pair[0]);
        rightRange.add(pair[1]);
        leftRange.store(nodes_[left]);
        rightRange.store(nodes_[right]);
    }

    const Prims& prims_;
    uint32_t count_;
    BVHNode* nodes_;
    uint32_t* idx_;
    LargeArray<PrimRef> refs_;
};

} // namespace BVHImp
