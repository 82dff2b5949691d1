/*
 * Holds the device programs that pair sample points with triangles: box tests, height maps,
 * nearest points, curvature fits and the bisection that moves a cutter until it clears the
 * surface. The texts are plain strings, so a mistake in them shows up only when the device program
 * is built at run time. The second and third texts form one program, in that order, because the
 * third uses the records and helpers of the second. Kernels that work on point and triangle pairs
 * store the result for p and t at p * triangle count + t, so the output needs room for the full
 * product.
 */
#include "toolpath/special/slicepath/kernels/SlicePathKernels.h"

// Contraction is off so a processor twin that rounds every product on its
// own computes the same values.
const char* const kernel_source_aabb = R"CLC(
#pragma OPENCL FP_CONTRACT OFF
typedef struct { float x; float y; float z; } Point_CL;
typedef struct { Point_CL a; Point_CL b; Point_CL c; } Triangle_CL;

__kernel void intersect_triangles(__global const Point_CL* points,
                                  __global const Triangle_CL* tris,
                                  __global uchar* near_infos,
                                  int point_count, int tri_count)
{
    int p = get_global_id(0);
    int t = get_global_id(1);
    if (p >= point_count || t >= tri_count)
        return;
    Point_CL q = points[p];
    Triangle_CL tri = tris[t];
    float minX = fmin(tri.a.x, fmin(tri.b.x, tri.c.x)), maxX = fmax(tri.a.x, fmax(tri.b.x, tri.c.x));
    float minY = fmin(tri.a.y, fmin(tri.b.y, tri.c.y)), maxY = fmax(tri.a.y, fmax(tri.b.y, tri.c.y));
    float minZ = fmin(tri.a.z, fmin(tri.b.z, tri.c.z)), maxZ = fmax(tri.a.z, fmax(tri.b.z, tri.c.z));
    uchar hit = minX <= q.x + 1.0f && maxX >= q.x - 1.0f &&
                minY <= q.y + 1.0f && maxY >= q.y - 1.0f &&
                minZ <= q.z + 1.0f && maxZ >= q.z - 1.0f;
    near_infos[(size_t)p * (size_t)tri_count + (size_t)t] = hit;
}

__kernel void intersect_aabb(__global const Triangle_CL* tris, __global const Point_CL* box,
                             __global uchar* outResult)
{
    int t = get_global_id(0);
    Triangle_CL tri = tris[t];
    float minX = fmin(tri.a.x, fmin(tri.b.x, tri.c.x)), maxX = fmax(tri.a.x, fmax(tri.b.x, tri.c.x));
    float minY = fmin(tri.a.y, fmin(tri.b.y, tri.c.y)), maxY = fmax(tri.a.y, fmax(tri.b.y, tri.c.y));
    float minZ = fmin(tri.a.z, fmin(tri.b.z, tri.c.z)), maxZ = fmax(tri.a.z, fmax(tri.b.z, tri.c.z));
    outResult[t] = minX <= box[1].x && maxX >= box[0].x && minY <= box[1].y &&
                   maxY >= box[0].y && minZ <= box[1].z && maxZ >= box[0].z;
}
)CLC";

const char* const kernel_source_p0 = R"CLC(
#pragma OPENCL FP_CONTRACT OFF
typedef struct { float x; float y; float z; } Point_CL;
typedef struct { Point_CL a; Point_CL b; Point_CL c; } Triangle_CL;
typedef struct {
    Point_CL near_points[20];
    int real_near_point;
    Point_CL near_face_normals[20];
    float near_face_areas[20];
    int real_near_face;
} NearInfo_CL;
typedef struct {
    Point_CL closet_point;
    uchar relation;
    float dist_sqrd;
    uchar intersect_knief;
} ClosetInfo_CL;

