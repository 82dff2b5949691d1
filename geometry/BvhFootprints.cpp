// Drop-cutter queries on the processor over all the footprints of a query:
// a downward ray meets the triangles under them (BvhFootprintTriangles.cpp),
// any other casts every cell, as the kernel bvh_query_footprints does.
#include "geometry/Bvh.h"
#include "geometry/BvhFootprintCells.h"
#include "geometry/QueryMemo.h"

#include <algorithm>
#include <cmath>
#include <omp.h>
#include <stdexcept>
#include <vector>

namespace BVHImp {

FootprintCells footprintCells(const std::vector<FootprintLayer>& layers, float pixelStep)
{
    if (layers.size() > 32)
        throw std::invalid_argument("A drop-cutter query takes at most 32 footprints.");
    FootprintCells out;
    for (std::size_t n = 0; n < layers.size(); ++n) {
        const FootprintLayer& layer = layers[n];
        out.layers |= 1u << n;
        if (layer.knife == nullptr || layer.width <= 0 || layer.height <= 0)
            continue;
        const float halfW = float(layer.width - 1) * pixelStep * 0.5f;
        const float halfH = float(layer.height - 1) * pixelStep * 0.5f;
        for (int ky = 0; ky < layer.height; ++ky)
            for (int kx = 0; kx < layer.width; ++kx) {
                const float k =
                    layer.knife[std::size_t(ky) * std::size_t(layer.width) + std::size_t(kx)];
                if (!(k >= 0.0f))
                    continue;
                out.cells.push_back({layer.shift.x, layer.shift.y, halfW, halfH,
                                     float(kx) * pixelStep, float(ky) * pixelStep, k, uint32_t(n)});
                out.layersWithCells |= 1u << n;
            }
    }
    std::stable_sort(
        out.cells.begin(), out.cells.end(),
        [](const FootprintCell& a, const FootprintCell& b) { return a.knife > b.knife; });
    return out;
}

namespace {

// Downward rays walked together: a pass's neighbouring samples share most
// of the leaves under their footprints.
constexpr std::size_t kRaysTogether = 16;

// The distance to the nearest hit of a cell's cast nearer than `limit`, or
// `limit` itself.
float castCell(const BVH& tree, const glm::ray& in, const FootprintCell& c, float heightMax,
               float limit)
{
    Ray ray;
    ray.O = glm::vec3(in.origin.x + c.shiftX - c.halfW + c.cellX,
                      in.origin.y + c.shiftY - c.halfH + c.cellY, heightMax);
    ray.D = in.direction;
    ray.rD = glm::vec3(1.0f / in.direction.x, 1.0f / in.direction.y, 1.0f / in.direction.z);
    ray.hit.t = limit;
    tree.Intersect(ray);
    return ray.hit.t;
}

// Whether a layer the walk met no hit in has none under any of its cells:
// one query of that layer alone would answer heightMin.
bool missesALayer(const BVH& tree, const glm::ray& in, const FootprintCells& cells, float heightMax,
                  uint32_t hit)
{
    if (cells.layersWithCells != cells.layers)
        return true;
    for (const FootprintCell& c : cells.cells) {
        if ((hit & cells.layers) == cells.layers)
            return false;
        if ((hit >> c.layer & 1u) == 0 && castCell(tree, in, c, heightMax, kNoHit) < kNoHit)
            hit |= 1u << c.layer;
    }
    return (hit & cells.layers) != cells.layers;
}

// The best height by casting every cell down the tree, for a ray that is
// not vertical. Only a hit nearer than heightMax + knife - best can raise
// best; each cast is told to look no farther, with a slack far above the
// roundings of that sum and of the height below, so every hit that could
// raise it is still found, at its own t.
FootprintDrop dropByCasts(const BVH& tree, const glm::ray& in, const FootprintCells& cells,
                          float heightMax)
{
    FootprintDrop d;
    for (const FootprintCell& c : cells.cells) {
        float limit = kNoHit;
        if (d.best != -kNoHit) {
            const float reach = heightMax + c.knife - d.best;
            limit = std::min(kNoHit, reach + 1e-5f * (std::fabs(heightMax) + std::fabs(c.knife) +
                                                      std::fabs(d.best) + 1.0f));
            if (!(limit > 0.0001f))
                continue; // hits count only beyond 0.0001
        }
        const float t = castCell(tree, in, c, heightMax, limit);
        if (t < limit) {
            d.best = std::max(d.best, heightMax - t + c.knife);
            d.hit |= 1u << c.layer;
        }
    }
    return d;
}

// The seed of a downward ray's walk: the hit of its highest cell (a
// ball's middle), which most often stands so high already that few other
// cells can raise it.
FootprintDrop highestCellDrop(const BVH& tree, const glm::ray& in, const FootprintCells& cells,
                              float heightMax)
{
    FootprintDrop d;
    const FootprintCell& first = cells.cells.front();
    const float t = castCell(tree, in, first, heightMax, kNoHit);
    if (t < kNoHit)
        d = {heightMax - t + first.knife, 1u << first.layer};
    return d;
}

// The best height of each ray's footprint over every cell and the layers
// it met, before the query's floor and the knife's centre are applied. A
// run of downward rays meets the triangles under its footprints once each
// ray, from its seed; any other ray casts every cell.
void dropOverCells(const BVH& tree, const glm::ray* rays, std::size_t count,
                   const FootprintCells& cells, const FootprintGrids& grids, float heightMax,
                   FootprintDrop* drops)
{
    std::size_t k = 0;
    while (k < count) {
        if (rays[k].direction != glm::vec3(0.0f, 0.0f, -1.0f)) {
            drops[k] = dropByCasts(tree, rays[k], cells, heightMax);
            ++k;
            continue;
        }
        std::size_t end = k;
        glm::vec3 origins[kRaysTogether];
        while (end < count && end - k < kRaysTogether &&
               rays[end].direction == glm::vec3(0.0f, 0.0f, -1.0f)) {
            origins[end - k] = rays[end].origin;
            drops[end] = highestCellDrop(tree, rays[end], cells, heightMax);
            ++end;
        }
        dropOverTrianglesTogether(tree, origins, end - k, grids, heightMax, drops + k);
        k = end;
    }
}

float answerOf(const BVH& tree, const glm::ray& in, const FootprintCells& cells, FootprintDrop d,
               float heightMax, float heightMin, float knifeMaxCenter)
{
    if (d.best == -kNoHit)
        return heightMin;
    // A layer with nothing below answers heightMin on its own, which only
    // counts where it stands above the others' answer. The walk stops
    // short once no hit can raise the best, so a layer it met nothing in
    // is looked for below in full.
    const float answer = d.best - knifeMaxCenter;
    if (answer < heightMin && missesALayer(tree, in, cells, heightMax, d.hit))
        return heightMin;
    return answer;
}

// The drops of the last downward queries: a relief generated again with
// other depths asks the very same footprints over the same model. The
// answers hold neither the floor nor the knife's centre, applied after.
QueryMemo<FootprintDrop>& droppedBefore()
{
    static QueryMemo<FootprintDrop> memo(2000000);
    return memo;
}

} // namespace

void forgetFootprintDrops()
{
    droppedBefore().forget();
}

namespace {

// What a downward query's drops are made from besides the tree and the
// rays' positions; empty where a ray is not downward (those are not kept).
std::vector<uint8_t> downwardQuery(const std::vector<glm::ray>& rays,
                                   const std::vector<FootprintLayer>& layers, float pixelStep,
                                   float heightMax, std::vector<glm::vec2>& points)
{
    std::vector<uint8_t> numbers;
    points.clear();
    points.reserve(rays.size());
    for (const glm::ray& r : rays) {
        if (r.direction != glm::vec3(0.0f, 0.0f, -1.0f))
            return numbers;
        points.emplace_back(r.origin.x, r.origin.y);
    }
    appendBytes(numbers, &pixelStep, 1);
    appendBytes(numbers, &heightMax, 1);
    for (const FootprintLayer& layer : layers) {
        const int size[2] = {layer.knife ? layer.width : 0, layer.knife ? layer.height : 0};
        appendBytes(numbers, size, 2);
        appendBytes(numbers, &layer.shift, 1);
        if (size[0] > 0 && size[1] > 0)
            appendBytes(numbers, layer.knife, std::size_t(size[0]) * std::size_t(size[1]));
    }
    return numbers;
}

} // namespace

void BVH::IntersectCPUArray(const std::vector<glm::ray>& rays, const float* knife_map_data,
                            int width_knife, int height_knife, float pixel_step, float height_max,
                            float height_min, float knife_max_center, float* output) const
{
    IntersectCPUFootprints(rays, {FootprintLayer{knife_map_data, width_knife, height_knife, {}}},
                           pixel_step, height_max, height_min, knife_max_center, output);
}

void BVH::IntersectCPUFootprints(const std::vector<glm::ray>& rays,
                                 const std::vector<FootprintLayer>& layers, float pixel_step,
                                 float height_max, float height_min, float knife_max_center,
                                 float* output) const
{
    const FootprintCells cells = footprintCells(layers, pixel_step);
    const FootprintGrids grids = footprintGrids(layers, pixel_step);
    if (cells.cells.empty()) {
        std::fill(output, output + rays.size(), height_min);
        return;
    }
    std::vector<glm::vec2> points;
    const std::vector<uint8_t> numbers =
        downwardQuery(rays, layers, pixel_step, height_max, points);
    const TreePrint print = numbers.empty() ? TreePrint{} : treePrint(*this);
    std::vector<FootprintDrop> drops;
    const bool recalled = !numbers.empty() && droppedBefore().recall(print, numbers, points, drops);
    const auto count = int64_t(rays.size());
    if (!recalled) {
        drops.assign(rays.size(), FootprintDrop{});
        // Each run of rays writes its own drops, so the split changes no
        // result; rays over several layers take longer, so they go in
        // smaller chunks.
        const auto runs = int64_t((rays.size() + kRaysTogether - 1) / kRaysTogether);
        const int chunk = layers.size() > 1 ? 1 : 4;
#pragma omp parallel for schedule(dynamic, chunk) if (runs > 4 && !omp_in_parallel())
        for (int64_t run = 0; run < runs; ++run) {
            const std::size_t from = std::size_t(run) * kRaysTogether;
            dropOverCells(*this, rays.data() + from, std::min(kRaysTogether, rays.size() - from),
                          cells, grids, height_max, drops.data() + from);
        }
    }
#pragma omp parallel for schedule(dynamic, 256) if (count > 256 && !omp_in_parallel())
    for (int64_t r = 0; r < count; ++r)
        output[r] = answerOf(*this, rays[size_t(r)], cells, drops[size_t(r)], height_max,
                             height_min, knife_max_center);
    if (!recalled && !numbers.empty())
        droppedBefore().keep(print, numbers, std::move(points), std::move(drops));
}

} // namespace BVHImp
