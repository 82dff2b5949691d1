// The cutter footprint over a cylinder map: every cell becomes the depth
// the cutter's tip may reach along that cell's ray without its footprint
// entering the material of the neighbouring cells. The map is closed round
// the axis, so footprint columns wrap across the seam; rows (along the
// axis) do not. On an OpenCL device, with a processor twin of the same
// bytes: a footprint of one value runs as windows along its rows on both,
// any other cell by cell in the same order.
#include "toolpath/heightmap/engine/FootprintFilterCall.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fbvh {

// Footprint cells below 0 lie outside the cutter and take no part: a -1
// there would let the material under the footprint square's corners hold
// the cutter off the surface.
extern const char* const kernel_cylinder_string;
const char* const kernel_cylinder_string = R"CLC(
__kernel void max_height_filter(__global const float* input, __global const float* knife,
                                __global float* output, int width, int height, int knifeWidth,
                                int knifeHeightCells, float maxKnifeHeight)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= width || y >= height)
        return;
    const int offsetX = -(knifeWidth / 2);
    const int offsetY = -(knifeHeightCells / 2);
    float best = 1e30f;
    for (int ky = 0; ky < knifeHeightCells; ++ky) {
        const int yy = y + offsetY + ky;
        if (yy < 0 || yy >= height)
            continue;
        for (int kx = 0; kx < knifeWidth; ++kx) {
            const float k = knife[ky * knifeWidth + kx];
            if (k < 0.0f)
                continue;
            int xx = x + offsetX + kx;
            if (xx < 0 || xx >= width) {
                xx %= width;
                if (xx < 0)
                    xx += width;
            }
            const float d = input[(yy * width + xx) * 3 + 2];
            if (d > -10000.0f && d - k < best)
                best = d - k;
        }
    }
    const int o = (y * width + x) * 3;
    output[o] = input[o];
    output[o + 1] = input[o + 1];
    output[o + 2] = best + maxKnifeHeight;
}
)CLC";

namespace {

// best[x] takes d - k from depth[x + shift] for x in [from, to), with the
// kernel's test; a loop over one map row, which the compiler can vectorise.
void takeShiftedRow(float* best, const float* depth, int from, int to, int shift, float k)
{
#pragma omp simd
    for (int x = from; x < to; ++x) {
        const float d = depth[x + shift];
        const float v = d - k;
        best[x] = d > -10000.0f && v < best[x] ? v : best[x];
    }
}

} // namespace

void cylinderFootprintFilterCellByCell(const HeightMap<glm::vec3>& map,
                                       const HeightMap<float>& knife, HeightMap<glm::vec3>& out,
                                       float knifeMaxHeight)
{
    const int width = map.width;
    const int height = map.height;
    const int kw = knife.width;
    const int kh = knife.height;
    const int offsetX = -(kw / 2);
    const int offsetY = -(kh / 2);
    std::vector<float> depth(map.data.size());
    for (std::size_t i = 0; i < depth.size(); ++i)
        depth[i] = map.data[i].z;
    std::vector<glm::vec3> cells(map.data.size());
    // Every cell meets the footprint's cells in the kernel's order (rows,
    // then columns), only with the map's columns in the innermost loop: the
    // same candidates in the same order give the same result.
    const bool parallel =
        std::size_t(width) * std::size_t(height) * std::size_t(kw) * std::size_t(kh) >=
        kParallelFilterWork;
#pragma omp parallel for schedule(static) if (parallel)
    for (int y = 0; y < height; ++y) {
        std::vector<float> best(std::size_t(width), 1e30f);
        for (int ky = 0; ky < kh; ++ky) {
            const int yy = y + offsetY + ky;
            if (yy < 0 || yy >= height)
                continue;
            const float* row = depth.data() + std::size_t(yy) * std::size_t(width);
            for (int kx = 0; kx < kw; ++kx) {
                const float k = knife.data[std::size_t(ky) * std::size_t(kw) + std::size_t(kx)];
                if (k < 0.0f)
                    continue;
                const int shift = offsetX + kx;
                if (shift > -width && shift < width) {
                    // Columns past either end wrap round the seam.
                    const int inFrom = std::max(0, -shift);
                    const int inTo = std::min(width, width - shift);
                    takeShiftedRow(best.data(), row, inFrom, inTo, shift, k);
                    takeShiftedRow(best.data(), row, 0, inFrom, shift + width, k);
                    takeShiftedRow(best.data(), row, inTo, width, shift - width, k);
                    continue;
                }
                for (int x = 0; x < width; ++x) {
                    int xx = (x + shift) % width;
                    if (xx < 0)
                        xx += width;
                    const float d = row[xx];
                    if (d > -10000.0f && d - k < best[std::size_t(x)])
                        best[std::size_t(x)] = d - k;
                }
            }
        }
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            cells[at] =
                glm::vec3(map.data[at].x, map.data[at].y, best[std::size_t(x)] + knifeMaxHeight);
        }
    }
    out.width = width;
    out.height = height;
    out.data = std::move(cells);
}

