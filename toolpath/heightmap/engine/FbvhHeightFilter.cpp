// The max-height filter: every cell of the model map becomes the lowest
// height of the cutter's reference point over it at which the footprint
// cuts nowhere into the model. On an OpenCL device, with a processor twin
// of the same bytes: a footprint of one value runs as windows along its
// rows on both, any other cell by cell in the same order.
#include "toolpath/heightmap/engine/FootprintFilterCall.h"

#include <cmath>
#include <limits>

namespace fbvh {

// Footprint cells below 0 lie outside the cutter: they take no part, or a
// wall under a corner of the footprint's square would hold the cutter off
// the surface.
extern const char* const kernel_pass_string;
const char* const kernel_pass_string = R"CLC(
__kernel void max_height_filter(__global const float* input, __global const float* knife,
                                __global float* output, int width, int height, int knifeWidth,
                                int knifeHeightCells, float knifeHeight)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= width || y >= height)
        return;
    const int offsetX = -knifeWidth / 2;
    const int offsetY = -knifeHeightCells / 2;
    float best = -1e30f;
    for (int ky = 0; ky < knifeHeightCells; ++ky) {
        for (int kx = 0; kx < knifeWidth; ++kx) {
            const int xx = x + offsetX + kx;
            const int yy = y + offsetY + ky;
            if (xx < 0 || xx >= width || yy < 0 || yy >= height)
                continue;
            const float v = knife[ky * knifeWidth + kx];
            if (v < 0.0f)
                continue;
            const float s = input[(yy * width + xx) * 3 + 2] + v;
            if (s > best)
                best = s;
        }
    }
    const int o = (y * width + x) * 3;
    output[o] = input[o];
    output[o + 1] = input[o + 1];
    output[o + 2] = best - knifeHeight;
}
)CLC";

// A footprint of one value as runs along its rows (row, first column,
// length; FootprintRuns.h): the largest height under the runs, then the
// value added once, as maxHeightFilter does on the processor. Heights in
// and out only: the host keeps x and y, a third of the transfers.
//
// Level k of `levels` holds, for each cell, the largest height of the 2^k
// cells from it along its row (those past the row's end take no part);
// level 0 is the map with NaN as -inf. `row_max_level` makes level k from
// level k - 1. A run's window is then covered by steps of the largest
// level that fits in it, the last step ending at the window's end, so a
// cell reads two values a run for windows up to twice the top level
// instead of every cell. The largest of a set is the same whichever way
// its parts are grouped.
extern const char* const kernel_runs_string;
const char* const kernel_runs_string = R"CLC(
__kernel void row_max_level(__global float* levels, int width, int height, int level)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= width || y >= height)
        return;
    const size_t cells = (size_t)width * (size_t)height;
    const int reach = 1 << (level - 1);
    __global const float* from = levels + (size_t)(level - 1) * cells + (size_t)y * width;
    const float a = from[x];
    const float b = x + reach < width ? from[x + reach] : -INFINITY;
    levels[(size_t)level * cells + (size_t)y * width + x] = b > a ? b : a;
}

__kernel void max_height_runs(__global const float* levels, __global const int* runs,
                              __global float* output, int width, int height, int knifeWidth,
                              int knifeHeightCells, int runCount, int topLevel, float value,
                              float knifeHeight)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= width || y >= height)
        return;
    const size_t cells = (size_t)width * (size_t)height;
    const int offsetX = -knifeWidth / 2;
    const int offsetY = -knifeHeightCells / 2;
    float best = -INFINITY;
    for (int r = 0; r < runCount; ++r) {
        const int yy = y + offsetY + runs[r * 3];
        if (yy < 0 || yy >= height)
            continue;
        const int start = x + offsetX + runs[r * 3 + 1];
        const int from = max(start, 0);
        const int to = min(start + runs[r * 3 + 2], width);
        if (to <= from)
            continue;
        const int level = min(31 - (int)clz(to - from), topLevel);
        const int step = 1 << level;
        __global const float* row = levels + (size_t)level * cells + (size_t)yy * width;
        for (int xx = from; xx + step < to; xx += step) {
            const float a = row[xx];
            best = a > best ? a : best;
        }
        const float a = row[to - step];
        best = a > best ? a : best;
    }
    const float s = best + value;
    const float top = s > -1e30f ? s : -1e30f;
    output[y * width + x] = top - knifeHeight;
}
)CLC";

