/*
 * Holds the OpenCL C text that cuts a tool out of a voxel grid, lists the surface voxels as
 * points, compacts the brick pool and draws the points into a smoothed depth image. A cell owns at
 * most one brick, linked both ways: the cell's subcell_index names the brick and the brick's
 * binded_cell names the cell. Cutting takes bricks from a shared counter, point generation reads
 * them, and compaction moves them while repairing both links. The splat then writes depths that
 * the smoothing pass averages, with 0 standing for an empty pixel.
 */
#include "simulation/prototypes/VoxelKernelSource.h"

namespace voxel {

namespace {

// Definitions, voxel access, the tool tests, the brick test and the cut.
const char* const kPieceCut = R"CLC(
#pragma OPENCL FP_CONTRACT OFF

__kernel void vector_add(__global const float* a, __global const float* b, __global float* c, uint N)
{
    uint i = get_global_id(0);
    if (i < N) c[i] = a[i] + b[i];
}

typedef struct { uint cell_flag; float min_pt[3]; int subcell_index; float max_pt[3]; } Cell;
typedef struct { float radius; float height; float position[3]; float rotation[9]; float inv_rotation[9]; } ToolModel;
typedef struct { uint data[256]; } SubCell;
typedef struct { SubCell subcell; int binded_cell; } MapCellPool;

uint getSubCellValue(__global const MapCellPool* e, int index)
{
    return (e->subcell.data[index / 16] >> (2 * (index % 16))) & 3u;
}
uint getSubCellValueLocal(const uint* words, int index)
{
    return (words[index / 16] >> (2 * (index % 16))) & 3u;
}
void setSubCellValue(__global MapCellPool* e, int index, uint value)
{
    int shift = 2 * (index % 16);
    e->subcell.data[index / 16] = (e->subcell.data[index / 16] & ~(3u << shift)) | ((value & 3u) << shift);
}
void setSubCellValueLocal(uint* words, int index, uint value)
{
    int shift = 2 * (index % 16);
    words[index / 16] = (words[index / 16] & ~(3u << shift)) | ((value & 3u) << shift);
}
float3 float2array3(const float* v) { return (float3)(v[0], v[1], v[2]); }

int pointTest(__global const ToolModel* t, float3 p, float r)
{
    float vx = p.x - t->position[0];
    float vy = p.y - t->position[1];
    float vz = p.z - t->position[2];
    float dx = t->rotation[0] * vx + t->rotation[1] * vy + t->rotation[2] * vz;
    float dy = t->rotation[3] * vx + t->rotation[4] * vy + t->rotation[5] * vz;
    float dz = t->rotation[6] * vx + t->rotation[7] * vy + t->rotation[8] * vz;
    dz -= r;
    float rr = r * r;
    float xy = dx * dx + dy * dy;
    if (xy + dz * dz < rr) return 0;
    if (xy < rr && dz > 0.0f && dz < t->height) return 0;
    return 1;
}
int intersectPoint(__global const ToolModel* t, float3 p) { return pointTest(t, p, t->radius); }
int intersectPointSafe(__global const ToolModel* t, float3 p) { return pointTest(t, p, t->radius - 1.0f); }

int intersect(__global const ToolModel* t, float3 a, float3 b)
{
    int outside = 0;
    for (int c = 0; c < 8; ++c) {
        float3 p = (float3)((c & 1) ? b.x : a.x, (c & 2) ? b.y : a.y, (c & 4) ? b.z : a.z);
        outside += intersectPoint(t, p);
    }
    return outside == 8 ? 1 : (outside == 0 ? 0 : 2);
}

int intersectToolBoxAndCellBox(__global const ToolModel* t, float3 minpt, float3 maxpt)
{
    float top = t->height + t->radius;
    float ex = t->inv_rotation[2] * top;
    float ey = t->inv_rotation[5] * top;
    float ez = t->inv_rotation[8] * top;
    float lo[3] = {fmin(0.0f, ex) - t->radius + t->position[0], fmin(0.0f, ey) - t->radius + t->position[1],
                   fmin(0.0f, ez) - t->radius + t->position[2]};
    float hi[3] = {fmax(0.0f, ex) + t->radius + t->position[0], fmax(0.0f, ey) + t->radius + t->position[1],
                   fmax(0.0f, ez) + t->radius + t->position[2]};
    float mn[3] = {minpt.x, minpt.y, minpt.z};
    float mx[3] = {maxpt.x, maxpt.y, maxpt.z};
    for (int k = 0; k < 3; ++k)
        if (hi[k] < mn[k] || lo[k] > mx[k]) return 1;
    return 2;
}

void subcell_intersect(__global const ToolModel* t, __global MapCellPool* e, float3 cellmin, float3 cellmax, float scale)
{
    uint words[256];
    for (int w = 0; w < 256; ++w) words[w] = e->subcell.data[w];
    for (int z = 0; z < 16; ++z)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                int index = (z * 16 + y) * 16 + x;
                uint v = getSubCellValueLocal(words, index);
                if (v == 0) continue;
                float3 pmin = (float3)(cellmin.x + (float)x * scale, cellmin.y + (float)y * scale, cellmin.z + (float)z * scale);
                if (intersectPointSafe(t, pmin) == 0) continue;
                float3 pmax = (float3)(cellmin.x + (float)(x + 1) * scale, cellmin.y + (float)(y + 1) * scale,
                                       cellmin.z + (float)(z + 1) * scale);
                uint r = (uint)intersect(t, pmin, pmax);
                if (r == v) continue;
                if (v == 2 && r == 1) r = 2;
                setSubCellValueLocal(words, index, r);
            }
    for (int w = 0; w < 256; ++w) e->subcell.data[w] = words[w];
}

void resetMapSubCell(__global MapCellPool* e)
{
    for (int w = 0; w < 256; ++w) e->subcell.data[w] = 0x55555555u;
    e->binded_cell = -1;
}

void cutCell(__global Cell* cells, int i, float scale, __global const ToolModel* t, __global MapCellPool* subcells,
             int subcell_max_size, __global int* empty_idx)
{
    __global Cell* cell = &cells[i];
    float3 cellmin = (float3)(cell->min_pt[0] * scale, cell->min_pt[1] * scale, cell->min_pt[2] * scale);
    float3 cellmax = (float3)(cell->max_pt[0] * scale, cell->max_pt[1] * scale, cell->max_pt[2] * scale);
    if (intersectToolBoxAndCellBox(t, cellmin, cellmax) == 1) return;
    cell->cell_flag = 2;
    if (cell->subcell_index == -1) {
        int idx = atomic_inc(empty_idx);
        if (idx >= subcell_max_size) {
            atomic_dec(empty_idx);
            return;
        }
        subcells[idx].binded_cell = i;
        cell->subcell_index = idx;
    }
    subcell_intersect(t, &subcells[cell->subcell_index], cellmin, cellmax, scale);
}

__kernel void kernel_cell_intersection(__global Cell* cells, int cell_count, float scale, __global const ToolModel* tool_float,
                                       __global MapCellPool* subcells, int subcell_max_size, __global int* empty_idx,
                                       __global int* intersection_count)
{
    int i = get_global_id(0);
    if (i >= cell_count) return;
    if (cells[i].cell_flag == 0) return;
    cutCell(cells, i, scale, tool_float, subcells, subcell_max_size, empty_idx);
}
)CLC";

