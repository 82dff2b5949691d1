// Vertex curvature and the triangle search, on an OpenCL device or the
// processor.
#include "recommend/detect/CurvatureSearch.h"

#include "recommend/detect/DetectOpenCL.h"
#include "recommend/detect/RoundCornerDetector.h"
#include "toolpath/special/slicepath/kernels/SlicePathKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace detect {

namespace {

// Must equal the array lengths in NearInfo_CL, as it bounds the writes and reads of those arrays.
constexpr int kNearSlots = 20;
// Corners handled per kernel run. It caps the flag buffer at 200 bytes per triangle, about 2 MB
// for 10000 triangles, however many corners there are.
constexpr int kSearchBatch = 200;

Point_CL pointCl(const glm::vec3& v)
{
    Point_CL p;
    p.x = v.x, p.y = v.y, p.z = v.z;
    return p;
}

// The kernel's determinant, term by term.
float det3f(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21,
            float a22)
{
    // Expanded along the first row. Each float operation rounds, so regrouping the terms can shift
    // the result and tip a nearly singular matrix across the limit tested in vertexCurvatureTwin.
    return a00 * (a11 * a22 - a12 * a21) - a01 * (a10 * a22 - a12 * a20) +
           a02 * (a10 * a21 - a11 * a20);
}

// Tests the triangle's bounding box, not the triangle itself, against a cube reaching 1 to each
// side of q. Touching counts: with q.x at 0, a box starting at x = 1 meets it and one starting at
// 1.5 does not.
bool boxMeetsCube(const Triangle_CL& t, const Point_CL& q)
{
    const float minX = std::min(t.a.x, std::min(t.b.x, t.c.x));
    const float maxX = std::max(t.a.x, std::max(t.b.x, t.c.x));
    const float minY = std::min(t.a.y, std::min(t.b.y, t.c.y));
    const float maxY = std::max(t.a.y, std::max(t.b.y, t.c.y));
    const float minZ = std::min(t.a.z, std::min(t.b.z, t.c.z));
    const float maxZ = std::max(t.a.z, std::max(t.b.z, t.c.z));
    return minX <= q.x + 1.0f && maxX >= q.x - 1.0f && minY <= q.y + 1.0f && maxY >= q.y - 1.0f &&
           minZ <= q.z + 1.0f && maxZ >= q.z - 1.0f;
}

// Needs one record per point, since both buffers are sized and filled from the point count. A
// false return may leave the table half written; vertexCurvatureTable then refills it on the
// processor.
bool curvatureOnDevice(const std::vector<Point_CL>& points, const std::vector<NearInfo_CL>& infos,
                       CurvatureTable& table)
{
    ClKernelRun run;
    const size_t n = points.size();
    // The buffer is asked for only once the kernel has opened; otherwise -1 stands in for its
    // handle.
    const int pointsBuffer = run.open({kernel_source_p0, kernel_source_p1}, "calcVertexCurvature")
                                 ? run.buffer(n * sizeof(Point_CL), false)
                                 : -1;
    const int infoBuffer = run.buffer(n * sizeof(NearInfo_CL), false);
    const int meanBuffer = run.buffer(n * sizeof(float), true);
    const int gaussBuffer = run.buffer(n * sizeof(float), true);
    const int count = static_cast<int>(n);
    run.argBuffer(0, pointsBuffer);
    run.argBuffer(1, infoBuffer);
    run.argBuffer(2, meanBuffer);
    run.argBuffer(3, gaussBuffer);
    run.arg(4, &count, sizeof(count));
    // Sized before the reads below, which write straight into the vectors' storage.
    table.mean.assign(n, 0.0f);
    table.gauss.assign(n, 0.0f);
    const size_t global[1] = {n};
    // The order matters and the chain stops at the first failure: both inputs go up, the kernel
    // runs, and only then are the results fetched.
    if (run.write(pointsBuffer, points.data(), n * sizeof(Point_CL)) &&
        run.write(infoBuffer, infos.data(), n * sizeof(NearInfo_CL)) && run.run(1, global) &&
        run.read(meanBuffer, table.mean.data(), n * sizeof(float)) &&
        run.read(gaussBuffer, table.gauss.data(), n * sizeof(float))) {
        table.onDevice = true;
        return true;
    }
    // The message outlives the fallback, so a table filled by the processor still tells why the
    // device was not used.
    table.deviceError = run.error();
    return false;
}

bool searchOnDevice(const std::vector<Point_CL>& corners, const std::vector<Triangle_CL>& tris,
                    TriangleSearch& search)
{
    ClKernelRun run;
    const size_t m = tris.size();
    const int pointsBuffer = run.open({kernel_source_aabb}, "intersect_triangles")
                                 ? run.buffer(kSearchBatch * sizeof(Point_CL), false)
                                 : -1;
    const int trisBuffer = run.buffer(m * sizeof(Triangle_CL), false);
    // One byte for each pair of corner and triangle, a row of m triangles per corner: the flag of
    // corner j and triangle t sits at j * m + t.
    const int flagsBuffer = run.buffer(kSearchBatch * m, true);
    const int batch = kSearchBatch, triCount = static_cast<int>(m);
    run.argBuffer(0, pointsBuffer);
    run.argBuffer(1, trisBuffer);
    run.argBuffer(2, flagsBuffer);
    run.arg(3, &batch, sizeof(batch));
    run.arg(4, &triCount, sizeof(triCount));
    std::vector<Point_CL> staged(kSearchBatch);
    std::vector<unsigned char> flags(kSearchBatch * m);
    search.near.assign(corners.size(), {});
    for (size_t start = 0; start < corners.size() && run.ok(); start += kSearchBatch) {
        // The last batch may be short: 450 corners run as 200, 200 and 50.
        const size_t real = std::min<size_t>(kSearchBatch, corners.size() - start);
        // Clears what the previous batch left, so a short batch is padded with zero points while
        // the kernel's sizes stay fixed.
        std::fill(staged.begin(), staged.end(), Point_CL{});
        std::copy(corners.begin() + static_cast<long>(start),
                  corners.begin() + static_cast<long>(start + real), staged.begin());
        const size_t global[2] = {kSearchBatch, m};
        if (!run.write(pointsBuffer, staged.data(), staged.size() * sizeof(Point_CL)) ||
            !run.write(trisBuffer, tris.data(), m * sizeof(Triangle_CL)) || !run.run(2, global) ||
            !run.read(flagsBuffer, flags.data(), flags.size()))
            break;
        // The rows of the zero filler points are not read.
        for (size_t j = 0; j < real; ++j)
            for (size_t t = 0; t < m; ++t)
                if (flags[j * m + t])
                    search.near[start + j].push_back(static_cast<int32_t>(t));
    }
    // Reached after a break as well as after the last batch. Lists from batches that did succeed
    // are dropped, so a partial answer is never returned as a whole one.
    if (!run.ok()) {
        search.deviceError = run.error();
        search.near.clear();
        return false;
    }
    search.onDevice = true;
    return true;
}

} // namespace

