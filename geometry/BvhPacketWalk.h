#pragma once
// The nearest-hit walk of four neighbouring rays at once. Rays of a grid
// or a ring step little from one to the next and mostly enter the same
// boxes, so one visit of a node tests its children's boxes for all four in
// the lanes of one register instead of four times over.
//
// Each ray still takes exactly the steps of the one-ray walk (BvhWalk.h):
// a node is visited with the set of rays that would visit it at that point
// of their own walks. Where the rays of the set disagree on which child is
// nearer, the node's children are scheduled so that each ray still meets
// them in its own order: c1 for those that go to c1 first, then c2 for
// those going on to it and those starting there, then c1 for the latter.
// A ray thus meets the same nodes in the same order, with the same nearest
// hit so far at each, and gives the same hit, weights and triangle.

#include "geometry/BinnedSahBuilder.h"
#include "geometry/BvhIntersect.h"
#include "geometry/BvhTypes.h"
#include "geometry/BvhWalk.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <xmmintrin.h>

namespace BVHImp {

namespace walk {

constexpr unsigned kPacketRays = 4;
constexpr unsigned kFullPacket = (1u << kPacketRays) - 1;

// Four rays in lanes: origins, reciprocal directions and the shears of
// their triangle frames component by component, and each ray's own frame
// and nearest hit.
struct RayPacket
{
    __m128 ox, oy, oz;
    __m128 rdx, rdy, rdz;
    __m128 sx, sy, sz; // the frames' shears; alike only where the main axes are
    glm::vec3 origin[kPacketRays];
    WatertightRay frame[kPacketRays];
    Intersection hit[kPacketRays];
    alignas(16) float nearest[kPacketRays];

    explicit RayPacket(const Ray (&rays)[kPacketRays])
    {
        alignas(16) float lanes[9][kPacketRays];
        for (unsigned k = 0; k < kPacketRays; ++k) {
            const Ray& r = rays[k];
            origin[k] = r.O;
            frame[k] = makeWatertightRay(r.D);
            hit[k] = r.hit;
            nearest[k] = r.hit.t;
            const float values[9] = {r.O.x,  r.O.y,       r.O.z,       r.rD.x,     r.rD.y,
                                     r.rD.z, frame[k].sx, frame[k].sy, frame[k].sz};
            for (int i = 0; i < 9; ++i)
                lanes[i][k] = values[i];
        }
        ox = _mm_load_ps(lanes[0]), oy = _mm_load_ps(lanes[1]), oz = _mm_load_ps(lanes[2]);
        rdx = _mm_load_ps(lanes[3]), rdy = _mm_load_ps(lanes[4]), rdz = _mm_load_ps(lanes[5]);
        sx = _mm_load_ps(lanes[6]), sy = _mm_load_ps(lanes[7]), sz = _mm_load_ps(lanes[8]);
    }

    // The lanes of `rays` whose frames have main axis kz.
    unsigned onAxis(int kz, unsigned rays) const
    {
        unsigned out = 0;
        for (unsigned k = 0; k < kPacketRays; ++k)
            out |= frame[k].kz == kz ? 1u << k : 0u;
        return out & rays;
    }

    // Keeps a nearer hit beyond 0.0001 for lane k.
    void offer(unsigned k, float t, float u, float v, uint32_t triangle)
    {
        if (t > 0.0001f && t < hit[k].t) {
            hit[k] = Intersection{t, u, v, triangle};
            nearest[k] = t;
        }
    }
};

// One axis of the slab test for four rays: the entry and exit distances of
// each, as boxEntry computes them in its lane for that axis.
inline void packetSlab(float lo, float hi, __m128 o, __m128 rd, __m128& entry, __m128& exit)
{
    const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(lo), o), rd);
    const __m128 t2 = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(hi), o), rd);
    const __m128 inSlabPlane = _mm_cmpunord_ps(t1, t2);
    entry =
        _mm_max_ps(_mm_or_ps(_mm_min_ps(t1, t2), inSlabPlane), _mm_sub_ps(_mm_setzero_ps(), inf));
    exit = _mm_min_ps(_mm_or_ps(_mm_max_ps(t1, t2), inSlabPlane), inf);
}

// boxEntry for the four rays: each lane's entry distance into the box, or
// kNoHit, bit for bit as boxEntry gives it for that ray (the same
// operations on the same operands in the same order).
inline __m128 packetBoxEntry(const RayPacket& p, const BVHNode& box, __m128 nearest)
{
    __m128 ex, xx, ey, xy, ez, xz;
    packetSlab(box.minx, box.maxx, p.ox, p.rdx, ex, xx);
    packetSlab(box.miny, box.maxy, p.oy, p.rdy, ey, xy);
    packetSlab(box.minz, box.maxz, p.oz, p.rdz, ez, xz);
    const __m128 tmin = _mm_max_ps(_mm_max_ps(ex, ey), ez);
    const __m128 tmax =
        _mm_mul_ps(_mm_min_ps(_mm_min_ps(xx, xy), xz), _mm_set1_ps(kSlabExitWidening));
    const __m128 pass =
        _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(tmax, tmin), _mm_cmpgt_ps(tmax, _mm_setzero_ps())),
                   _mm_cmplt_ps(tmin, nearest));
    return _mm_or_ps(_mm_and_ps(pass, tmin), _mm_andnot_ps(pass, _mm_set1_ps(kNoHit)));
}

