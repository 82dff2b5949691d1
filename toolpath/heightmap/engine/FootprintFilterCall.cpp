/*
 * Runs a footprint filter over a height map on an OpenCL device and decides when the processor
 * does the work instead. Both kernel calls follow the same path: size and fill the buffers, bind
 * the arguments by index, launch and read back into a private vector, then hand the result to the
 * output map. The cells call opens its own call object, while the runs call works on one already
 * opened and first builds row levels in its buffer. Zero from a device call means success, and
 * filterOnFastest answers any other code with the processor's form.
 */
#include "toolpath/heightmap/engine/FootprintFilterCall.h"

#include <algorithm>
#include <cstdio>

namespace fbvh {

int runFootprintCellsKernel(const char* source, const HeightMap<glm::vec3>& map,
                            const HeightMap<float>& footprint, float last,
                            HeightMap<glm::vec3>& out)
{
    clcall::CallObjects call;
    // The code from opening is passed on unchanged, so a caller can tell a missing platform from a
    // failed step.
    const int opened = clcall::open(call, source);
    if (opened != 0)
        return opened;
    const int width = map.width;
    const int height = map.height;
    const int kw = footprint.width;
    const int kh = footprint.height;
    const size_t cells = size_t(width) * size_t(height);
    // A footprint without cells still needs a buffer to bind; the kernel
    // reads none of it.
    const float noFootprint = -1.0f;
    const size_t footprintCells = size_t(kw) * size_t(kh);
    // 12 bytes a cell are the three packed floats of a glm::vec3. The kernel has to read and write
    // the same tight layout, since the result is copied straight into such a vector.
    cl_mem in =
        clcall::buffer(call, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, cells * 12, map.data.data());
    cl_mem knife = clcall::buffer(
        call, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, footprintCells > 0 ? footprintCells * 4 : 4,
        footprintCells > 0 ? static_cast<const void*>(footprint.data.data()) : &noFootprint);
    cl_mem output = clcall::buffer(call, CL_MEM_WRITE_ONLY, cells * 12, nullptr);
    // Read into a buffer of our own, so a failed read leaves `out` as the
    // caller gave it.
    std::vector<glm::vec3> result(cells);
    // The indices have to match the kernel's parameter order. CL_SUCCESS is 0, so the combined
    // value is 0 only if every call succeeded; otherwise it shows that something failed, not which
    // argument.
    const auto setArguments = [&](cl_kernel kernel) {
        cl_int e = clSetKernelArg(kernel, 0, sizeof(cl_mem), &in);
        e |= clSetKernelArg(kernel, 1, sizeof(cl_mem), &knife);
        e |= clSetKernelArg(kernel, 2, sizeof(cl_mem), &output);
        e |= clSetKernelArg(kernel, 3, sizeof(int), &width);
        e |= clSetKernelArg(kernel, 4, sizeof(int), &height);
        e |= clSetKernelArg(kernel, 5, sizeof(int), &kw);
        e |= clSetKernelArg(kernel, 6, sizeof(int), &kh);
        e |= clSetKernelArg(kernel, 7, sizeof(float), &last);
        return e;
    };
    const int code = clcall::run(call, "max_height_filter", setArguments, size_t(width),
                                 size_t(height), output, cells * 12, result.data());
    if (code != 0)
        return code;
    // The map's sizes and data have been read by now, so changing the output last also works when
    // it is the same object as the map.
    out.width = width;
    out.height = height;
    out.data = std::move(result);
    return 0;
}

int runFootprintRunsKernel(clcall::CallObjects& call, const FootprintRunsCall& kernels,
                           const HeightMap<glm::vec3>& map, const FlatFootprint& flat,
                           HeightMap<glm::vec3>& out)
{
    const int width = map.width;
    const int height = map.height;
    // Counts the footprint's own runs only. The trailing integers go into the same buffer from
    // index 3 * runCount and are not part of this count.
    const int runCount = int(flat.runs.size());
    std::vector<cl_int> runs;
    int longest = 1;
    for (const FootprintRun& run : flat.runs) {
        runs.insert(runs.end(), {run.row, run.first, run.length});
        // A run can't usefully reach further than a plane row, so a run of 500 over a planeWidth
        // of 300 counts as 300. This keeps the number of levels down, while the run itself goes to
        // the kernel with its full length.
        longest = std::max(longest, std::min(run.length, kernels.planeWidth));
    }
    runs.insert(runs.end(), kernels.trailing.begin(), kernels.trailing.end());
    if (runs.empty())
        runs.assign(3, 0); // a buffer to bind; no run is read
    const std::vector<float>& plane = kernels.plane;
    const size_t cells = size_t(width) * size_t(height);
    const int topLevel = clcall::topRowLevel(call, longest, plane.size());
    // Room for topLevel + 1 planes in one buffer: a top level of 3 over 1000 floats takes 4 * 1000
    // * 4 = 16000 bytes. It is read-write because the level kernel fills the upper planes from the
    // lower ones.
    cl_mem levels = clcall::buffer(call, CL_MEM_READ_WRITE,
                                   size_t(topLevel + 1) * plane.size() * sizeof(float), nullptr);
    cl_mem runBuffer = clcall::buffer(call, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                      runs.size() * sizeof(cl_int), runs.data());
    cl_mem output = clcall::buffer(call, CL_MEM_WRITE_ONLY, cells * 4, nullptr);
    // An empty map makes no buffer; its launch fails as it always has.
    if (!plane.empty() &&
        (!levels ||
         clEnqueueWriteBuffer(call.queue, levels, CL_TRUE, 0, plane.size() * sizeof(float),
                              plane.data(), 0, nullptr, nullptr) != CL_SUCCESS)) {
        std::printf("Error: Failed to write to source array!\n");
        std::fflush(stdout);
        return 1;
    }
    // The write above filled level 0 alone. The remaining levels have to exist before the runs
    // kernel is launched, as it reads from them.
    if (!plane.empty() && clcall::makeRowLevels(call, kernels.levelKernel, levels,
                                                kernels.planeWidth, height, topLevel) != 0)
        return 1;
    const float value = flat.value;
    // Binds indices 0 to 10 in the order the runs kernel declares them, with the return codes
    // combined as in the cells call.
    const auto setArguments = [&](cl_kernel kernel) {
        cl_int e = clSetKernelArg(kernel, 0, sizeof(cl_mem), &levels);
        e |= clSetKernelArg(kernel, 1, sizeof(cl_mem), &runBuffer);
        e |= clSetKernelArg(kernel, 2, sizeof(cl_mem), &output);
        e |= clSetKernelArg(kernel, 3, sizeof(int), &width);
        e |= clSetKernelArg(kernel, 4, sizeof(int), &height);
        e |= clSetKernelArg(kernel, 5, sizeof(int), &kernels.shape[0]);
        e |= clSetKernelArg(kernel, 6, sizeof(int), &kernels.shape[1]);
        e |= clSetKernelArg(kernel, 7, sizeof(int), &runCount);
        e |= clSetKernelArg(kernel, 8, sizeof(int), &topLevel);
        e |= clSetKernelArg(kernel, 9, sizeof(float), &value);
        e |= clSetKernelArg(kernel, 10, sizeof(float), &kernels.last);
        return e;
    };
    // Read into a buffer of our own, so a failed read leaves `out` as the
    // caller gave it.
    std::vector<float> heights(cells);
    const int code = clcall::run(call, kernels.runsKernel, setArguments, size_t(width),
                                 size_t(height), output, cells * 4, heights.data());
    if (code != 0)
        return code;
    std::vector<glm::vec3> result(cells);
    // The kernel returns heights only, so x and y come from the input map. That map is still
    // untouched here, as the output is assigned after the loop.
    for (size_t i = 0; i < cells; ++i)
        result[i] = glm::vec3(map.data[i].x, map.data[i].y, heights[i]);
    out.width = width;
    out.height = height;
    out.data = std::move(result);
    return 0;
}

int footprintRunsTeam(const HeightMap<glm::vec3>& map, const FlatFootprint& flat)
{
    // A footprint without runs still counts as one, since every map cell has to be written anyway.
    // A map of 1000 x 1000 cells with 40 runs is a work of 40,000,000.
    return filterTeam(std::size_t(map.width) * std::size_t(map.height) *
                      std::max<std::size_t>(flat.runs.size(), 1));
}

int filterOnFastest(DeviceFootprintFilter device, ProcessorFootprintFilter processor,
                    const HeightMap<glm::vec3>& map, const HeightMap<float>& footprint,
                    HeightMap<glm::vec3>& out, float last)
{
    const bool onProcessor = clcall::deviceIsProcessor();
    // On a processor device the code stays 0 and the device form isn't called. After a device
    // failure the processor's form runs and the failure code is still returned, so a non-zero
    // result doesn't mean that no map was made.
    const int code = onProcessor ? 0 : device(&map, &footprint, out, last);
    if (onProcessor || code != 0)
        processor(map, footprint, out, last);
    return code;
}

int reportMissingFilterInput()
{
    // Flushed at once so that the line shows even when stdout is buffered.
    std::printf("Error: Failed to set kernel arguments! %d\n", CL_INVALID_MEM_OBJECT);
    std::fflush(stdout);
    return 1;
}

} // namespace fbvh