// Point, normal and weight of one half-edge share a slot index. With 6 half-edges the counts are 6
// faces and 7 points; with 20 or more both are 20 and the rest are ignored.
NearInfo_CL nearInfoOf(const TvTopoPoint& point)
{
    NearInfo_CL info;
    int taken = 0;
    for (const TvTopoHalfEdge* edge : point.halfEdges) {
        if (taken == kNearSlots)
            break;
        info.near_points[taken] = pointCl(edge->to->position);
        // A half-edge without a face still uses up its slot. Its weight stays 0, which keeps it
        // out of the normal's sum.
        if (edge->face) {
            info.near_face_normals[taken] = pointCl(edge->face->normal);
            info.near_face_areas[taken] = edge->face->weight;
        }
        ++taken;
    }
    info.real_near_face = taken;
    // The point itself lies at offset zero and so adds nothing to the sums of the fit. The face
    // count is taken before this, because the extra slot has no face.
    if (taken < kNearSlots)
        info.near_points[taken++] = pointCl(point.position);
    info.real_near_point = taken;
    return info;
}

// Fits z = c1 x² + c2 xy + c3 y² by least squares to the neighbours, in a frame with its origin at
// p and z along the weighted normal. Both results are NaN where the neighbours do not determine
// the fit.
void vertexCurvatureTwin(const Point_CL& p, const NearInfo_CL& info, float& mean, float& gauss)
{
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    for (int i = 0; i < info.real_near_face && i < kNearSlots; ++i) {
        const float w = info.near_face_areas[i];
        nx += info.near_face_normals[i].x * w;
        ny += info.near_face_normals[i].y * w;
        nz += info.near_face_normals[i].z * w;
    }
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    // If the weighted normals cancel or there are none, this divides 0 by 0. The NaN runs through
    // the frame and the sums and ends in the NaN result below.
    nx /= len, ny /= len, nz /= len;
    // The helper axis is x, or y when the normal lies nearly along x, where the cross product
    // would come out close to zero and give no usable direction.
    float ax = 1.0f, ay = 0.0f;
    const float az = 0.0f;
    if (std::fabs(nx) > 0.9f)
        ax = 0.0f, ay = 1.0f;
    float ux = ay * nz - az * ny, uy = az * nx - ax * nz, uz = ax * ny - ay * nx;
    const float ul = std::sqrt(ux * ux + uy * uy + uz * uz);
    ux /= ul, uy /= ul, uz /= ul;
    float vx = ny * uz - nz * uy, vy = nz * ux - nx * uz, vz = nx * uy - ny * ux;
    const float vl = std::sqrt(vx * vx + vy * vy + vz * vz);
    vx /= vl, vy /= vl, vz /= vl;
    const int n = std::min(info.real_near_point, kNearSlots);
    float m00 = 0, m01 = 0, m02 = 0, m11 = 0, m12 = 0, m22 = 0, b0 = 0, b1 = 0, b2 = 0;
    for (int i = 0; i < n; ++i) {
        const float dx = info.near_points[i].x - p.x;
        const float dy = info.near_points[i].y - p.y;
        const float dz = info.near_points[i].z - p.z;
        const float x = dx * ux + dy * uy + dz * uz;
        const float y = dx * vx + dy * vy + dz * vz;
        const float z = dx * nx + dy * ny + dz * nz;
        const float r0 = x * x, r1 = x * y, r2 = y * y;
        // The matrix is symmetric, so only its upper triangle is summed; the determinants below
        // use the mixed terms twice.
        m00 += r0 * r0, m01 += r0 * r1, m02 += r0 * r2;
        m11 += r1 * r1, m12 += r1 * r2, m22 += r2 * r2;
        b0 += r0 * z, b1 += r1 * z, b2 += r2 * z;
    }
    // The processor's limit: it shrinks with the cube of the trace below a
    // trace of 1, so a fine mesh is measured like a coarse one.
    const float trace = m00 + m11 + m22;
    // The determinant scales like the cube of the trace, so the limit follows it: a trace of 0.01
    // lowers it from 1e-12 to 1e-18.
    const float limit = 1e-12f * std::min(1.0f, trace * trace * trace);
    const float det = det3f(m00, m01, m02, m01, m11, m12, m02, m12, m22);
    // Written as a negation so that a NaN determinant also lands here. The separate test for zero
    // is needed because the limit itself can underflow to 0: a trace of 1e-12 asks for 1e-48,
    // below the smallest float.
    if (!(std::fabs(det) >= limit && det != 0.0f)) {
        mean = gauss = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    // Cramer's rule: the right-hand side b replaces the first, second and third column in turn.
    const float c1 = det3f(b0, m01, m02, b1, m11, m12, b2, m12, m22) / det;
    const float c2 = det3f(m00, b0, m02, m01, b1, m12, m02, b2, m22) / det;
    const float c3 = det3f(m00, m01, b0, m01, m11, b1, m02, m12, b2) / det;
    mean = (c1 + c3) * 0.5f;
    // The determinant of the fitted surface's second derivatives 2 c1, c2 and 2 c3. A bowl with c1
    // = c3 = 0.05 and c2 = 0 gives 0.01; a saddle comes out negative.
    gauss = 4.0f * c1 * c3 - c2 * c2;
}

// Entry i belongs to points[i]. Empty input or lists of different lengths give an empty table, and
// a device that fails is replaced by the processor without the caller having to ask.
CurvatureTable vertexCurvatureTable(const std::vector<Point_CL>& points,
                                    const std::vector<NearInfo_CL>& infos, GapDevice device)
{
    CurvatureTable table;
    if (points.empty() || infos.size() != points.size())
        return table;
    if (device == GapDevice::Device && curvatureOnDevice(points, infos, table))
        return table;
    table.onDevice = false;
    table.mean.assign(points.size(), 0.0f);
    table.gauss.assign(points.size(), 0.0f);
    for (size_t i = 0; i < points.size(); ++i)
        vertexCurvatureTwin(points[i], infos[i], table.mean[i], table.gauss[i]);
    return table;
}

// Lists, for each triangle corner, the triangles whose boxes come near it. Corner c of triangle k
// has entry 3k + c, and its list rises by triangle index.
TriangleSearch searchTriangles(const std::vector<Triangle>& triangles, GapDevice device)
{
    TriangleSearch search;
    if (triangles.empty())
        return search;
    std::vector<Point_CL> corners;
    std::vector<Triangle_CL> tris;
    corners.reserve(triangles.size() * 3);
    tris.reserve(triangles.size());
    for (const Triangle& t : triangles) {
        Triangle_CL cl;
        cl.a = pointCl(t.vertices[0]), cl.b = pointCl(t.vertices[1]), cl.c = pointCl(t.vertices[2]);
        tris.push_back(cl);
        corners.push_back(cl.a), corners.push_back(cl.b), corners.push_back(cl.c);
    }
    if (device == GapDevice::Device && searchOnDevice(corners, tris, search))
        return search;
    search.onDevice = false;
    search.near.assign(corners.size(), {});
    // Tries each corner against each triangle, so the work grows with the square of the count:
    // 1000 triangles take 3 million box tests.
    for (size_t p = 0; p < corners.size(); ++p)
        for (size_t t = 0; t < tris.size(); ++t)
            if (boxMeetsCube(tris[t], corners[p]))
                search.near[p].push_back(static_cast<int32_t>(t));
    return search;
}

} // namespace detect