// Surface points and the cut of several tool positions.
const char* const kPieceSpheres = R"CLC(
typedef struct { float4 center_radius; } Sphere;

void emitSphere(__global const float* cell, int x, int y, int z, float scale, __global Sphere* out_sphere,
                __global int* emptyidx, int maxN, int* full)
{
    int n = atomic_inc(emptyidx);
    if (n >= maxN) { *full = 1; return; }
    out_sphere[n].center_radius = (float4)((cell[1] + ((float)x + 0.5f)) * scale, (cell[2] + ((float)y + 0.5f)) * scale,
                                           (cell[3] + ((float)z + 0.5f)) * scale, 0.5f);
}

int sphereCellWords(__global const float* cells, int i, __global const MapCellPool* subcells, uint* words)
{
    __global const float* cell = cells + 8 * i;
    if (as_uint(cell[0]) != 2u) return 0;
    int index = as_int(cell[4]);
    if (index == -1) return 0;
    if (subcells[index].binded_cell == -1) return 0;
    for (int w = 0; w < 256; ++w) words[w] = subcells[index].subcell.data[w];
    return 1;
}

__kernel void kernel_generate_spheres_coarse(__global const float* cells, int cell_count, __global const MapCellPool* subcells,
                                             int subcell_count, float scale, __global Sphere* out_sphere,
                                             __global int* emptyidx, int maxN)
{
    int i = get_global_id(0);
    if (i >= cell_count) return;
    uint words[256];
    if (!sphereCellWords(cells, i, subcells, words)) return;
    __global const float* cell = cells + 8 * i;
    int full = 0;
    for (int z = 0; z < 16 && !full; z += 2)
        for (int y = 0; y < 16 && !full; y += 2)
            for (int x = 0; x < 16 && !full; x += 2) {
                if (getSubCellValueLocal(words, (z * 16 + y) * 16 + x) == 2)
                    emitSphere(cell, x, y, z, scale, out_sphere, emptyidx, maxN, &full);
                else if (getSubCellValueLocal(words, ((z + 1) * 16 + y + 1) * 16 + x + 1) == 2)
                    emitSphere(cell, x + 1, y + 1, z + 1, scale, out_sphere, emptyidx, maxN, &full);
            }
}

