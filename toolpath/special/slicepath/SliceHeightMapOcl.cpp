/*
 * Computes one height per point on an OpenCL device. The host sorts the points into grid cells and
 * lists for each cell the triangles that reach it, then copies these tables into buffers, runs the
 * kernel once and reads the heights back. Every OpenCL object sits in a scoped handle, so an
 * exception from a failed step releases what was made before it.
 */
#include "toolpath/special/slicepath/SliceHeightMapOcl.h"

#include "toolpath/special/slicepath/SlicePointGrid.h"
#include "toolpath/special/slicepath/kernels/SlicePathKernels.h"

#include "geometry/gpu/ClProgramCache.h"
#include "geometry/gpu/ComputeDeviceChoice.h"

#include <CL/cl.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace {

// Owns one reference to an OpenCL object and releases it at the end of the scope. A null handle is
// skipped, which covers a creation call that failed. Copying is deleted because two owners would
// release the same reference twice.
template <typename T, cl_int (*Release)(T)> struct ClHandle
{
    T handle = nullptr;
    ClHandle() = default;
    ClHandle(const ClHandle&) = delete;
    ClHandle& operator=(const ClHandle&) = delete;
    ~ClHandle()
    {
        if (handle)
            Release(handle);
    }
};

using ClContext = ClHandle<cl_context, clReleaseContext>;
using ClQueue = ClHandle<cl_command_queue, clReleaseCommandQueue>;
using ClProgram = ClHandle<cl_program, clReleaseProgram>;
using ClKernel = ClHandle<cl_kernel, clReleaseKernel>;
using ClBuffer = ClHandle<cl_mem, clReleaseMemObject>;

// What the kernel reads besides the points: the triangles that can reach
// a point, each point's cell, and for each cell the triangles whose reach
// meets it (as index lists one after the other). The pairs are those the
// processor twin tests.
struct CellTriangles
{
    // Only the triangles that passed the reach test; the numbers in the lists index this vector,
    // not the caller's.
    std::vector<Triangle_CL> triangles;
    std::vector<cl_uint> pointCells;
    // Cell k owns the entries from starts[k] up to, but not including, starts[k + 1], so there is
    // one start more than there are cells.
    std::vector<cl_uint> starts;
    std::vector<cl_uint> lists;
};

// Builds the lists in two passes over the same reaches: the first counts the entries of each cell,
// the second writes them. Both passes must visit the same cells, or entries would land in a
// neighbour's range.
CellTriangles cellTriangles(const std::vector<Point_CL>& points,
                            const std::vector<Triangle_CL>& triangles)
{
    const SlicePointGrid grid(points);
    CellTriangles out;
    out.pointCells.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        out.pointCells[i] = static_cast<cl_uint>(grid.cellOfPoint(i));
    std::vector<SliceTriangleReach> reaches;
    for (const Triangle_CL& t : triangles) {
        const SliceTriangleReach reach = sliceTriangleReach(t);
        if (grid.meetsPoints(reach)) {
            out.triangles.push_back(t);
            reaches.push_back(reach);
        }
    }
    // Counts are stored one place up so that the running sum turns them into starts. Three cells
    // with 2, 0 and 3 triangles give 0, 2, 0, 3 and then 0, 2, 2, 5; the last value is the total.
    std::vector<std::size_t> count(grid.cellCount() + 1, 0);
    for (const SliceTriangleReach& reach : reaches)
        grid.forEachCell(reach, [&](std::size_t k) { ++count[k + 1]; });
    for (std::size_t k = 1; k < count.size(); ++k)
        count[k] += count[k - 1];
    // Tested while the totals are still wide, before they are narrowed to the kernel's 32-bit
    // numbers.
    if (count.back() > UINT32_MAX)
        throw std::runtime_error("The height map lists more pairs than a kernel counts");
    // The starts must be copied before the fill below, which uses count[k] as the write position
    // of cell k and moves it on with each entry.
    out.starts.assign(count.begin(), count.end());
    out.lists.resize(count.back());
    for (std::size_t t = 0; t < reaches.size(); ++t)
        grid.forEachCell(reaches[t],
                         [&](std::size_t k) { out.lists[count[k]++] = static_cast<cl_uint>(t); });
    return out;
}

// A read-only buffer copied from `items`; one element at least, since a
// buffer of no bytes cannot be made (the kernel reads none of it then).
template <typename T> cl_mem copyIn(cl_context context, const std::vector<T>& items, cl_int& status)
{
    static const T none{};
    // The data is copied during this call, so the vector need not outlive it. The const_cast only
    // satisfies the signature, which takes a plain pointer.
    return clCreateBuffer(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                          std::max<std::size_t>(items.size(), 1) * sizeof(T),
                          const_cast<T*>(items.empty() ? &none : items.data()), &status);
}

} // namespace

void checkClError(int status, const std::string& step)
{
    if (status != CL_SUCCESS)
        throw std::runtime_error("OpenCL error at " + step + ", code=" + std::to_string(status));
}