namespace {

// Each row's depths with `pad` columns from across the seam on either
// side; depths that take no part (at or below -10000, NaN) become +inf.
std::vector<float> paddedDepths(const HeightMap<glm::vec3>& map, int pad)
{
    const int width = map.width;
    const int height = map.height;
    const std::size_t stride = std::size_t(width) + 2 * std::size_t(pad);
    constexpr float none = std::numeric_limits<float>::infinity();
    std::vector<float> padded(stride * std::size_t(height));
    const int team = filterTeam(stride * std::size_t(height));
#pragma omp parallel for schedule(static) num_threads(team) if (team > 1)
    for (int y = 0; y < height; ++y)
        for (int q = 0; q < int(stride); ++q) {
            int x = (q - pad) % width;
            if (x < 0)
                x += width;
            const float d = map.data[std::size_t(y) * std::size_t(width) + std::size_t(x)].z;
            padded[std::size_t(y) * stride + std::size_t(q)] = d > -10000.0f ? d : none;
        }
    return padded;
}

// The filter over a footprint of one value: the smallest depth under each
// run, then the value taken off once. Depths at or below -10000 and NaN
// take no part, as in the cell-by-cell form; both become +inf, which never
// wins over a depth that takes part. Each row is padded with its own
// columns from across the seam.
void cylinderFootprintFilterFlat(const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
                                 const FlatFootprint& flat, HeightMap<glm::vec3>& out,
                                 float knifeMaxHeight)
{
    const int pad = knife.width;
    const std::vector<float> padded = paddedDepths(map, pad);
    const float value = flat.value;
    filterByFootprintRuns(
        map, knife, flat, padded, pad, widenRowMin, std::numeric_limits<float>::infinity(),
        [value, knifeMaxHeight](float best) {
            const float v = best - value;
            const float low = v < 1e30f ? v : 1e30f;
            return low + knifeMaxHeight;
        },
        out);
}

bool holdsNegativeZero(const HeightMap<glm::vec3>& map)
{
    for (const glm::vec3& cell : map.data)
        if (cell.z == 0.0f && std::signbit(cell.z))
            return true;
    return false;
}

// The footprint's runs when the filter may take them: with a value of +0
// a depth of -0 stays -0, so which of two equal zeros wins would show, and
// such maps take the cell-by-cell form.
std::optional<FlatFootprint> runsToTake(const HeightMap<glm::vec3>& map,
                                        const HeightMap<float>& knife)
{
    std::optional<FlatFootprint> flat = flatFootprint(knife);
    if (flat && map.width > 0 &&
        !(flat->value == 0.0f && !std::signbit(flat->value) && holdsNegativeZero(map)))
        return flat;
    return std::nullopt;
}

// The device form of the runs: the padded depths in, depths out (the
// host keeps x and y); the smallest depth under the runs, then the value
// taken off once, as on the processor.
//
// Level k of `levels` holds, for each padded cell, the smallest depth of
// the 2^k cells from it along its padded row (those past the row's end
// take no part); level 0 is the padded map. `row_min_level` makes level k
// from level k - 1. A run's window is then covered by steps of the largest
// level that fits in it, the last step ending at the window's end: two
// reads a run for windows up to twice the top level. The smallest of a set
// is the same whichever way its parts are grouped.
extern const char* const kernel_cylinder_runs_string;
const char* const kernel_cylinder_runs_string = R"CLC(
__kernel void row_min_level(__global float* levels, int stride, int height, int level)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= stride || y >= height)
        return;
    const size_t plane = (size_t)stride * (size_t)height;
    const int reach = 1 << (level - 1);
    __global const float* from = levels + (size_t)(level - 1) * plane + (size_t)y * stride;
    const float a = from[x];
    const float b = x + reach < stride ? from[x + reach] : INFINITY;
    levels[(size_t)level * plane + (size_t)y * stride + x] = b < a ? b : a;
}

