// The max-height filter: every cell of the model map becomes the lowest
// height of the cutter's reference point over it at which the footprint
// cuts nowhere into the model. On an OpenCL device, with a processor twin
// of the same bytes: a footprint of one value runs as windows along its
// rows on both, any other cell by cell in the same order.
#include "toolpath/heightmap/engine/ClCall.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/FootprintRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    const int offsetX = -footprint.width / 2;
    const int offsetY = -footprint.height / 2;
    // Every window starts at least offsetX and ends at most
    // footprint.width - 1 + offsetX cells from its cell: a pad of the
    // footprint's width on each side holds them all.
    const int pad = footprint.width;
    const std::size_t stride = std::size_t(width) + 2 * std::size_t(pad);
    constexpr float none = -std::numeric_limits<float>::infinity();
    std::vector<float> padded(stride * std::size_t(height), none);
    const bool parallel =
        std::size_t(width) * std::size_t(height) * std::max<std::size_t>(flat.runs.size(), 1) >=
        kParallelFilterWork;
#pragma omp parallel for schedule(static) if (parallel)
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float z = input.data[std::size_t(y) * std::size_t(width) + std::size_t(x)].z;
            padded[std::size_t(y) * stride + std::size_t(pad + x)] = std::isnan(z) ? none : z;
        }
    std::vector<glm::vec3> cells(input.data.size());
#pragma omp parallel for schedule(static) if (parallel)
    for (int y = 0; y < height; ++y) {
        std::vector<float> best(std::size_t(width), none);
        std::vector<float> prefix, suffix;
        for (const FootprintRun& run : flat.runs) {
            const int yy = y + offsetY + run.row;
            if (yy < 0 || yy >= height)
                continue;
            const float* row =
                padded.data() + std::size_t(yy) * stride + std::size_t(pad + offsetX + run.first);
            widenRowMax(row, width, run.length, best.data(), prefix, suffix);
        }
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const float s = best[std::size_t(x)] + flat.value;
            const float top = s > -1e30f ? s : -1e30f;
            cells[at] = glm::vec3(input.data[at].x, input.data[at].y, top - knifeHeight);
        }
    }
    output.width = width;
    output.height = height;
    output.data = std::move(cells);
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
    const int width = input.width;
    const int height = input.height;
    const int kw = footprint.width;
    const int kh = footprint.height;
    const int runCount = int(flat.runs.size());
    std::vector<cl_int> runs;
    for (const FootprintRun& run : flat.runs)
        runs.insert(runs.end(), {run.row, run.first, run.length});
    if (runs.empty())
        runs.assign(3, 0); // a buffer to bind; no run is read
    const size_t cells = size_t(width) * size_t(height);
    int longest = 1;
    for (const FootprintRun& run : flat.runs)
        longest = std::max(longest, std::min(run.length, width));
    const int topLevel = clcall::topRowLevel(call, longest, cells);
    // NaN heights take no part: as -inf they never win.
    constexpr float none = -std::numeric_limits<float>::infinity();
    std::vector<float> heights(cells);
    for (size_t i = 0; i < cells; ++i)
        heights[i] = std::isnan(input.data[i].z) ? none : input.data[i].z;
    cl_mem levels =
        clcall::buffer(call, CL_MEM_READ_WRITE, size_t(topLevel + 1) * cells * 4, nullptr);
    cl_mem runBuffer = clcall::buffer(call, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                      runs.size() * sizeof(cl_int), runs.data());
    cl_mem out = clcall::buffer(call, CL_MEM_WRITE_ONLY, cells * 4, nullptr);
    // An empty map makes no buffer; its launch fails as it always has.
    if (cells > 0 &&
        (!levels || clEnqueueWriteBuffer(call.queue, levels, CL_TRUE, 0, cells * 4, heights.data(),
                                         0, nullptr, nullptr) != CL_SUCCESS)) {
        std::printf("Error: Failed to write to source array!\n");
        std::fflush(stdout);
        return 1;
    }
    if (cells > 0 &&
        clcall::makeRowLevels(call, "row_max_level", levels, width, height, topLevel) != 0)
        return 1;
    const float value = flat.value;
    const auto setArguments = [&](cl_kernel kernel) {
        cl_int e = clSetKernelArg(kernel, 0, sizeof(cl_mem), &levels);
        e |= clSetKernelArg(kernel, 1, sizeof(cl_mem), &runBuffer);
        e |= clSetKernelArg(kernel, 2, sizeof(cl_mem), &out);
        e |= clSetKernelArg(kernel, 3, sizeof(int), &width);
        e |= clSetKernelArg(kernel, 4, sizeof(int), &height);
        e |= clSetKernelArg(kernel, 5, sizeof(int), &kw);
        e |= clSetKernelArg(kernel, 6, sizeof(int), &kh);
        e |= clSetKernelArg(kernel, 7, sizeof(int), &runCount);
        e |= clSetKernelArg(kernel, 8, sizeof(int), &topLevel);
        e |= clSetKernelArg(kernel, 9, sizeof(float), &value);
        e |= clSetKernelArg(kernel, 10, sizeof(float), &knifeHeight);
        return e;
    };
    // Read into a buffer of our own, so a failed read leaves the output as
    // the caller gave it.
    const int code = clcall::run(call, "max_height_runs", setArguments, size_t(width),
                                 size_t(height), out, cells * 4, heights.data());
    if (code != 0)
        return code;
    std::vector<glm::vec3> result(cells);
    for (size_t i = 0; i < cells; ++i)
        result[i] = glm::vec3(input.data[i].x, input.data[i].y, heights[i]);
    output.width = width;
    output.height = height;
    output.data = std::move(result);
    return 0;
}

} // namespace