static Point_CL sub(Point_CL a, Point_CL b)
{
    Point_CL r = {a.x - b.x, a.y - b.y, a.z - b.z};
    return r;
}
static Point_CL add(Point_CL a, Point_CL b)
{
    Point_CL r = {a.x + b.x, a.y + b.y, a.z + b.z};
    return r;
}
static Point_CL mul(Point_CL a, float s)
{
    Point_CL r = {a.x * s, a.y * s, a.z * s};
    return r;
}
static float dot_p(Point_CL a, Point_CL b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
static Point_CL cross_p(Point_CL a, Point_CL b)
{
    Point_CL r = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return r;
}
static float len_sq(Point_CL a)
{
    return dot_p(a, a);
}

// The highest triangle plane above each point's x and y, over the
// triangles the host listed for the point's grid cell (cell_starts[c] to
// cell_starts[c + 1] in cell_tris): a maximum on the float's bits, which
// orders positive floats as floats do (the height starts at 0, so only
// positive heights count). One work item a point.
__kernel void generate_height_map(__global const Point_CL* points,
                                  __global const Triangle_CL* tris,
                                  __global const uint* point_cells,
                                  __global const uint* cell_starts,
                                  __global const uint* cell_tris,
                                  __global float* height_map,
                                  int point_count)
{
    int p = get_global_id(0);
    if (p >= point_count)
        return;
    Point_CL P = points[p];
    uint cell = point_cells[p];
    int best = 0;
    for (uint k = cell_starts[cell]; k < cell_starts[cell + 1]; ++k) {
        Triangle_CL tri = tris[cell_tris[k]];
        Point_CL e0 = sub(tri.b, tri.a);
        Point_CL e1 = sub(tri.c, tri.a);
        Point_CL n = cross_p(e0, e1);
        if (len_sq(n) < 1e-12f || fabs(n.z) < 1e-8f)
            continue;
        float z_hit = tri.a.z - (n.x * (P.x - tri.a.x) + n.y * (P.y - tri.a.y)) / n.z;
        Point_CL q = {P.x, P.y, z_hit};
        Point_CL d = sub(q, tri.a);
        float e00 = dot_p(e0, e0), e01 = dot_p(e0, e1), e11 = dot_p(e1, e1);
        float d0 = dot_p(d, e0), d1 = dot_p(d, e1);
        float det = e00 * e11 - e01 * e01;
        if (fabs(det) < 1e-12f)
            continue;
        float u = (e11 * d0 - e01 * d1) / det;
        float v = (e00 * d1 - e01 * d0) / det;
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && as_int(z_hit) > best)
            best = as_int(z_hit);
    }
    height_map[p] = as_float(best);
}

static Point_CL closest_point_segment(Point_CL p, Point_CL a, Point_CL b)
{
    Point_CL ab = sub(b, a);
    float t = dot_p(sub(p, a), ab) / len_sq(ab);
    t = fmin(fmax(t, 0.0f), 1.0f);
    return add(a, mul(ab, t));
}

static Point_CL point_to_triangle(Point_CL p, Triangle_CL tri, bool* is_outer)
{
    Point_CL e0 = sub(tri.b, tri.a);
    Point_CL e1 = sub(tri.c, tri.a);
    Point_CL normal = cross_p(e0, e1);
    float normal_sq = dot_p(normal, normal);
    if (normal_sq < 1e-12f)
        return tri.a;
    float t = dot_p(sub(p, tri.a), normal) / normal_sq;
    Point_CL proj = sub(p, mul(normal, t));
    *is_outer = t > 0.0f;
    Point_CL d = sub(proj, tri.a);
    float e00 = dot_p(e0, e0), e01 = dot_p(e0, e1), e11 = dot_p(e1, e1);
    float d0 = dot_p(d, e0), d1 = dot_p(d, e1);
    float det = e00 * e11 - e01 * e01;
    float u = (e11 * d0 - e01 * d1) / det;
    float v = (e00 * d1 - e01 * d0) / det;
    if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f)
        return proj;
    Point_CL p1 = closest_point_segment(p, tri.a, tri.b);
    Point_CL p2 = closest_point_segment(p, tri.b, tri.c);
    Point_CL p3 = closest_point_segment(p, tri.c, tri.a);
    Point_CL q1 = sub(p, p1), q2 = sub(p, p2), q3 = sub(p, p3);
    float s1 = dot_p(q1, q1), s2 = dot_p(q2, q2), s3 = dot_p(q3, q3);
    if (s1 <= s2 && s1 <= s3)
        return p1;
    return s2 <= s3 ? p2 : p3;
}