// Rays in a four-bit lane mask (the baseline target has no popcount).
inline unsigned laneCount(unsigned mask)
{
    return unsigned(0x4332322132212110ull >> (4 * mask)) & 0xfu;
}

// The watertight test of each triangle for the rays in `rays`, all with
// main axis KZ, in lanes: watertightHitOnAxis<KZ> lane by lane, the same
// operations in the same order, so the same bits. A lane where an edge
// function comes out zero takes the scalar test, which recomputes them in
// double.
template <int KZ>
inline void packetLeafOnAxis(const LeafTri* first, uint32_t count, RayPacket& p, unsigned rays)
{
    constexpr int KX = (KZ + 1) % 3;
    constexpr int KY = (KX + 1) % 3;
    const __m128 zero = _mm_setzero_ps();
    const __m128 o[3] = {p.ox, p.oy, p.oz};
    for (uint32_t n = 0; n < count; ++n) {
        const LeafTri& lt = first[n];
        const auto fromOrigin = [&o](const glm::vec3& v, int i) {
            return _mm_sub_ps(_mm_set1_ps(v[i]), o[i]);
        };
        const __m128 aKZ = fromOrigin(lt.v0, KZ), bKZ = fromOrigin(lt.v1, KZ),
                     cKZ = fromOrigin(lt.v2, KZ);
        const __m128 ax = _mm_sub_ps(fromOrigin(lt.v0, KX), _mm_mul_ps(p.sx, aKZ));
        const __m128 ay = _mm_sub_ps(fromOrigin(lt.v0, KY), _mm_mul_ps(p.sy, aKZ));
        const __m128 bx = _mm_sub_ps(fromOrigin(lt.v1, KX), _mm_mul_ps(p.sx, bKZ));
        const __m128 by = _mm_sub_ps(fromOrigin(lt.v1, KY), _mm_mul_ps(p.sy, bKZ));
        const __m128 cx = _mm_sub_ps(fromOrigin(lt.v2, KX), _mm_mul_ps(p.sx, cKZ));
        const __m128 cy = _mm_sub_ps(fromOrigin(lt.v2, KY), _mm_mul_ps(p.sy, cKZ));
        const __m128 e0 = _mm_sub_ps(_mm_mul_ps(cx, by), _mm_mul_ps(cy, bx));
        const __m128 e1 = _mm_sub_ps(_mm_mul_ps(ax, cy), _mm_mul_ps(ay, cx));
        const __m128 e2 = _mm_sub_ps(_mm_mul_ps(bx, ay), _mm_mul_ps(by, ax));
        const unsigned onEdge =
            unsigned(
                _mm_movemask_ps(_mm_or_ps(_mm_or_ps(_mm_cmpeq_ps(e0, zero), _mm_cmpeq_ps(e1, zero)),
                                          _mm_cmpeq_ps(e2, zero)))) &
            rays;
        const __m128 negative = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(e0, zero), _mm_cmplt_ps(e1, zero)),
                                          _mm_cmplt_ps(e2, zero));
        const __m128 positive = _mm_or_ps(_mm_or_ps(_mm_cmpgt_ps(e0, zero), _mm_cmpgt_ps(e1, zero)),
                                          _mm_cmpgt_ps(e2, zero));
        const __m128 det = _mm_add_ps(_mm_add_ps(e0, e1), e2);
        const __m128 az = _mm_mul_ps(p.sz, aKZ);
        const __m128 t = _mm_add_ps(
            az, _mm_div_ps(_mm_add_ps(_mm_mul_ps(e1, _mm_sub_ps(_mm_mul_ps(p.sz, bKZ), az)),
                                      _mm_mul_ps(e2, _mm_sub_ps(_mm_mul_ps(p.sz, cKZ), az))),
                           det));
        const __m128 nearer = _mm_and_ps(_mm_cmpgt_ps(t, _mm_set1_ps(0.0001f)),
                                         _mm_cmplt_ps(t, _mm_load_ps(p.nearest)));
        const __m128 hits = _mm_andnot_ps(_mm_and_ps(negative, positive),
                                          _mm_and_ps(_mm_cmpneq_ps(det, zero), nearer));
        const unsigned found = unsigned(_mm_movemask_ps(hits)) & rays & ~onEdge;
        if ((found | onEdge) == 0)
            continue;
        alignas(16) float lanes[4][kPacketRays];
        _mm_store_ps(lanes[0], t), _mm_store_ps(lanes[1], e1), _mm_store_ps(lanes[2], e2);
        _mm_store_ps(lanes[3], det);
        for (unsigned m = found; m != 0; m &= m - 1) {
            const unsigned k = unsigned(__builtin_ctz(m));
            p.offer(k, lanes[0][k], lanes[1][k] / lanes[3][k], lanes[2][k] / lanes[3][k], lt.index);
        }
        for (unsigned m = onEdge; m != 0; m &= m - 1) {
            const unsigned k = unsigned(__builtin_ctz(m));
            float u = 0.0f, v = 0.0f;
            const float tk =
                watertightHitOnAxis<KZ>(p.origin[k], p.frame[k], lt.v0, lt.v1, lt.v2, u, v);
            p.offer(k, tk, u, v, lt.index);
        }
    }
}

