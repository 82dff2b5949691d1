#include "geometry/gpu/BvhKernel.h"

namespace BVHImp {

// Mirrors the processor traversal of Bvh.cpp operation for operation
// (contraction off) so that both give the same numbers; boxes are widened
// by 0.001, which only adds node visits.
const char* const query_kernel = R"CLC(
#pragma OPENCL FP_CONTRACT OFF
#ifdef cl_khr_fp64
#pragma OPENCL EXTENSION cl_khr_fp64 : enable
#endif
#define NO_HIT 1e30f
#define STACK_SIZE 32

typedef struct { float minx, miny, minz; uint leftFirst; float maxx, maxy, maxz; uint triCount; } BVHNode;
typedef struct { float t, u, v; uint instPrim; } Intersection;
typedef struct { float3 O; float3 D; float3 rD; Intersection hit; } Ray;
typedef struct { float3 v0; float3 v1; float3 v2; float3 c; } Tri;
typedef struct { float minx, miny, minz, lenx, leny, lenz; } AABB;
typedef struct { float Ox, Oy, Oz, Dx, Dy, Dz; } RayInput;

Ray makeRay(float3 o, float3 d)
{
    Ray r;
    r.O = o;
    r.D = d;
    r.rD = (float3)(1.0f) / d;
    r.hit.t = NO_HIT;
    r.hit.u = 0.0f;
    r.hit.v = 0.0f;
    r.hit.instPrim = 0;
    return r;
}

/* The watertight triangle test of BvhIntersect.h: the ray's largest
   component last, the corners sheared so that the ray runs along +Z, the hit
   decided by the signs of the three edge functions (zero inside), a function
   that rounds to zero recomputed in double where the device has it. */
typedef struct { int kx, ky, kz; float sx, sy, sz; } WatertightRay;

float component(float3 v, int k)
{
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}

WatertightRay makeWatertightRay(float3 d)
{
    WatertightRay w;
    const float3 a = fabs(d);
    w.kz = a.x > a.y ? (a.x > a.z ? 0 : 2) : (a.y > a.z ? 1 : 2);
    w.kx = (w.kz + 1) % 3;
    w.ky = (w.kx + 1) % 3;
    const float dz = component(d, w.kz);
    w.sx = component(d, w.kx) / dz;
    w.sy = component(d, w.ky) / dz;
    w.sz = 1.0f / dz;
    return w;
}

void intersectTri(Ray* ray, const WatertightRay* w, __global const Tri* tri, uint idx)
{
    const float3 a = tri->v0 - ray->O;
    const float3 b = tri->v1 - ray->O;
    const float3 c = tri->v2 - ray->O;
    const float az = component(a, w->kz), bz = component(b, w->kz), cz = component(c, w->kz);
    const float ax = component(a, w->kx) - w->sx * az, ay = component(a, w->ky) - w->sy * az;
    const float bx = component(b, w->kx) - w->sx * bz, by = component(b, w->ky) - w->sy * bz;
    const float cx = component(c, w->kx) - w->sx * cz, cy = component(c, w->ky) - w->sy * cz;
    float e0 = cx * by - cy * bx;
    float e1 = ax * cy - ay * cx;
    float e2 = bx * ay - by * ax;
#ifdef cl_khr_fp64
    if (e0 == 0.0f || e1 == 0.0f || e2 == 0.0f) {
        e0 = (float)((double)cx * (double)by - (double)cy * (double)bx);
        e1 = (float)((double)ax * (double)cy - (double)ay * (double)cx);
        e2 = (float)((double)bx * (double)ay - (double)by * (double)ax);
    }
#endif
    if ((e0 < 0.0f || e1 < 0.0f || e2 < 0.0f) && (e0 > 0.0f || e1 > 0.0f || e2 > 0.0f))
        return;
    const float det = e0 + e1 + e2;
    if (det == 0.0f)
        return;
    const float da = w->sz * az;
    const float t = da + (e1 * (w->sz * bz - da) + e2 * (w->sz * cz - da)) / det;
    if (t > 0.0001f && t < ray->hit.t) {
        ray->hit.t = t;
        ray->hit.u = e1 / det;
        ray->hit.v = e2 / det;
        ray->hit.instPrim = idx;
    }
}

float intersectAABB(const Ray* ray, __global const BVHNode* n)
{
    const float3 bmin = (float3)(n->minx - 0.001f, n->miny - 0.001f, n->minz - 0.001f);
    const float3 bmax = (float3)(n->maxx + 0.001f, n->maxy + 0.001f, n->maxz + 0.001f);
    const float3 t1 = (bmin - ray->O) * ray->rD;
    const float3 t2 = (bmax - ray->O) * ray->rD;
    /* A ray in a slab plane gives 0 * inf = NaN: it is inside that slab. */
    const int3 inSlabPlane = isnan(t1) | isnan(t2);
    const float3 lo = select(fmin(t1, t2), (float3)(-INFINITY), inSlabPlane);
    const float3 hi = select(fmax(t1, t2), (float3)(INFINITY), inSlabPlane);
    const float tmin = fmax(fmax(lo.x, lo.y), lo.z);
    /* Widened as on the processor (kSlabExitWidening). */
    const float tmax = fmin(fmin(hi.x, hi.y), hi.z) * 1.00000036f;
    if (tmax >= tmin && tmax > 0.0f && tmin < ray->hit.t)
        return tmin;
    return NO_HIT;
}

/* The build caps the depth at STACK_SIZE levels, so the stack cannot overflow. */
void traverse(Ray* ray, __global const BVHNode* nodes, __global const Tri* tris,
              __global const uint* triIdx)
{
    __global const BVHNode* node = nodes;
    __global const BVHNode* stack[STACK_SIZE];
    uint sp = 0;
    const WatertightRay frame = makeWatertightRay(ray->D);
    while (1) {
        if (node->triCount > 0) {
            for (uint k = 0; k < node->triCount; ++k) {
                const uint i = triIdx[node->leftFirst + k];
                intersectTri(ray, &frame, tris + i, i);
            }
            if (sp == 0)
                break;
            node = stack[--sp];
            continue;
        }
        __global const BVHNode* c1 = nodes + node->leftFirst;
        __global const BVHNode* c2 = c1 + 1;
        float d1 = intersectAABB(ray, c1);
        float d2 = intersectAABB(ray, c2);
        if (d1 > d2) {
            const float d = d1; d1 = d2; d2 = d;
            __global const BVHNode* c = c1; c1 = c2; c2 = c;
        }
        if (d1 == NO_HIT) {
            if (sp == 0)
                break;
            node = stack[--sp];
            continue;
        }
        node = c1;
        if (d2 != NO_HIT)
            stack[sp++] = c2;
    }
}

__kernel void bvh_query_map(__global const BVHNode* nodes, __global const Tri* tris,
                            __global const uint* triIdx, __global float* output,
                            uint width, uint height, __global const AABB* bounds)
{
    const uint x = get_global_id(0);
    const uint y = get_global_id(1);
    if (x >= width || y >= height)
        return;
    const float rx = width > 1 ? (float)x / (float)(width - 1) : 0.0f;
    const float ry = height > 1 ? (float)y / (float)(height - 1) : 0.0f;
    const AABB b = *bounds;
    Ray ray = makeRay((float3)(b.minx + rx * b.lenx, b.miny + ry * b.leny, 1e6f),
                      (float3)(0.0f, 0.0f, -1.0f));
    traverse(&ray, nodes, tris, triIdx);
    output[y * width + x] = ray.hit.t < NO_HIT ? ray.hit.t : -1.0f;
}

__kernel void bvh_query_array(__global const BVHNode* nodes, __global const Tri* tris,
                              __global const uint* triIdx, __global float* output,
                              __global const RayInput* rays)
{
    const size_t i = get_global_id(0);
    const RayInput in = rays[i];
    Ray ray = makeRay((float3)(in.Ox, in.Oy, in.Oz), (float3)(in.Dx, in.Dy, in.Dz));
    traverse(&ray, nodes, tris, triIdx);
    output[i] = ray.hit.t < NO_HIT ? ray.hit.t : -1.0f;
}

/* A cell of the footprints of a drop-cutter query (FootprintCell). */
typedef struct { float shiftX, shiftY, halfW, halfH, cellX, cellY, knife; uint layer; } FootprintCell;

/* The nearest hit of the cell's cast nearer than limit, or limit. */
float castCell(const RayInput* in, __global const FootprintCell* c, float heightMax, float limit,
               __global const BVHNode* nodes, __global const Tri* tris, __global const uint* triIdx)
{
    Ray ray = makeRay((float3)(in->Ox + c->shiftX - c->halfW + c->cellX,
                               in->Oy + c->shiftY - c->halfH + c->cellY, heightMax),
                      (float3)(in->Dx, in->Dy, in->Dz));
    ray.hit.t = limit;
    traverse(&ray, nodes, tris, triIdx);
    return ray.hit.t;
}

/* Whether a layer the walk met no hit in has none under any of its cells. */
bool missesALayer(const RayInput* in, __global const FootprintCell* cells, uint cellCount,
                  uint layers, uint layersWithCells, uint hit, float heightMax,
                  __global const BVHNode* nodes, __global const Tri* tris, __global const uint* triIdx)
{
    if (layersWithCells != layers)
        return true;
    for (uint c = 0; c < cellCount; ++c) {
        if ((hit & layers) == layers)
            return false;
        if (((hit >> cells[c].layer) & 1u) == 0 &&
            castCell(in, cells + c, heightMax, NO_HIT, nodes, tris, triIdx) < NO_HIT)
            hit |= 1u << cells[c].layer;
    }
    return (hit & layers) != layers;
}

/* The largest drop-cutter answer over the layers, as the processor's
   IntersectCPUFootprints walks them. */
__kernel void bvh_query_footprints(__global const BVHNode* nodes, __global const Tri* tris,
                                   __global const uint* triIdx, __global float* output,
                                   __global const RayInput* rays,
                                   __global const FootprintCell* cells, uint cellCount,
                                   uint layers, uint layersWithCells, float heightMax,
                                   float heightMin, float knifeMaxCenter)
{
    const size_t i = get_global_id(0);
    const RayInput in = rays[i];
    float best = -NO_HIT;
    uint hit = 0;
    for (uint c = 0; c < cellCount; ++c) {
        const float k = cells[c].knife;
        /* Only a hit nearer than heightMax + k - best raises best: the
           cast looks no farther, with the processor's slack. */
        float limit = NO_HIT;
        if (best != -NO_HIT) {
            limit = fmin(NO_HIT, heightMax + k - best +
                                     1e-5f * (fabs(heightMax) + fabs(k) + fabs(best) + 1.0f));
            if (!(limit > 0.0001f))
                continue;
        }
        const float t = castCell(&in, cells + c, heightMax, limit, nodes, tris, triIdx);
        if (t < limit) {
            best = fmax(best, heightMax - t + k);
            hit |= 1u << cells[c].layer;
        }
    }
    float answer = heightMin;
    if (best != -NO_HIT) {
        answer = best - knifeMaxCenter;
        if (answer < heightMin && missesALayer(&in, cells, cellCount, layers, layersWithCells, hit,
                                               heightMax, nodes, tris, triIdx))
            answer = heightMin;
    }
    output[i] = answer;
}

__kernel void bvh_query_array_cylinder(__global const BVHNode* nodes, __global const Tri* tris,
                                       __global const uint* triIdx, __global float* output,
                                       __global const RayInput* rays, __global const float* knife,
                                       int widthKnife, int heightKnife, float pixelStep,
                                       float heightMax, float heightMin, float knifeMaxCenter)
{
    const size_t i = get_global_id(0);
    const RayInput in = rays[i];
    const float3 o = (float3)(in.Ox, in.Oy, in.Oz);
    const float3 d = (float3)(in.Dx, in.Dy, in.Dz);
    Ray centre = makeRay(o, d);
    traverse(&centre, nodes, tris, triIdx);

    const float3 n = d / sqrt(dot(d, d));
    float3 u = (float3)(1.0f, 0.0f, 0.0f);
    float3 v = (float3)(0.0f, 1.0f, 0.0f);
    if (fabs(n.z) > 0.00001f) {
        u = (float3)(1.0f, 0.0f, -n.x / n.z);
        u = u / sqrt(dot(u, u));
        v = (float3)(0.0f, 1.0f, -n.y / n.z);
        v = v / sqrt(dot(v, v));
    }
    const int stepX = max(widthKnife / 10, 1);
    const int stepY = max(heightKnife / 10, 1);
    const float kc = knife[(heightKnife / 2) * widthKnife + widthKnife / 2];
    float best = centre.hit.t - kc;
    for (int ky = 0; ky < heightKnife; ky += stepY) {
        for (int kx = 0; kx < widthKnife; kx += stepX) {
            const float k = knife[ky * widthKnife + kx];
            if (!(k >= 0.0f))
                continue;
            const float fx = ((float)kx - (float)(widthKnife - 1) * 0.5f) * pixelStep;
            const float fy = ((float)ky - (float)(heightKnife - 1) * 0.5f) * pixelStep;
            Ray ray = makeRay(o + u * fx + v * fy, d);
            traverse(&ray, nodes, tris, triIdx);
            if (ray.hit.t < NO_HIT)
                best = fmin(best, ray.hit.t - k);
        }
    }
    const float result = best + kc;
    output[i] = result < NO_HIT ? result : heightMin;
}
)CLC";

} // namespace BVHImp