__kernel void calc(__global const Point_CL* points, __global const Triangle_CL* tris,
                   __global ClosetInfo_CL* closet_infos, int n_points, int n_tris,
                   float radius_sqrd)
{
    int p = get_global_id(0);
    int t = get_global_id(1);
    if (p >= n_points || t >= n_tris)
        return;
    bool outer = true;
    Point_CL q = point_to_triangle(points[p], tris[t], &outer);
    Point_CL pq = sub(points[p], q);
    __global ClosetInfo_CL* info = &closet_infos[(size_t)p * (size_t)n_tris + (size_t)t];
    info->closet_point = q;
    info->relation = outer ? 1 : 0;
    info->dist_sqrd = dot_p(pq, pq);
}

static float det3(float a00, float a01, float a02, float a10, float a11, float a12,
                  float a20, float a21, float a22)
{
    return a00 * (a11 * a22 - a12 * a21) - a01 * (a10 * a22 - a12 * a20) +
           a02 * (a10 * a21 - a11 * a20);
}

__kernel void calcVertexCurvature(__global const Point_CL* points,
                                  __global const NearInfo_CL* near_infos,
                                  __global float* mean_curvature,
                                  __global float* gauss_curvature,
                                  int n_points)
{
    int idx = get_global_id(0);
    if (idx >= n_points)
        return;
    Point_CL p = points[idx];
    __global const NearInfo_CL* info = &near_infos[idx];
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    for (int i = 0; i < info->real_near_face && i < 20; ++i) {
        float w = info->near_face_areas[i];
        nx += info->near_face_normals[i].x * w;
        ny += info->near_face_normals[i].y * w;
        nz += info->near_face_normals[i].z * w;
    }
    float len = sqrt(nx * nx + ny * ny + nz * nz);
    nx /= len; ny /= len; nz /= len;
    float ax = 1.0f, ay = 0.0f, az = 0.0f;
    if (fabs(nx) > 0.9f) { ax = 0.0f; ay = 1.0f; }
    float ux = ay * nz - az * ny, uy = az * nx - ax * nz, uz = ax * ny - ay * nx;
    float ul = sqrt(ux * ux + uy * uy + uz * uz);
    ux /= ul; uy /= ul; uz /= ul;
    float vx = ny * uz - nz * uy, vy = nz * ux - nx * uz, vz = nx * uy - ny * ux;
    float vl = sqrt(vx * vx + vy * vy + vz * vz);
    vx /= vl; vy /= vl; vz /= vl;
    float rows[60];
    float rhs[20];
    int n = info->real_near_point < 20 ? info->real_near_point : 20;
    for (int i = 0; i < n; ++i) {
        float dx = info->near_points[i].x - p.x;
        float dy = info->near_points[i].y - p.y;
        float dz = info->near_points[i].z - p.z;
        float x = dx * ux + dy * uy + dz * uz;
        float y = dx * vx + dy * vy + dz * vz;
        float z = dx * nx + dy * ny + dz * nz;
        rows[3 * i] = x * x;
        rows[3 * i + 1] = x * y;
        rows[3 * i + 2] = y * y;
        rhs[i] = z;
    }
    float m00 = 0, m01 = 0, m02 = 0, m11 = 0, m12 = 0, m22 = 0, b0 = 0, b1 = 0, b2 = 0;
    for (int i = 0; i < n; ++i) {
        float r0 = rows[3 * i], r1 = rows[3 * i + 1], r2 = rows[3 * i + 2];
        m00 += r0 * r0; m01 += r0 * r1; m02 += r0 * r2;
        m11 += r1 * r1; m12 += r1 * r2; m22 += r2 * r2;
        b0 += r0 * rhs[i]; b1 += r1 * rhs[i]; b2 += r2 * rhs[i];
    }
    float trace = m00 + m11 + m22;
    float limit = 1e-12f * fmin(1.0f, trace * trace * trace);
    float det = det3(m00, m01, m02, m01, m11, m12, m02, m12, m22);
    if (!(fabs(det) >= limit && det != 0.0f)) {
        mean_curvature[idx] = NAN;
        gauss_curvature[idx] = NAN;
        return;
    }
    float c1 = det3(b0, m01, m02, b1, m11, m12, b2, m12, m22) / det;
    float c2 = det3(m00, b0, m02, m01, b1, m12, m02, b2, m22) / det;
    float c3 = det3(m00, m01, b0, m01, m11, b1, m02, m12, b2) / det;
    mean_curvature[idx] = (c1 + c3) * 0.5f;
    gauss_curvature[idx] = 4.0f * c1 * c3 - c2 * c2;
}
)CLC";

