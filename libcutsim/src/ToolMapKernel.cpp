/*
 * Supplies the OpenCL C program that BuildDexelMapsOpenCL compiles and runs once per angle. Each
 * work-item turns its global id into a column and row, casts one ray up +Z through the triangle
 * list and keeps the hit heights in private memory. It then sorts and merges them, pairs them into
 * segments and writes those into the cell's own stretch of the two height arrays, with the count
 * last. Work-items share no output slot, so they need no synchronisation, and the host reads the
 * buffers after the kernel has ended.
 */
#include "libcutsim/src/ToolMapKernel.h"

namespace cutsim {

// The arithmetic is written out term by term in the processor's order
// (cross and dot as glm computes them) and contraction is off, so the device
// and the processor agree bit for bit where they can.
const char* toolMapKernelSource()
{
    // The constants here repeat values of the C++ side, and no compiler checks them against each
    // other. MAX_SEGMENTS must equal kKernelSegments, the stride of the read-back: cell 3 starts
    // at slot 96 on both sides. TOLERANCE must follow kHitTolerance, and HIT_OVERFLOW
    // kToolMapHitOverflow. With 64 hits at most, pairing gives 32 segments at most, so a cell
    // cannot run into its neighbour's slots.
    return R"CLC(
#pragma OPENCL FP_CONTRACT OFF
#define MAX_HITS 64
#define MAX_SEGMENTS 32
#define HIT_OVERFLOW 0xFFFFFFFFu
#define TOLERANCE 0.0001f

float3 crossTerms(float3 a, float3 b)
{
    return (float3)(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y);
}

float dotTerms(float3 a, float3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

__kernel void BuildDexelMapKernel(__global const float4* vertices,
                                  __global const uint4* triangles,
                                  uint triangleCount, uint width, uint height,
                                  float cellSize, float minX, float minY, float rayOriginZ,
                                  __global uint* counts, __global float* zMins,
                                  __global float* zMaxs)
{
    const size_t id = get_global_id(0);
    if (id >= (size_t)width * (size_t)height)
        return;
    const uint x = (uint)(id % width);
    const uint y = (uint)(id / width);
    const float3 origin = (float3)(minX + ((float)x + 0.5f) * cellSize,
                                   minY + ((float)y + 0.5f) * cellSize, rayOriginZ);
    const float3 dir = (float3)(0.0f, 0.0f, 1.0f);
    float hits[MAX_HITS];
    uint hitCount = 0;
    int overflow = 0;
    for (uint t = 0; t < triangleCount; ++t) {
        const uint4 tri = triangles[t];
        const float3 p0 = vertices[tri.x].xyz;
        const float3 p1 = vertices[tri.y].xyz;
        const float3 p2 = vertices[tri.z].xyz;
        const float3 e1 = p1 - p0;
        const float3 e2 = p2 - p0;
        const float3 p = crossTerms(dir, e2);
        const float det = dotTerms(e1, p);
        if (fabs(det) < 1e-8f)
            continue;
        const float inv = 1.0f / det;
        const float3 t0 = origin - p0;
        const float u = dotTerms(t0, p) * inv;
        if (u < -1e-6f || u > 1.0f + 1e-6f)
            continue;
        const float3 q = crossTerms(t0, e1);
        const float v = dotTerms(dir, q) * inv;
        if (v < -1e-6f || u + v > 1.0f + 1e-6f)
            continue;
        const float s = dotTerms(e2, q) * inv;
        if (s < 0.0f)
            continue;
        if (hitCount < MAX_HITS)
            hits[hitCount++] = rayOriginZ + s;
        else
            overflow = 1;
    }
    if (overflow) {
        // A dexel from the first MAX_HITS hits alone would look valid and be
        // wrong: report the cell so that the host rejects the batch.
        counts[id] = HIT_OVERFLOW;
        return;
    }
    for (uint i = 1; i < hitCount; ++i) {
        const float h = hits[i];
        int j = (int)i - 1;
        while (j >= 0 && hits[j] > h) {
            hits[j + 1] = hits[j];
            --j;
        }
        hits[j + 1] = h;
    }
    uint kept = 0;
    for (uint i = 0; i < hitCount; ++i) {
        if (kept == 0 || hits[i] - hits[kept - 1] > TOLERANCE)
            hits[kept++] = hits[i];
    }
    uint written = 0;
    for (uint k = 0; k + 1 < kept && written < MAX_SEGMENTS; k += 2) {
        if (hits[k + 1] - hits[k] > TOLERANCE) {
            zMins[id * MAX_SEGMENTS + written] = hits[k];
            zMaxs[id * MAX_SEGMENTS + written] = hits[k + 1];
            ++written;
        }
    }
    counts[id] = written;
}
)CLC";
}

} // namespace cutsim
