#pragma once
// The triangle and box tests of the processor traversal.

#include "geometry/BvhTypes.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <xmmintrin.h>

namespace BVHImp {

// Watertight ray-triangle test: the corners are moved into a frame where
// the ray runs along +Z from the origin (a permutation that puts the ray's
// largest component last, then a shear), and the hit is decided by the signs
// of the three 2D edge functions there. Neighbours compute the function of a
// shared edge from the same two transformed corners with the same products,
// only subtracted the other way round, so their values are exact negatives:
// a ray through a shared edge or vertex is taken by one or both triangles,
// never by neither (a slipped ray is a hole a cutter plunges into). Zero
// counts as inside; a function that rounds to zero is recomputed in double,
// where the products are exact. The edge functions must not be contracted
// into fused multiply-adds, which would break the exact negation.
struct WatertightRay
{
    int kx = 0, ky = 1, kz = 2;
    float sx = 0.0f, sy = 0.0f, sz = 1.0f;
};

inline WatertightRay makeWatertightRay(const glm::vec3& d)
{
    WatertightRay w;
    const glm::vec3 a(std::fabs(d.x), std::fabs(d.y), std::fabs(d.z));
    w.kz = a.x > a.y ? (a.x > a.z ? 0 : 2) : (a.y > a.z ? 1 : 2);
    w.kx = (w.kz + 1) % 3;
    w.ky = (w.kx + 1) % 3;
    w.sx = d[w.kx] / d[w.kz];
    w.sy = d[w.ky] / d[w.kz];
    w.sz = 1.0f / d[w.kz];
    return w;
}

// The ray's parameter t at the triangle (corners v0, v1, v2), or a negative
// value off the triangle (or for a ray in the triangle's plane); u and v are
// the weights of v1, v2. KZ is the frame's main axis, w.kz, fixed when
// compiling so that the traversal picks no components at run time.
template <int KZ>
inline float watertightHitOnAxis(const glm::vec3& origin, const WatertightRay& w,
                                 const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2,
                                 float& u, float& v)
{
    constexpr int KX = (KZ + 1) % 3;
    constexpr int KY = (KX + 1) % 3;
    const glm::vec3 a = v0 - origin;
    const glm::vec3 b = v1 - origin;
    const glm::vec3 c = v2 - origin;
    const float ax = a[KX] - w.sx * a[KZ], ay = a[KY] - w.sy * a[KZ];
    const float bx = b[KX] - w.sx * b[KZ], by = b[KY] - w.sy * b[KZ];
    const float cx = c[KX] - w.sx * c[KZ], cy = c[KY] - w.sy * c[KZ];
    float e0 = cx * by - cy * bx; // edge v1-v2: the weight of v0
    float e1 = ax * cy - ay * cx; // edge v2-v0: the weight of v1
    float e2 = bx * ay - by * ax; // edge v0-v1: the weight of v2
    if (e0 == 0.0f || e1 == 0.0f || e2 == 0.0f) {
        e0 = float(double(cx) * double(by) - double(cy) * double(bx));
        e1 = float(double(ax) * double(cy) - double(ay) * double(cx));
        e2 = float(double(bx) * double(ay) - double(by) * double(ax));
    }
    if ((e0 < 0.0f || e1 < 0.0f || e2 < 0.0f) && (e0 > 0.0f || e1 > 0.0f || e2 > 0.0f))
        return -1.0f;
    const float det = e0 + e1 + e2;
    if (det == 0.0f)
        return -1.0f; // the ray lies in the triangle's plane, or the triangle is degenerate
    // The depth at the hit, measured from the first corner's: exact on a face
    // square to the ray's main axis, as a floor is to a vertical drop.
    const float az = w.sz * a[KZ];
    const float t = az + (e1 * (w.sz * b[KZ] - az) + e2 * (w.sz * c[KZ] - az)) / det;
    u = e1 / det;
    v = e2 / det;
    return t;
}

// The same test with the frame's main axis picked at run time.
inline float watertightHit(const glm::vec3& origin, const WatertightRay& w, const Tri& tri,
                           float& u, float& v)
{
    switch (w.kz) {
    case 0:
        return watertightHitOnAxis<0>(origin, w, tri.v0, tri.v1, tri.v2, u, v);
    case 1:
        return watertightHitOnAxis<1>(origin, w, tri.v0, tri.v1, tri.v2, u, v);
    default:
        return watertightHitOnAxis<2>(origin, w, tri.v0, tri.v1, tri.v2, u, v);
    }
}

// Records t, u, v and instPrim on a nearer hit beyond 0.0001.
inline void IntersectTri(Ray& ray, const WatertightRay& w, const Tri& tri, uint32_t instPrim)
{
    float u = 0.0f, v = 0.0f;
    const float t = watertightHit(ray.O, w, tri, u, v);
    if (t > 0.0001f && t < ray.hit.t) {
        ray.hit.t = t;
        ray.hit.u = u;
        ray.hit.v = v;
        ray.hit.instPrim = instPrim;
    }
}

// One triangle on its own; a traversal makes the ray's frame once instead.
inline void IntersectTri(Ray& ray, const Tri& tri, uint32_t instPrim)
{
    IntersectTri(ray, makeWatertightRay(ray.D), tri, instPrim);
}

// Each slab distance (b - O) * (1 / D) carries three roundings, so a ray
// through a box edge or corner (where a triangle edge on the box's border
// lies) can come out with its exit an ulp before its entry. Widening the exit
// by 1 + 2 gamma(3) (gamma(n) = n u / (1 - n u), u = 2^-24) keeps every box
// the exact ray touches.
constexpr float kSlabExitWidening = 1.0f + 2.0f * (3.0f * 0x1p-24f) / (1.0f - 3.0f * 0x1p-24f);

// Slab test on boxes whose fourth lanes are zero; entry distance or kNoHit.
// A ray parallel to an axis that lies exactly in one of the box's planes
// gives 0 * inf = NaN on that axis; it is inside that slab for every t, so
// such a lane becomes (-inf, +inf) instead of losing the box.
inline float IntersectAABB_SSE(const Ray& ray, const __m128& bmin4, const __m128& bmax4)
{
    const __m128 o4 = _mm_load_ps(&ray.O.x);
    const __m128 rd4 = _mm_load_ps(&ray.rD.x);
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(bmin4, o4), rd4);
    const __m128 t2 = _mm_mul_ps(_mm_sub_ps(bmax4, o4), rd4);
    const __m128 inSlabPlane = _mm_cmpunord_ps(t1, t2);
    const __m128 inf4 = _mm_set1_ps(std::numeric_limits<float>::infinity());
    // Or-ing the all-ones mask makes the lane NaN; max/min with an infinity
    // then return the infinity (they return their second operand on NaN).
    const __m128 lo4 =
        _mm_max_ps(_mm_or_ps(_mm_min_ps(t1, t2), inSlabPlane), _mm_sub_ps(_mm_setzero_ps(), inf4));
    const __m128 hi4 = _mm_min_ps(_mm_or_ps(_mm_max_ps(t1, t2), inSlabPlane), inf4);
    alignas(16) float lo[4];
    alignas(16) float hi[4];
    _mm_store_ps(lo, lo4);
    _mm_store_ps(hi, hi4);
    const float tmin = std::max(lo[0], std::max(lo[1], lo[2]));
    const float tmax = std::min(hi[0], std::min(hi[1], hi[2])) * kSlabExitWidening;
    if (tmax >= tmin && tmax > 0.0f && tmin < ray.hit.t)
        return tmin;
    return kNoHit;
}