// A leaf's triangles for the rays in `rays`: in lanes where their frames
// share a main axis, else ray by ray.
inline void packetLeaf(const LeafTri* first, uint32_t count, RayPacket& p, unsigned rays)
{
    if (p.onAxis(2, rays) == rays) {
        packetLeafOnAxis<2>(first, count, p, rays);
    } else if (p.onAxis(1, rays) == rays) {
        packetLeafOnAxis<1>(first, count, p, rays);
    } else if (p.onAxis(0, rays) == rays) {
        packetLeafOnAxis<0>(first, count, p, rays);
    } else {
        for (unsigned m = rays; m != 0; m &= m - 1) {
            const unsigned k = unsigned(__builtin_ctz(m));
            testLeaf(first, count, p.origin[k], p.frame[k], p.hit[k]);
            p.nearest[k] = p.hit[k].t;
        }
    }
}

// The nearest hits of the packet's rays in `active` (a bit per lane); each
// ray's hit on entry bounds its search.
inline void nearestHits(const BVHNode* nodes, const LeafTri* tris, RayPacket& p, unsigned active)
{
    struct Visit
    {
        uint32_t node;
        unsigned rays;
    };
    // An interior node leaves at most two visits behind it.
    Visit stack[2 * kMaxBuildDepth + 2];
    unsigned sp = 0;
    Visit at{0, active};
    const __m128 noHit = _mm_set1_ps(kNoHit);
    for (;;) {
        const BVHNode& node = nodes[at.node];
        if (node.isLeaf()) {
            packetLeaf(tris + node.leftFirst, node.triCount, p, at.rays);
        } else {
            const uint32_t c1 = node.leftFirst;
            const uint32_t c2 = c1 + 1;
            const __m128 nearest = _mm_load_ps(p.nearest);
            const __m128 d1 = packetBoxEntry(p, nodes[c1], nearest);
            const __m128 d2 = packetBoxEntry(p, nodes[c2], nearest);
            const unsigned enters1 = unsigned(_mm_movemask_ps(_mm_cmpneq_ps(d1, noHit))) & at.rays;
            const unsigned enters2 = unsigned(_mm_movemask_ps(_mm_cmpneq_ps(d2, noHit))) & at.rays;
            // Rays to whom c2 is nearer (it is then entered); the others
            // that enter anything enter c1 first.
            const unsigned secondFirst = unsigned(_mm_movemask_ps(_mm_cmpgt_ps(d1, d2))) & at.rays;
            const unsigned firstNear = enters1 & ~secondFirst;
            const unsigned firstFar = firstNear & enters2;
            const unsigned secondFar = secondFirst & enters1;
            Visit order[3];
            if (laneCount(firstNear) >= laneCount(secondFirst)) {
                order[0] = {c1, firstNear}, order[1] = {c2, firstFar | secondFirst};
                order[2] = {c1, secondFar};
            } else {
                order[0] = {c2, secondFirst}, order[1] = {c1, secondFar | firstNear};
                order[2] = {c2, firstFar};
            }
            for (int k = 2; k >= 1; --k) {
                stack[sp] = order[k];
                sp += order[k].rays != 0 ? 1u : 0u;
            }
            if (order[0].rays != 0) {
                at = order[0];
                continue;
            }
        }
        if (sp == 0)
            break;
        at = stack[--sp];
    }
}

// Distances (or -1) of rays [begin, end), four neighbours at a time.
template <class RayAt>
void nearestDistancesInPackets(const BVHNode* nodes, const LeafTri* tris, RayAt rayAt, size_t begin,
                               size_t end, float* distances)
{
    for (size_t first = begin; first < end; first += kPacketRays) {
        const auto count = unsigned(std::min<size_t>(kPacketRays, end - first));
        // Lanes past the end repeat the first ray and stay out of the walk.
        Ray rays[kPacketRays];
        for (unsigned k = 0; k < kPacketRays; ++k)
            rays[k] = rayAt(first + (k < count ? k : 0));
        RayPacket p(rays);
        const unsigned active = kFullPacket >> (kPacketRays - count);
        nearestHits(nodes, tris, p, active);
        for (unsigned k = 0; k < count; ++k)
            distances[first + k] = p.hit[k].t < kNoHit ? p.hit[k].t : -1.0f;
    }
}

} // namespace walk

} // namespace BVHImp
