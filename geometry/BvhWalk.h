#pragma once
// The processor's nearest-hit walks over the triangle BVH: one ray at a
// time, and a batch walk that keeps several rays in flight. Both take the
// same steps in the same order for every ray (nearer child first, the
// farther one on the stack, boxes beyond the nearest hit so far skipped), so
// they give the same hit, distance, weights and triangle.

#include "geometry/BvhIntersect.h"
#include "geometry/BvhTypes.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <xmmintrin.h>

namespace BVHImp {

namespace walk {

inline __m128 boxLo(const BVHNode* n)
{
    // The fourth float of each corner is an index; mask it to zero.
    const __m128 mask = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    return _mm_and_ps(_mm_load_ps(&n->minx), mask);
}

inline __m128 boxHi(const BVHNode* n)
{
    const __m128 mask = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    return _mm_and_ps(_mm_load_ps(&n->maxx), mask);
}

template <int KZ>
inline void testLeafOnAxis(const LeafTri* first, uint32_t count, const glm::vec3& origin,
                           const WatertightRay& frame, Intersection& hit)
{
    for (uint32_t k = 0; k < count; ++k) {
        const LeafTri& lt = first[k];
        float u = 0.0f, v = 0.0f;
        const float t = watertightHitOnAxis<KZ>(origin, frame, lt.v0, lt.v1, lt.v2, u, v);
        if (t > 0.0001f && t < hit.t) {
            hit.t = t;
            hit.u = u;
            hit.v = v;
            hit.instPrim = lt.index;
        }
    }
}

inline void testLeaf(const LeafTri* first, uint32_t count, const glm::vec3& origin,
                     const WatertightRay& frame, Intersection& hit)
{
    switch (frame.kz) {
    case 0:
        testLeafOnAxis<0>(first, count, origin, frame, hit);
        break;
    case 1:
        testLeafOnAxis<1>(first, count, origin, frame, hit);
        break;
    default:
        testLeafOnAxis<2>(first, count, origin, frame, hit);
        break;
    }
}

// One step at an interior node: the children's boxes decide the next node
// (the nearer child, the farther one pushed) or a pop. Returns false when
// the stack is empty and the walk is over.
inline bool stepInterior(const BVHNode* nodes, const BVHNode& node, __m128 o4, __m128 rd4,
                         float nearest, uint32_t* stack, unsigned& sp, uint32_t& next)
{
    const uint32_t child1 = node.leftFirst;
    const uint32_t child2 = child1 + 1;
    const float d1 = boxEntry(o4, rd4, boxLo(&nodes[child1]), boxHi(&nodes[child1]), nearest);
    const float d2 = boxEntry(o4, rd4, boxLo(&nodes[child2]), boxHi(&nodes[child2]), nearest);
    // Selects instead of branches: which child is nearer is a coin toss
    // the processor would guess wrong half the time.
    const bool swap = d1 > d2;
    const uint32_t nearChild = swap ? child2 : child1;
    const uint32_t farChild = swap ? child1 : child2;
    const float nearD = swap ? d2 : d1;
    const float farD = swap ? d1 : d2;
    if (nearD == kNoHit) {
        if (sp == 0)
            return false;
        next = stack[--sp];
        return true;
    }
    next = nearChild;
    stack[sp] = farChild;
    sp += farD != kNoHit ? 1u : 0u;
    return true;
}

// Asks for the memory the visit of node n reads: its children's boxes, or
// its triangles. Always inlined: GCC takes a function that only prefetches
// for one without effects and drops the calls.
__attribute__((always_inline)) inline void prefetchVisit(const BVHNode* nodes, const LeafTri* tris,
                                                         uint32_t n)
{
    const BVHNode& node = nodes[n];
    if (node.isLeaf()) {
        const char* p = reinterpret_cast<const char*>(tris + node.leftFirst);
        _mm_prefetch(p, _MM_HINT_T0);
        if (node.triCount > 1)
            _mm_prefetch(p + 64, _MM_HINT_T0);
    } else {
        _mm_prefetch(reinterpret_cast<const char*>(nodes + node.leftFirst), _MM_HINT_T0);
    }
}

// The nearest hit of one ray; ray.hit on entry bounds the search.
inline void nearestHit(const BVHNode* nodes, const LeafTri* tris, Ray& ray)
{
    const __m128 o4 = _mm_load_ps(&ray.O.x);
    const __m128 rd4 = _mm_load_ps(&ray.rD.x);
    const glm::vec3 origin = ray.O;
    const WatertightRay frame = makeWatertightRay(ray.D);
    Intersection hit = ray.hit;
    uint32_t stack[64];
    unsigned sp = 0;
    uint32_t n = 0;
    for (;;) {
        const BVHNode& node = nodes[n];
        if (node.isLeaf()) {
            testLeaf(tris + node.leftFirst, node.triCount, origin, frame, hit);
            if (sp == 0)
                break;
            n = stack[--sp];
            continue;
        }
        if (!stepInterior(nodes, node, o4, rd4, hit.t, stack, sp, n))
            break;
    }
    ray.hit = hit;
}

// Distances (or -1) of rays [begin, end): kLanes rays walk in turn, one node
// each, and each asks for the memory of its next node before the others
// take their steps, so the waits for memory overlap instead of adding up.
template <class RayAt>
void nearestDistances(const BVHNode* nodes, const LeafTri* tris, RayAt rayAt, size_t begin,
                      size_t end, float* distances)
{
    constexpr unsigned kLanes = 24;
    struct Lane
    {
        __m128 o4, rd4;
        glm::vec3 origin;
        WatertightRay frame;
        Intersection hit;
        size_t ray;
        uint32_t node;
        unsigned sp;
        bool busy;
        uint32_t stack[64];
    };
    Lane lanes[kLanes];
    size_t nextRay = begin;
    unsigned busy = 0;
    auto start = [&](Lane& lane) {
        lane.busy = nextRay < end;
        if (!lane.busy)
            return;
        const Ray r = rayAt(nextRay);
        lane.o4 = _mm_load_ps(&r.O.x);
        lane.rd4 = _mm_load_ps(&r.rD.x);
        lane.origin = r.O;
        lane.frame = makeWatertightRay(r.D);
        lane.hit = r.hit;
        lane.ray = nextRay++;
        lane.node = 0;
        lane.sp = 0;
        ++busy;
    };
    for (Lane& lane : lanes)
        start(lane);
    while (busy > 0) {
        for (Lane& lane : lanes) {
            if (!lane.busy)
                continue;
            const BVHNode& node = nodes[lane.node];
            bool more = true;
            if (node.isLeaf()) {
                testLeaf(tris + node.leftFirst, node.triCount, lane.origin, lane.frame, lane.hit);
                if (lane.sp == 0)
                    more = false;
                else
                    lane.node = lane.stack[--lane.sp];
            } else {
                more = stepInterior(nodes, node, lane.o4, lane.rd4, lane.hit.t, lane.stack, lane.sp,
                                    lane.node);
            }
            if (more) {
                prefetchVisit(nodes, tris, lane.node);
                continue;
            }
            distances[lane.ray] = lane.hit.t < kNoHit ? lane.hit.t : -1.0f;
            --busy;
            start(lane);
        }
    }
}

} // namespace walk

} // namespace BVHImp