int maxHeightFilterFastest(const HeightMap<glm::vec3>& input, const HeightMap<float>& footprint,
                           HeightMap<glm::vec3>& output, float knifeHeight)
{
    const int code =
        clcall::deviceIsProcessor() ? 0 : FBVH::runCLTest2(&input, &footprint, output, knifeHeight);
    if (clcall::deviceIsProcessor() || code != 0)
        maxHeightFilter(input, footprint, output, knifeHeight);
    return code;
}

int FBVH::runCLTest2(const HeightMap<glm::vec3>* input, const HeightMap<float>* footprint,
                     HeightMap<glm::vec3>& output, float knifeHeight)
{
    if (!input || !footprint) {
        std::printf("Error: Failed to set kernel arguments! %d\n", CL_INVALID_MEM_OBJECT);
        std::fflush(stdout);
        return 1;
    }
    const std::optional<FlatFootprint> flat = flatFootprint(*footprint);
    if (flat && !std::signbit(flat->value))
        return runFlatFootprintKernel(*input, *footprint, *flat, output, knifeHeight);
    clcall::CallObjects call;
    const int opened = clcall::open(call, kernel_pass_string);
    if (opened != 0)
        return opened;
    const int width = input->width;
    const int height = input->height;
    const int kw = footprint->width;
    const int kh = footprint->height;
    const size_t cells = size_t(width) * size_t(height);
    cl_mem in = clcall::buffer(call, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, cells * 12,
                               input->data.data());
    cl_mem knife = clcall::buffer(call, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                  size_t(kw) * size_t(kh) * 4, footprint->data.data());
    cl_mem out = clcall::buffer(call, CL_MEM_WRITE_ONLY, cells * 12, nullptr);
    // Read into a buffer of our own, so a failed read leaves the output as
    // the caller gave it.
    std::vector<glm::vec3> result(cells);
    const auto setArguments = [&](cl_kernel kernel) {
        cl_int e = clSetKernelArg(kernel, 0, sizeof(cl_mem), &in);
        e |= clSetKernelArg(kernel, 1, sizeof(cl_mem), &knife);
        e |= clSetKernelArg(kernel, 2, sizeof(cl_mem), &out);
        e |= clSetKernelArg(kernel, 3, sizeof(int), &width);
        e |= clSetKernelArg(kernel, 4, sizeof(int), &height);
        e |= clSetKernelArg(kernel, 5, sizeof(int), &kw);
        e |= clSetKernelArg(kernel, 6, sizeof(int), &kh);
        e |= clSetKernelArg(kernel, 7, sizeof(float), &knifeHeight);
        return e;
    };
    const int code = clcall::run(call, "max_height_filter", setArguments, size_t(width),
                                 size_t(height), out, cells * 12, result.data());
    if (code != 0)
        return code;
    output.width = width;
    output.height = height;
    output.data = std::move(result);
    return 0;
}

} // namespace fbvh
