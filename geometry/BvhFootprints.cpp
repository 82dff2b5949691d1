// Drop-cutter queries on the processor: one walk over the cells of all the
// footprints of a query, as the kernel bvh_query_footprints walks them.
#include "geometry/Bvh.h"
#include "geometry/BvhFootprintCells.h"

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
    for (std::size_t k = 0; k < out.cells.size(); ++k) {
        const FootprintCell& c = out.cells[k];
        const float x = c.shiftX - c.halfW + c.cellX, y = c.shiftY - c.halfH + c.cellY;
        out.lowX = k == 0 ? x : std::min(out.lowX, x);
        out.highX = k == 0 ? x : std::max(out.highX, x);
        out.lowY = k == 0 ? y : std::min(out.lowY, y);
        out.highY = k == 0 ? y : std::max(out.highY, y);
    }
    std::stable_sort(
        out.cells.begin(), out.cells.end(),
        [](const FootprintCell& a, const FootprintCell& b) { return a.knife > b.knife; });
    return out;
}

namespace {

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

// The highest any leaf of the tree reaches over the footprint of a
// downward ray (its casts' box, widened past every rounding of their
// origins): no cast of the ray meets the model above it. kNoHit where the
// ray is not vertical, -kNoHit where no leaf lies under the footprint.
float highestUnder(const BVH& tree, const glm::ray& in, const FootprintCells& cells)
{
    if (in.direction != glm::vec3(0.0f, 0.0f, -1.0f) || tree.triangleCount() == 0 ||
        tree.nodes() == nullptr || tree.nodesUsed() == 0)
        return kNoHit;
    constexpr float kPad = 0.01f;
    const float lowX = in.origin.x + cells.lowX - kPad, highX = in.origin.x + cells.highX + kPad;
    const float lowY = in.origin.y + cells.lowY - kPad, highY = in.origin.y + cells.highY + kPad;
    const BVHNode* nodes = tree.nodes();
    float top = -kNoHit;
    std::vector<uint32_t> stack{0};
    while (!stack.empty()) {
        const BVHNode& n = nodes[stack.back()];
        stack.pop_back();
        if (n.maxz <= top || n.maxx < lowX || n.minx > highX || n.maxy < lowY || n.miny > highY)
            continue;
        if (n.isLeaf()) {
            top = n.maxz;
            continue;
        }
        stack.push_back(n.leftFirst);
        stack.push_back(n.leftFirst + 1);
    }
    return top;
}

float dropOverCells(const BVH& tree, const glm::ray& in, const FootprintCells& cells,
                    float heightMax, float heightMin, float knifeMaxCenter)
{
    float best = -kNoHit;
    uint32_t hit = 0;
    // No cast meets the model above `top`: once the best height stands
    // clear above what a cell could give there, neither it nor any later
    // cell (their knife values fall, the best only rises) raises it. The
    // margin lies far above the roundings of a hit's height, so the
    // answer is the one every cast would give; a layer left unhit is
    // still looked for below.
    const float top = highestUnder(tree, in, cells);
    for (const FootprintCell& c : cells.cells) {
        if (best != -kNoHit && top < kNoHit &&
            top + c.knife + 1e-3f +
                    1e-5f * (std::fabs(heightMax) + std::fabs(top) + std::fabs(c.knife) +
                             std::fabs(best)) <
                best)
            break;
        // Only a hit nearer than heightMax + knife - best can raise best;
        // the traversal is told to look no farther, with a slack far above
        // the roundings of that sum and of the height below, so every hit
        // that could raise it is still found, at its own t.
        float limit = kNoHit;
        if (best != -kNoHit) {
            const float reach = heightMax + c.knife - best;
            limit = std::min(kNoHit, reach + 1e-5f * (std::fabs(heightMax) + std::fabs(c.knife) +
                                                      std::fabs(best) + 1.0f));
            if (!(limit > 0.0001f))
                continue; // hits count only beyond 0.0001
        }
        const float t = castCell(tree, in, c, heightMax, limit);
        if (t < limit) {
            best = std::max(best, heightMax - t + c.knife);
            hit |= 1u << c.layer;
        }
    }
    if (best == -kNoHit)
        return heightMin;
    // A layer with nothing below answers heightMin on its own, which only
    // counts where it stands above the others' answer.
    const float answer = best - knifeMaxCenter;
    if (answer < heightMin && missesALayer(tree, in, cells, heightMax, hit))
        return heightMin;
    return answer;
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
    if (cells.cells.empty()) {
        std::fill(output, output + rays.size(), height_min);
        return;
    }
    const auto count = int64_t(rays.size());
    // Each ray writes its own cell of the output, so the split changes no
    // result; rays over several layers take longer, so they go in smaller
    // chunks.
    const int chunk = layers.size() > 1 ? 16 : 64;
#pragma omp parallel for schedule(dynamic, chunk) if (count > 64 && !omp_in_parallel())
    for (int64_t r = 0; r < count; ++r)
        output[r] =
            dropOverCells(*this, rays[size_t(r)], cells, height_max, height_min, knife_max_center);
}

} // namespace BVHImp