__kernel void cylinder_runs(__global const float* levels, __global const int* runs,
                            __global float* output, int width, int height, int stride,
                            int start, int runCount, int topLevel, float value,
                            float maxKnifeHeight)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= width || y >= height)
        return;
    const size_t plane = (size_t)stride * (size_t)height;
    const int offsetY = -(runs[runCount * 3] / 2);
    float best = INFINITY;
    for (int r = 0; r < runCount; ++r) {
        const int yy = y + offsetY + runs[r * 3];
        const int length = runs[r * 3 + 2];
        if (yy < 0 || yy >= height || length <= 0)
            continue;
        const int from = start + x + runs[r * 3 + 1];
        const int to = from + length;
        const int level = min(31 - (int)clz(length), topLevel);
        const int step = 1 << level;
        __global const float* row = levels + (size_t)level * plane + (size_t)yy * stride;
        for (int xx = from; xx + step < to; xx += step) {
            const float d = row[xx];
            best = d < best ? d : best;
        }
        const float d = row[to - step];
        best = d < best ? d : best;
    }
    const float v = best - value;
    const float low = v < 1e30f ? v : 1e30f;
    output[y * width + x] = low + maxKnifeHeight;
}
)CLC";

int runCylinderRunsKernel(const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
                          const FlatFootprint& flat, HeightMap<glm::vec3>& out,
                          float knifeMaxHeight)
{
    clcall::CallObjects call;
    const int opened = clcall::open(call, kernel_cylinder_runs_string);
    if (opened != 0)
        return opened;
    const int pad = knife.width;
    FootprintRunsCall kernels;
    kernels.levelKernel = "row_min_level";
    kernels.runsKernel = "cylinder_runs";
    // On the calling thread: a team of threads started here would spin on
    // the cores the device's own threads are about to take.
    kernels.plane = paddedDepths(map, pad);
    kernels.planeWidth = map.width + 2 * pad;
    kernels.trailing = {knife.height}; // after the runs: the footprint's rows
    kernels.shape[0] = kernels.planeWidth;
    // A window starts offsetX + first columns from its cell.
    kernels.shape[1] = pad - knife.width / 2;
    kernels.last = knifeMaxHeight;
    return runFootprintRunsKernel(call, kernels, map, flat, out);
}

} // namespace

void cylinderFootprintFilter(const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
                             HeightMap<glm::vec3>& out, float knifeMaxHeight)
{
    const std::optional<FlatFootprint> flat = runsToTake(map, knife);
    if (flat)
        cylinderFootprintFilterFlat(map, knife, *flat, out, knifeMaxHeight);
    else
        cylinderFootprintFilterCellByCell(map, knife, out, knifeMaxHeight);
}

int cylinderFootprintFilterFastest(const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
                                   HeightMap<glm::vec3>& out, float knifeMaxHeight)
{
    return filterOnFastest(FBVH::runCLCylinder, cylinderFootprintFilter, map, knife, out,
                           knifeMaxHeight);
}

int FBVH::runCLCylinder(const HeightMap<glm::vec3>* map, const HeightMap<float>* knife,
                        HeightMap<glm::vec3>& out, float knifeMaxHeight)
{
    if (!map || !knife)
        return reportMissingFilterInput();
    if (size_t(map->width) * size_t(map->height) == 0) { // the twin's empty map
        cylinderFootprintFilter(*map, *knife, out, knifeMaxHeight);
        return 0;
    }
    if (const std::optional<FlatFootprint> flat = runsToTake(*map, *knife))
        return runCylinderRunsKernel(*map, *knife, *flat, out, knifeMaxHeight);
    return runFootprintCellsKernel(kernel_cylinder_string, *map, *knife, knifeMaxHeight, out);
}

} // namespace fbvh