std::vector<float> RoundCornerDetector::detect_gpu(const std::vector<Triangle>& triangles)
{
    std::vector<Point_CL> points;
    std::vector<NearInfo_CL> infos;
    {
        // The block ends the map's life before the curvature run; the points and records hold
        // copies and need nothing from it.
        const TopoTriangleMap map = createTopoTriangleMap(triangles);
        points.reserve(map.points.size());
        infos.reserve(map.points.size());
        for (const TvTopoPoint* point : map.points) {
            points.push_back(detect::pointCl(point->position));
            infos.push_back(detect::nearInfoOf(*point));
        }
    }
    const detect::CurvatureTable table =
        detect::vertexCurvatureTable(points, infos, detect::GapDevice::Device);
    std::vector<float> radii(table.mean.size());
    // A mean of 0 gives infinity, a NaN stays NaN, and the sign is kept, so callers must expect
    // values that are not finite or are negative. The order is that of the map's points.
    for (size_t i = 0; i < radii.size(); ++i)
        radii[i] = 1.0f / table.mean[i];
    return radii;
}

// Passes on the lists alone; whether the device or the processor made them, and any device error,
// is dropped here.
std::vector<std::vector<int32_t>> searchTriangleMap_gpu(const std::vector<Triangle>& triangles)
{
    return detect::searchTriangles(triangles, detect::GapDevice::Device).near;
}