std::vector<float> heightMapOpenCL(const std::vector<Point_CL>& points,
                                   const std::vector<Triangle_CL>& triangles)
{
    std::vector<float> heights(points.size(), 0.0f);
    if (points.empty() || triangles.empty())
        return heights;
    // The point count goes to the kernel as a signed 32-bit argument, so a larger one is refused
    // before any device work.
    if (points.size() > INT32_MAX || triangles.size() > INT32_MAX)
        throw std::runtime_error(
            "The height map has more points or triangles than a kernel counts");
    cl_uint platformCount = 0;
    // Asked for separately so that a missing platform is reported under its own step name rather
    // than as a missing device.
    checkClError(clGetPlatformIDs(0, nullptr, &platformCount), "clGetPlatformIDs");
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    if (!findComputeDevice(platform, device))
        checkClError(CL_DEVICE_NOT_FOUND, "clGetDeviceIDs");
    // No relaxed maths: the device computes what the processor twin does.
    ClBuiltProgram built =
        ClProgramCache::shared().program(device, {kernel_source_p0, kernel_source_p1}, "");
    // The handles take over the context and program from the cache's result. The context is
    // declared first and so released last, after the queue, kernel and buffers made from it.
    ClContext context;
    context.handle = built.context;
    ClProgram program;
    program.handle = built.program;
    if (!context.handle)
        checkClError(built.status, "clCreateContext");
    cl_int status = CL_SUCCESS;
    ClQueue queue;
    queue.handle = clCreateCommandQueue(context.handle, device, 0, &status);
    checkClError(status, "clCreateCommandQueue");
    // The comparison goes through std::string so that it compares the text and not two pointers.
    // Any other missing program is treated as a failed build, whose log is worth printing.
    if (!program.handle && built.failedStep == std::string("clCreateProgramWithSource"))
        checkClError(built.status, "clCreateProgramWithSource");
    if (!program.handle) {
        std::cerr << "\n===== OpenCL kernel build log =====\n"
                  << built.log << "\n===================================\n";
        throw std::runtime_error("clBuildProgram failed");
    }
    ClKernel kernel;
    kernel.handle = clCreateKernel(program.handle, "generate_height_map", &status);
    checkClError(status, "clCreateKernel");

    const CellTriangles cells = cellTriangles(points, triangles);
    ClBuffer pointBuffer, triangleBuffer, pointCellBuffer, startBuffer, listBuffer, heightBuffer;
    // The status is overwritten by each creation call, so it has to be checked before the next
    // one.
    pointBuffer.handle = copyIn(context.handle, points, status);
    checkClError(status, "buf_points");
    triangleBuffer.handle = copyIn(context.handle, cells.triangles, status);
    checkClError(status, "buf_tris");
    pointCellBuffer.handle = copyIn(context.handle, cells.pointCells, status);
    checkClError(status, "buf_point_cells");
    startBuffer.handle = copyIn(context.handle, cells.starts, status);
    checkClError(status, "buf_cell_starts");
    listBuffer.handle = copyIn(context.handle, cells.lists, status);
    checkClError(status, "buf_cell_tris");
    heightBuffer.handle = clCreateBuffer(context.handle, CL_MEM_WRITE_ONLY,
                                         heights.size() * sizeof(float), nullptr, &status);
    checkClError(status, "buf_height");
    const cl_int pointCount = static_cast<cl_int>(points.size());
    // The order here is the kernel's argument order, 0 to 5, with the point count following as 6.
    // OpenCL takes a buffer argument by the address of its handle, hence the pointers.
    const cl_mem* buffers[] = {&pointBuffer.handle, &triangleBuffer.handle, &pointCellBuffer.handle,
                               &startBuffer.handle, &listBuffer.handle,     &heightBuffer.handle};
    for (cl_uint i = 0; i < 6; ++i)
        checkClError(clSetKernelArg(kernel.handle, i, sizeof(cl_mem), buffers[i]),
                     "arg" + std::to_string(i));
    checkClError(clSetKernelArg(kernel.handle, 6, sizeof(cl_int), &pointCount), "arg6");
    // One work item per point; the null local size leaves the grouping to the OpenCL
    // implementation.
    const size_t global = points.size();
    checkClError(clEnqueueNDRangeKernel(queue.handle, kernel.handle, 1, nullptr, &global, nullptr,
                                        0, nullptr, nullptr),
                 "clEnqueueNDRangeKernel");
    checkClError(clFinish(queue.handle), "clFinish");
    // The blocking read returns only once the heights are filled, so the buffers can be released
    // straight after it.
    checkClError(clEnqueueReadBuffer(queue.handle, heightBuffer.handle, CL_TRUE, 0,
                                     heights.size() * sizeof(float), heights.data(), 0, nullptr,
                                     nullptr),
                 "clEnqueueReadBuffer");
    return heights;
}
