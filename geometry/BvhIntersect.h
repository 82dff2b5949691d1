#pragma once
// The triangle and box tests of the processor traversal.

#include "BvhTypes.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <xmmintrin.h>

namespace BVHImp {

// Moller-Trumbore; records t, u, v and instPrim on a nearer hit beyond 0.0001.
inline void IntersectTri(Ray& ray, const Tri& tri, uint32_t instPrim)
{
    const glm::vec3 edge1 = tri.v1 - tri.v0;
    const glm::vec3 edge2 = tri.v2 - tri.v0;
    const glm::vec3 h = glm::cross(ray.D, edge2);
    const float a = glm::dot(edge1, h);
    if (std::fabs(a) < 0.00001f)
        return; // parallel to the triangle
    const float f = 1.0f / a;
    const glm::vec3 s = ray.O - tri.v0;
    const float u = f * glm::dot(s, h);
    if (u < 0.0f || u > 1.0f)
        return;
    const glm::vec3 q = glm::cross(s, edge1);
    const float v = f * glm::dot(ray.D, q);
    if (v < 0.0f || u + v > 1.0f)
        return;
    const float t = f * glm::dot(edge2, q);
    if (t > 0.0001f && t < ray.hit.t) {
        ray.hit.t = t;
        ray.hit.u = u;
        ray.hit.v = v;
        ray.hit.instPrim = instPrim;
    }
}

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
    const float tmax = std::min(hi[0], std::min(hi[1], hi[2]));
    if (tmax >= tmin && tmax > 0.0f && tmin < ray.hit.t)
        return tmin;
    return kNoHit;
}

} // namespace BVHImp