void maxHeightFilterCellByCell(const HeightMap<glm::vec3>& input, const HeightMap<float>& footprint,
                               HeightMap<glm::vec3>& output, float knifeHeight)
{
    const int width = input.width;
    const int height = input.height;
    const int kw = footprint.width;
    const int kh = footprint.height;
    std::vector<glm::vec3> cells(input.data.size());
    const int offsetX = -kw / 2;
    const int offsetY = -kh / 2;
    const bool parallel =
        std::size_t(width) * std::size_t(height) * std::size_t(kw) * std::size_t(kh) >=
        kParallelFilterWork;
#pragma omp parallel for schedule(static) if (parallel)
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float best = -1e30f;
            for (int ky = 0; ky < kh; ++ky)
                for (int kx = 0; kx < kw; ++kx) {
                    const int xx = x + offsetX + kx;
                    const int yy = y + offsetY + ky;
                    if (xx < 0 || xx >= width || yy < 0 || yy >= height)
                        continue;
                    const float v =
                        footprint.data[std::size_t(ky) * std::size_t(kw) + std::size_t(kx)];
                    if (v < 0.0f)
                        continue;
                    const float s =
                        input.data[std::size_t(yy) * std::size_t(width) + std::size_t(xx)].z + v;
                    if (s > best)
                        best = s;
                }
            const glm::vec3& in = input.data[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            cells[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                glm::vec3(in.x, in.y, best - knifeHeight);
        }
    output.width = width;
    output.height = height;
    output.data = std::move(cells);
}

namespace {

// The filter over a footprint of one value: the largest map height under
// each run, then the value added once. Map cells beyond the edges and NaN
// heights take no part, as in the cell-by-cell form; both become -inf,
// which never wins over a height that takes part.
void maxHeightFilterFlat(const HeightMap<glm::vec3>& input, const HeightMap<float>& footprint,
                         const FlatFootprint& flat, HeightMap<glm::vec3>& output, float knifeHeight)
{
    const int width = input.width;
    const int height = input.height;
    // Every window starts at least offsetX and ends at most
    // footprint.width - 1 + offsetX cells from its cell: a pad of the
    // footprint's width on each side holds them all.
    const int pad = footprint.width;
    const std::size_t stride = std::size_t(width) + 2 * std::size_t(pad);
    constexpr float none = -std::numeric_limits<float>::infinity();
    std::vector<float> padded(stride * std::size_t(height), none);
    const int copiers = filterTeam(std::size_t(width) * std::size_t(height));
#pragma omp parallel for schedule(static) num_threads(copiers) if (copiers > 1)
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float z = input.data[std::size_t(y) * std::size_t(width) + std::size_t(x)].z;
            padded[std::size_t(y) * stride + std::size_t(pad + x)] = std::isnan(z) ? none : z;
        }
    const float value = flat.value;
    filterByFootprintRuns(
        input, footprint, flat, padded, pad, widenRowMax, none,
        [value, knifeHeight](float best) {
            const float s = best + value;
            const float top = s > -1e30f ? s : -1e30f;
            return top - knifeHeight;
        },
        output);
}

} // namespace

void maxHeightFilter(const HeightMap<glm::vec3>& input, const HeightMap<float>& footprint,
                     HeightMap<glm::vec3>& output, float knifeHeight)
{
    // A value of -0 keeps a -0 height's sign, so which of two equal zeros
    // wins would show: that footprint (never made by the tool profiles)
    // takes the cell-by-cell form.
    const std::optional<FlatFootprint> flat = flatFootprint(footprint);
    if (flat && !std::signbit(flat->value))
        maxHeightFilterFlat(input, footprint, *flat, output, knifeHeight);
    else
        maxHeightFilterCellByCell(input, footprint, output, knifeHeight);
}

namespace {

int runFlatFootprintKernel(const HeightMap<glm::vec3>& input, const HeightMap<float>& footprint,
                           const FlatFootprint& flat, HeightMap<glm::vec3>& output,
                           float knifeHeight)
{
    clcall::CallObjects call;
    const int opened = clcall::open(call, kernel_runs_string);
    if (opened != 0)
        return opened;
    FootprintRunsCall kernels;
    kernels.levelKernel = "row_max_level";
    kernels.runsKernel = "max_height_runs";
    // NaN heights take no part: as -inf they never win.
    constexpr float none = -std::numeric_limits<float>::infinity();
    kernels.plane.resize(input.data.size());
    for (size_t i = 0; i < input.data.size(); ++i)
        kernels.plane[i] = std::isnan(input.data[i].z) ? none : input.data[i].z;
    kernels.planeWidth = input.width;
    kernels.shape[0] = footprint.width;
    kernels.shape[1] = footprint.height;
    kernels.last = knifeHeight;
    return runFootprintRunsKernel(call, kernels, input, flat, output);
}

} // namespace

int maxHeightFilterFastest(const HeightMap<glm::vec3>& input, const HeightMap<float>& footprint,
                           HeightMap<glm::vec3>& output, float knifeHeight)
{
    return filterOnFastest(FBVH::runCLTest2, maxHeightFilter, input, footprint, output,
                           knifeHeight);
}

int FBVH::runCLTest2(const HeightMap<glm::vec3>* input, const HeightMap<float>* footprint,
                     HeightMap<glm::vec3>& output, float knifeHeight)
{
    if (!input || !footprint)
        return reportMissingFilterInput();
    const std::optional<FlatFootprint> flat = flatFootprint(*footprint);
    if (flat && !std::signbit(flat->value))
        return runFlatFootprintKernel(*input, *footprint, *flat, output, knifeHeight);
    return runFootprintCellsKernel(kernel_pass_string, *input, *footprint, knifeHeight, output);
}

} // namespace fbvh