__kernel void kernel_generate_spheres_fine(__global const float* cells, int cell_count, __global const MapCellPool* subcells,
                                           int subcell_count, float scale, __global Sphere* out_sphere,
                                           __global int* emptyidx, int maxN)
{
    int i = get_global_id(0);
    if (i >= cell_count) return;
    uint words[256];
    if (!sphereCellWords(cells, i, subcells, words)) return;
    __global const float* cell = cells + 8 * i;
    int full = 0;
    for (int z = 0; z < 16 && !full; ++z)
        for (int y = 0; y < 16 && !full; ++y)
            for (int x = 0; x < 16 && !full; ++x)
                if (getSubCellValueLocal(words, (z * 16 + y) * 16 + x) == 2)
                    emitSphere(cell, x, y, z, scale, out_sphere, emptyidx, maxN, &full);
}

__kernel void kernel_cell_intersection_multiple(__global Cell* cells, int cell_count, float scale,
                                                __global const ToolModel* tool_float, int tool_pos_num,
                                                __global MapCellPool* subcells, int subcell_max_size,
                                                __global int* empty_idx, __global int* intersection_count)
{
    int i = get_global_id(0);
    if (i >= cell_count) return;
    if (cells[i].cell_flag == 0) return;
    for (int t = 0; t < tool_pos_num; ++t)
        cutCell(cells, i, scale, &tool_float[t], subcells, subcell_max_size, empty_idx);
}
)CLC";

// Debug fill, clearing, pool compaction, the depth splat and smoothing.
const char* const kPieceImage = R"CLC(
__kernel void kernel_sphere_to_depth_debug(__global float* out_depth, int N)
{
    int i = get_global_id(0);
    if (i < N) out_depth[i] = 99.9f;
}

__kernel void kernel_clear_screen(__global float* image_buffer)
{
    image_buffer[get_global_id(0)] = 0.0f;
}

void assignSubCell(__global MapCellPool* to, __global const MapCellPool* from)
{
    for (int w = 0; w < 256; ++w) to->subcell.data[w] = from->subcell.data[w];
    to->binded_cell = from->binded_cell;
}

__kernel void kernel_assemble_subcell(__global Cell* cells, int cell_count, __global MapCellPool* subcells,
                                      __global int* subcell_empty_id)
{
    if (get_global_id(0) != 0) return;
    int end = subcell_empty_id[0] - 1;
    while (end >= 0 && subcells[end].binded_cell == -1) --end;
    if (end < 0) { subcell_empty_id[0] = 0; return; }
    for (int i = 0; i <= end; ++i) {
        if (subcells[i].binded_cell != -1) continue;
        assignSubCell(&subcells[i], &subcells[end]);
        cells[subcells[i].binded_cell].subcell_index = i;
        resetMapSubCell(&subcells[end]);
        --end;
        while (end > i && subcells[end].binded_cell == -1) {
            resetMapSubCell(&subcells[end]);
            --end;
        }
    }
    subcell_empty_id[0] = end + 1;
}

// Depths are never negative, so their bits order like the values: a
// compare-and-swap keeps the nearest one when splats meet on a pixel.
void storeNearer(__global float* out_depth, int index, float depth)
{
    volatile __global uint* p = (volatile __global uint*)(out_depth + index);
    uint old = *p;
    for (;;) {
        float stored = as_float(old);
        if (!(stored < 0.00001f || stored > depth)) return;
        uint seen = atomic_cmpxchg(p, old, as_uint(depth));
        if (seen == old) return;
        old = seen;
    }
}

__kernel void kernel_sphere_to_depth(__global const float* mat, __global const float* sphere_pos, uint N,
                                     __global float* out_depth, uint width, uint height)
{
    uint i = get_global_id(0);
    if (i >= N) return;
    float cx = sphere_pos[4 * i], cy = sphere_pos[4 * i + 1], cz = sphere_pos[4 * i + 2];
    float clip[4];
    for (int r = 0; r < 4; ++r) clip[r] = mat[r] * cx + mat[4 + r] * cy + mat[8 + r] * cz + mat[12 + r];
    float sx = (clip[0] / clip[3] + 1.0f) * 0.5f * (float)width;
    float sy = (clip[1] / clip[3] + 1.0f) * 0.5f * (float)height;
    float depth = (clip[2] / clip[3] + 1.0f) * 0.5f;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            int px = (int)sx + dx;
            int py = (int)sy + dy;
            if (px < 0 || py < 0 || px >= (int)width || py >= (int)height) continue;
            storeNearer(out_depth, px + py * (int)width, depth);
        }
}

__kernel void kernel_smooth_image(__global const float* input, __global float* output, int width, int height, int radius)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= width || y >= height) return;
    float sum = 0.0f, weights = 0.0f;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            float v = input[px + py * width];
            if (v == 0.0f) continue;
            float w = exp(-(float)(dx * dx + dy * dy) / (2.0f * (float)(radius * radius)));
            sum += w * v;
            weights += w;
        }
    output[x + y * width] = sum / weights;
}
)CLC";

} // namespace

const char* const kKernelSourcePieces[3] = {kPieceCut, kPieceSpheres, kPieceImage};

} // namespace voxel