// The slab test of IntersectAABB_SSE with the ray's origin and reciprocal
// direction already in registers and the nearest hit so far passed in;
// entry distance or kNoHit. The lanes reduced here are never NaN, so the
// order of the max and min operations does not change the result.
inline float boxEntry(__m128 o4, __m128 rd4, __m128 bmin4, __m128 bmax4, float nearest)
{
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(bmin4, o4), rd4);
    const __m128 t2 = _mm_mul_ps(_mm_sub_ps(bmax4, o4), rd4);
    const __m128 inSlabPlane = _mm_cmpunord_ps(t1, t2);
    const __m128 inf4 = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 lo4 =
        _mm_max_ps(_mm_or_ps(_mm_min_ps(t1, t2), inSlabPlane), _mm_sub_ps(_mm_setzero_ps(), inf4));
    const __m128 hi4 = _mm_min_ps(_mm_or_ps(_mm_max_ps(t1, t2), inSlabPlane), inf4);
    const __m128 lo01 = _mm_max_ss(lo4, _mm_shuffle_ps(lo4, lo4, _MM_SHUFFLE(1, 1, 1, 1)));
    const __m128 hi01 = _mm_min_ss(hi4, _mm_shuffle_ps(hi4, hi4, _MM_SHUFFLE(1, 1, 1, 1)));
    const float tmin =
        _mm_cvtss_f32(_mm_max_ss(lo01, _mm_shuffle_ps(lo4, lo4, _MM_SHUFFLE(2, 2, 2, 2))));
    const float tmax =
        _mm_cvtss_f32(_mm_min_ss(hi01, _mm_shuffle_ps(hi4, hi4, _MM_SHUFFLE(2, 2, 2, 2)))) *
        kSlabExitWidening;
    if (tmax >= tmin && tmax > 0.0f && tmin < nearest)
        return tmin;
    return kNoHit;
}

} // namespace BVHImp
