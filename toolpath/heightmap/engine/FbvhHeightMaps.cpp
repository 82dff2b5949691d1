// Model triangles, their tree and the top-down height map: one vertical
// ray a cell from above the stock to the top of the model.
#include "toolpath/heightmap/engine/DownwardCast.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include "geometry/ElapseTime.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/heightmap/engine/SceneFrame.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <omp.h>
#include <stdexcept>

namespace fbvh {

namespace {

// Meshes become triangles in the work coordinate frame, a bounding volume hierarchy is built over
// them, and rays cast against that tree give the height map or the range of rows a cylindrical job
// covers. The setTriangles methods load and build in one go, while collectTrianglesFromMeshes
// leaves the tree as it was, so buildBvh has to follow it. Both generateHeightMap forms choose a
// grid box in world coordinates and hand it to rasterHeightMap, which shifts it into the
// triangles' frame. They load no triangles themselves, so the tree must already match the model.
const char* const kTooManyCells = "Height map exceeds the supported cell count.";

// Corners are read in threes and an incomplete last group is dropped: seven corners give two
// triangles.
void appendTriangles(std::vector<bvh::Triangle<float>>& out, Mesh* mesh, const glm::mat4& toFrame)
{
    if (!mesh || !mesh->geometry)
        return;
    const std::vector<glm::vec3> corners = mesh->geometry->getTriangleList();
    const glm::mat4 m = toFrame * mesh->worldMatrix;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        out.emplace_back(glm::vec3(m * glm::vec4(corners[i], 1.0f)),
                         glm::vec3(m * glm::vec4(corners[i + 1], 1.0f)),
                         glm::vec3(m * glm::vec4(corners[i + 2], 1.0f)));
}

// Row numbers from box bounds; far bounds (empty boxes, tiny cells) are
// held inside int instead of overflowing.
int rowOf(double value)
{
    // std::clamp would pass NaN through, and converting NaN to int is undefined.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, -2.0e9, 2.0e9));
}

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void FBVH::setTrianglesFromMesh(Scene* target, Mesh* mesh)
{
    // Returning before the clear keeps the previous triangles and tree usable.
    if (!mesh)
        return;
    // A null target keeps the scene set earlier.
    if (target)
        scene = target;
    triangles.clear();
    appendTriangles(triangles, mesh, worldToCoordinate(scene));
    buildBvh();
    const std::vector<glm::polygon> outlines = getTrianglesClipper(scene, mesh, true);
    if (!outlines.empty())
        boundary = outlines.front();
}

// Only meshes with a Model or StepModel bit are taken. An empty list changes nothing, but a list
// without a matching mesh still clears the triangles.
void FBVH::collectTrianglesFromMeshes(Scene* target, const std::vector<Mesh*>& meshes, bool)
{
    if (meshes.empty())
        return;
    if (target)
        scene = target;
    triangles.clear();
    const glm::mat4 toFrame = worldToCoordinate(scene);
    for (Mesh* mesh : meshes)
        if (mesh && (mesh->kind & (MeshType::Model | MeshType::StepModel)) != 0)
            appendTriangles(triangles, mesh, toFrame);
}

void FBVH::setTrianglesFromMeshes(Scene* target, const std::vector<Mesh*>& meshes, bool unused)
{
    if (meshes.empty())
        return;
    collectTrianglesFromMeshes(target, meshes, unused);
    buildBvh();
}

void FBVH::buildBvh()
{
    elapse_time("begin build bvh");
    bvh::BinnedSahBuilder<float>::build(triangleBvh, triangles);
    elapse_time("end build bvh");
}

namespace {

// The common raster over the grid box G (world), shared by both builds.
void rasterHeightMap(FBVH& engine, glm::AABB grid, const glm::AABB& stock)
{
    const glm::mat4 toFrame = worldToCoordinate(engine.scene);
    // The box is moved by the translation column alone, so grid and triangles agree only while the
    // matrix neither rotates nor scales.
    const glm::vec3 t(toFrame[3]);
    const float x0 = grid.min.x + t.x;
    const float y0 = grid.min.y + t.y;
    const float x1 = grid.max.x + t.x;
    const float y1 = grid.max.y + t.y;
    const float zTop = grid.max.z + t.z;
    // Height given to cells whose ray hits nothing: the depth limit below the frame's zero, or
    // else the bottom of the grid box.
    const float zFill = engine.limitDepth ? -engine.depthLimit : grid.min.z + t.z;
    if (!grid.isEmpty() && (!finite(glm::vec3(x0, y0, zTop)) || !finite(glm::vec3(x1, y1, zFill))))
        throw std::length_error(kTooManyCells);

    // Counted in full before the old map goes.
    const std::vector<float> ys = gridPositions(y0, y1, engine.cellSize, kMaxHeightMapCells);
    // The column limit is the share of the cell cap left by the rows, so the product stays within
    // it: a cap of 1000 with 30 rows allows 33 columns, or 990 cells.
    const std::vector<float> xs = gridPositions(
        x0, x1, engine.cellSize, ys.empty() ? kMaxHeightMapCells : kMaxHeightMapCells / ys.size());

    auto map = std::make_unique<HeightMap<glm::vec3>>(castDownward(engine, xs, ys, zTop, zFill));
    engine.heightMap = std::move(map);
    glm::AABB remain = stock;
    remain.translate(t);
    engine.remainBox = remain;
}

} // namespace

// Box a gathers the wanted area, b bounds it, and their overlap becomes the grid. With boundType
// 1, d = 10, o = 2 and a stock ending at x = 100, containment 2, 1 and 0 reach 102, 107 and 97.
// Wider meshes push the grid further, but not past b at 112. For other bound types b is the stock
// itself.
void FBVH::generateHeightMap(const std::vector<Mesh*>& meshes)
{
    const glm::AABB s = stockBox(scene);
    const float d = toolDiameter;
    const float o = boundOffset;
    // Both corners carry z 0, so extending a box by them also stretches it to world z 0.
    const auto point = [](const glm::vec3& corner, float add) {
        return glm::vec3(corner.x + add, corner.y + add, 0.0f);
    };
    glm::AABB a;
    for (Mesh* mesh : meshes)
        if (mesh)
            a.extend(mesh->getWorldBounds());
    glm::AABB b;
    if (boundType == 1) {
        switch (toolContainment) {
        case 2:
            a.extend(point(s.max, o));
            a.extend(point(s.min, -o));
            break;
        case 1:
            a.extend(point(s.max, d / 2 + o));
            a.extend(point(s.min, -d / 2 - o));
            break;
        case 0:
            a.extend(point(s.max, -d / 2 + o));
            a.extend(point(s.min, d / 2 - o));
            break;
        // With any other containment the mesh bounds alone set a.
        default:
            break;
        }
        b.extend(point(s.max, d + o));
        b.extend(point(s.min, -d - o));
    } else {
        a.extend(point(s.max, d + o));
        a.extend(point(s.min, -d - o));
        b = s;
    }
    glm::AABB g = a.overlappedBox(b);
    // Set after the overlap so that the clipping cannot lower it. This is where the rays start,
    // and triangles above it are not seen.
    g.max.z = s.max.z + safeHeight;
    rasterHeightMap(*this, g, s);
}

// The mesh box grows by one and a half tool diameters plus the offset, then is cut to the stock:
// diameter 10 and offset 2 add 17 on each side in x and y.
void FBVH::generateHeightMap(Mesh* mesh)
{
    if (!mesh)
        return;
    const glm::AABB s = stockBox(scene);
    glm::AABB a = mesh->getWorldBounds();
    const auto grow = float(1.5 * double(toolDiameter) + double(boundOffset));
    // An empty box has no real bounds to widen and must stay empty.
    if (!a.isEmpty()) {
        a.min.x -= grow;
        a.min.y -= grow;
        a.max.x += grow;
        a.max.y += grow;
    }
    glm::AABB g = a.overlappedBox(s);
    g.max.z = s.max.z + safeHeight;
    rasterHeightMap(*this, g, s);
}

// Returns in z the lowest height in a window centred on the cell, with x and y zero. The window
// runs across columns when wrap is set and across rows otherwise.
glm::vec3 FBVH::safePathGetPixelInt(HeightMap<glm::vec3>& map, int column, int row, int window,
                                    int wrap)
{
    const auto cell = [&map](int c, int r) {
        // Cells off the map read as 0 and still take part in the minimum, so they pull positive
        // heights down to 0.
        if (c < 0 || r < 0 || c >= map.width || r >= map.height)
            return 0.0f;
        return map.data[std::size_t(r) * std::size_t(map.width) + std::size_t(c)].z;
    };
    // The wrap and clamp follow the engine's own map; without one, `map`.
    const int ownWidth = heightMap ? heightMap->width : map.width;
    const int ownHeight = heightMap ? heightMap->height : map.height;
    const double capValue = cylinderDiameter * 0.5 + double(heightCapMargin);
    const auto cap = float(capValue);
    float h = cell(column, row);
    if (capHeights)
        h = std::min(h, cap);
    if (window == 1)
        return glm::vec3(0.0f, 0.0f, h);
    // The window is symmetric, so sizes 4 and 5 both cover five cells.
    const int k = window / 2;
    for (int i = -k; i <= k; ++i) {
        float value = 0.0f;
        if (wrap) {
            int c = column + i;
            // Columns close into a ring: with 360 of them, -3 becomes 357 and 362 becomes 2.
            if (ownWidth > 0) {
                if (c < 0)
                    c += ownWidth;
                else if (c >= ownWidth)
                    c %= ownWidth;
            }
            value = cell(c, row);
        } else if (column >= 0 && column < map.width) {
            // Rows do not wrap. Past either end the edge row is repeated, which keeps the 0 of
            // missing cells out of the minimum.
            const int r = std::clamp(row + i, 0, std::max(ownHeight - 1, 0));
            value = cell(column, r);
        }
        h = std::min(h, value);
    }
    if (capHeights)
        h = std::min(h, cap);
    return glm::vec3(0.0f, 0.0f, h);
}

void FBVH::getMaxAndMinX(int& first, int& last)
{
    const glm::vec3 p = coordinateOrigin(scene);
    const int columns = std::max(cylinderColumns, 1);
    // The first and last ray with a hit. Only whether a ray hits matters,
    // so each stops at its first triangle. The rays are taken from both
    // ends inwards, and one lying between two rays known to hit is passed
    // by: it can be neither the first nor the last, so a part that fills
    // most of the map costs the rays near its ends instead of every ray.
    // The extremes are hits found on any thread, so the answer is the same
    // on any schedule.
    const auto count = static_cast<long long>(cylinderRays.size());
    // An entry's y and z are its offset from the axis through cylinderOrigin, and the ray runs
    // from there straight back to the axis.
    const auto hits = [&](long long i) {
        const glm::vec4& entry = cylinderRays[static_cast<std::size_t>(i)];
        bvh::Ray<float> ray;
        ray.tmin = 0.0f;
        ray.tmax = FLT_MAX;
        ray.origin = glm::vec3(entry.x + cylinderStart.x, cylinderOrigin.y + entry.y,
                               cylinderOrigin.z + entry.z);
        const glm::vec3 towards(0.0f, -entry.y, -entry.z);
        const float length = glm::length(towards);
        // An entry on the axis has no direction, and normalising it would divide by zero. The
        // negated test also rejects NaN.
        if (!(length > 0.0f))
            return false;
        ray.direction = towards / length;
        return bvh::anyHit(triangleBvh, triangles, ray);
    };
    // Both start outside the index range, so the first hit replaces them and no ray is skipped
    // before that.
    std::atomic<long long> firstKnown{count};
    std::atomic<long long> lastKnown{-1};
#pragma omp parallel for schedule(dynamic, 256) if (count > 256 && !omp_in_parallel())
    for (long long k = 0; k < count; ++k) {
        // Alternates between the ends: six rays are visited as 0, 5, 1, 4, 2, 3.
        const long long i = k % 2 == 0 ? k / 2 : count - 1 - k / 2;
        // firstKnown only falls and lastKnown only rises, so a stale relaxed read may cost an
        // extra ray but cannot skip a needed one.
        if (i > firstKnown.load(std::memory_order_relaxed) &&
            i < lastKnown.load(std::memory_order_relaxed))
            continue;
        if (!hits(i))
            continue;
        long long seen = firstKnown.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once this index is stored or another
        // thread holds a smaller one.
        while (i < seen && !firstKnown.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
        }
        seen = lastKnown.load(std::memory_order_relaxed);
        while (i > seen && !lastKnown.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
        }
    }
    const long long firstHit = firstKnown.load();
    const long long lastHit = lastKnown.load();
    // Without a hit these wide values leave the range to the box limits below.
    int lo = -10000000;
    int hi = 9999999;
    if (lastHit >= 0) {
        // Rays are stored row by row: with 100 columns, ray 250 lies in row 2.
        lo = int(std::size_t(firstHit) / std::size_t(columns));
        hi = int(std::size_t(lastHit) / std::size_t(columns));
    }
    // Rows count from the grid's start, not from the work origin: a stock
    // that begins away from x 0 would otherwise cut the range short.
    const float cs = cellSize;
    const float x0 = cylinderStart.x;
    // Rounding up here and down for hi keeps only rows inside the boxes: start 10, cell 0.5 and a
    // lower bound of 10.7 give 1.4, so row 2.
    lo = std::max(lo, rowOf(std::ceil(
                          (std::max(localStockBox.min.x, cylinderMeshBox.min.x - p.x) - x0) / cs)));
    hi = std::min(hi, rowOf(std::floor(
                          (std::min(localStockBox.max.x, cylinderMeshBox.max.x - p.x) - x0) / cs)));
    // Replaces hi instead of narrowing it: 1000 rays at width 100 make row 9 the last.
    if (!haveTailTop && !cylinderMapVariant1) {
        const int width = heightMap && heightMap->width > 0 ? heightMap->width : columns;
        hi = int(cylinderRays.size() / std::size_t(width)) - 1;
    }
    if (limitXByMesh && limitXMesh) {
        const glm::AABB l = limitXMesh->getWorldBounds();
        lo = std::max(lo, rowOf(std::ceil((l.min.x - p.x - x0) / cs)));
        hi = std::min(hi, rowOf(std::floor((l.max.x - p.x - x0) / cs)));
        // The tool radius in whole rows: diameter 10 and cell 1 give k = 5, raising lo by 5 and
        // lowering hi by 4.
        const int k = rowOf(std::ceil(double(toolDiameter) * 0.5 / double(cs)));
        lo += k;
        hi -= k - 1;
    }
    // When the limits cross, first comes back greater than last.
    first = lo;
    last = hi;
}

// The far end is included only if a step lands on it: 0 to 1.1 by 0.25 gives five values, ending
// at 1. A reversed or NaN range gives none.
std::vector<float> gridPositions(float from, float to, float step, std::size_t limit)
{
    std::vector<float> values;
    if (!(to >= from))
        return values;
    for (float v = from; v <= to;) {
        if (values.size() >= limit)
            throw std::length_error(kTooManyCells);
        values.push_back(v);
        const float next = v + step;
        // A zero, negative or NaN step, or one too small to change v in float, would never finish.
        // At 16777216, for instance, adding 0.5 changes nothing.
        if (!(next > v))
            throw std::length_error(kTooManyCells);
        v = next;
    }
    return values;
}

HeightMap<glm::vec3> castDownward(const FBVH& engine, const std::vector<float>& xs,
                                  const std::vector<float>& ys, float rayTop, float fill)
{
    HeightMap<glm::vec3> map(int32_t(xs.size()), int32_t(ys.size()));
    const int rows = map.height;
    const int columns = map.width;
#pragma omp parallel for schedule(dynamic, 4)
    // The engine is only read, and each row has its own ray and its own cells, so the threads need
    // no lock.
    for (int r = 0; r < rows; ++r) {
        bvh::Ray<float> ray;
        ray.direction = glm::vec3(0.0f, 0.0f, -1.0f);
        ray.tmin = 0.0f;
        ray.tmax = FLT_MAX;
        for (int c = 0; c < columns; ++c) {
            const float x = xs[std::size_t(c)];
            const float y = ys[std::size_t(r)];
            ray.origin = glm::vec3(x, y, rayTop);
            const auto hit = bvh::closestHit(engine.triangleBvh, engine.triangles, ray);
            // The direction has unit length, so the distance is the drop in height: top 50 and
            // distance 12 give 38.
            map.data[std::size_t(r) * std::size_t(columns) + std::size_t(c)] =
                glm::vec3(x, y, hit ? rayTop - hit->distance : fill);
        }
    }
    return map;
}

} // namespace fbvh