// The cutter checks and the bisection of the knife search; it uses the
// records and helpers of kernel_source_p0, compiled with it.
const char* const kernel_source_p1 = R"CLC(
static bool checkBallKniefIntersect_CL(Point_CL c, Point_CL q, float z, float r)
{
    float dx = q.x - c.x;
    float dy = q.y - c.y;
    float d2 = dx * dx + dy * dy;
    if (q.z <= z)
        return false;
    if (q.z >= z + r - 0.001f)
        return d2 < r * r;
    float rise = z + r - q.z;
    return d2 < r * r - rise * rise;
}

static bool checkFlatKniefIntersect_CL(Point_CL c, Point_CL q, float z, float r)
{
    if (q.z <= z)
        return false;
    float dx = q.x - c.x;
    float dy = q.y - c.y;
    return dx * dx + dy * dy < r * r;
}

static bool checkTraperKniefIntersect_CL(Point_CL c, Point_CL q, float z, float r,
                                         float half_angle)
{
    float dx = q.x - c.x;
    float dy = q.y - c.y;
    float d2 = dx * dx + dy * dy;
    if (q.z <= z)
        return false;
    float ratio = tan(half_angle);
    float height = r / ratio;
    if (q.z >= z + height - 0.001f)
        return d2 < r * r;
    float reach = (q.z - z) * ratio;
    return d2 < reach * reach;
}

static bool checkKniefIntersect_CL(Point_CL c, Point_CL q, float z_val, int tool_type,
                                   float knife_radius, float knif_half_angle)
{
    if (tool_type == 0 || tool_type == 4)
        return checkBallKniefIntersect_CL(c, q, z_val, knife_radius);
    if (tool_type == 1)
        return checkFlatKniefIntersect_CL(c, q, z_val, knife_radius);
    if (tool_type == 2 || tool_type == 3)
        return checkTraperKniefIntersect_CL(c, q, z_val, knife_radius, knif_half_angle);
    return false;
}

__kernel void refine_bisect(__global Point_CL* points, __global Point_CL* prev_points,
                            __global Point_CL* next_points, __global const Triangle_CL* tris,
                            __global int* out_intersects, int real_point_count,
                            int real_triangle_count, float z_val, int tool_type,
                            float knife_radius, float knif_half_angle)
{
    int n = get_global_id(0);
    if (n >= real_point_count)
        return;
    out_intersects[n] = 0;
    float reach = knife_radius + 0.05f;
    for (int step = 0; step < 10; ++step) {
        Point_CL p = points[n];
        float best = 3.402823466e+38f;
        bool outer = true;
        bool hit = false;
        for (int t = 0; t < real_triangle_count; ++t) {
            Triangle_CL tri = tris[t];
            float x0 = fmin(tri.a.x, fmin(tri.b.x, tri.c.x));
            float x1 = fmax(tri.a.x, fmax(tri.b.x, tri.c.x));
            float y0 = fmin(tri.a.y, fmin(tri.b.y, tri.c.y));
            float y1 = fmax(tri.a.y, fmax(tri.b.y, tri.c.y));
            if (x1 < p.x - reach || x0 > p.x + reach || y1 < p.y - reach || y0 > p.y + reach)
                continue;
            bool tri_outer = true;
            Point_CL q = point_to_triangle(p, tri, &tri_outer);
            Point_CL pq = sub(p, q);
            float distance = dot_p(pq, pq);
            if (distance < best) {
                best = distance;
                outer = tri_outer;
            }
            if (checkKniefIntersect_CL(p, q, z_val, tool_type, knife_radius, knif_half_angle))
                hit = true;
        }
        if (!hit && outer)
            out_intersects[n] |= 1;
        if (hit) {
            prev_points[n].x = p.x;
            prev_points[n].y = p.y;
        } else {
            next_points[n].x = p.x;
            next_points[n].y = p.y;
        }
        points[n].x = (prev_points[n].x + next_points[n].x) * 0.5f;
        points[n].y = (prev_points[n].y + next_points[n].y) * 0.5f;
    }
}
)CLC";
