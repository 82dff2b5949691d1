#include "toolpath/special/slicepath/SliceHeightMapOcl.h"

#include "toolpath/special/slicepath/kernels/SlicePathKernels.h"

#include "geometry/gpu/ClProgramCache.h"
#include "geometry/gpu/ComputeDeviceChoice.h"

#include <CL/cl.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace {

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
    if (points.size() > INT32_MAX || triangles.size() > INT32_MAX)
        throw std::runtime_error(
            "The height map has more points or triangles than a kernel counts");
    cl_uint platformCount = 0;
    checkClError(clGetPlatformIDs(0, nullptr, &platformCount), "clGetPlatformIDs");
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    if (!findComputeDevice(platform, device))
        checkClError(CL_DEVICE_NOT_FOUND, "clGetDeviceIDs");
    // No relaxed maths: the device computes what the processor twin does.
    ClBuiltProgram built =
        ClProgramCache::shared().program(device, {kernel_source_p0, kernel_source_p1}, "");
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

    const cl_mem_flags copyIn = CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR;
    ClBuffer pointBuffer, triangleBuffer, heightBuffer;
    pointBuffer.handle = clCreateBuffer(context.handle, copyIn, points.size() * sizeof(Point_CL),
                                        const_cast<Point_CL*>(points.data()), &status);
    checkClError(status, "buf_points");
    triangleBuffer.handle =
        clCreateBuffer(context.handle, copyIn, triangles.size() * sizeof(Triangle_CL),
                       const_cast<Triangle_CL*>(triangles.data()), &status);
    checkClError(status, "buf_tris");
    heightBuffer.handle = clCreateBuffer(context.handle, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR,
                                         heights.size() * sizeof(float), heights.data(), &status);
    checkClError(status, "buf_height");
    const cl_int pointCount = static_cast<cl_int>(points.size());
    const cl_int triangleCount = static_cast<cl_int>(triangles.size());
    checkClError(clSetKernelArg(kernel.handle, 0, sizeof(cl_mem), &pointBuffer.handle), "arg0");
    checkClError(clSetKernelArg(kernel.handle, 1, sizeof(cl_mem), &triangleBuffer.handle), "arg1");
    checkClError(clSetKernelArg(kernel.handle, 2, sizeof(cl_mem), &heightBuffer.handle), "arg2");
    checkClError(clSetKernelArg(kernel.handle, 3, sizeof(cl_int), &pointCount), "arg3");
    checkClError(clSetKernelArg(kernel.handle, 4, sizeof(cl_int), &triangleCount), "arg4");
    const size_t global[2] = {points.size(), triangles.size()};
    checkClError(clEnqueueNDRangeKernel(queue.handle, kernel.handle, 2, nullptr, global, nullptr, 0,
                                        nullptr, nullptr),
                 "clEnqueueNDRangeKernel");
    checkClError(clFinish(queue.handle), "clFinish");
    checkClError(clEnqueueReadBuffer(queue.handle, heightBuffer.handle, CL_TRUE, 0,
                                     heights.size() * sizeof(float), heights.data(), 0, nullptr,
                                     nullptr),
                 "clEnqueueReadBuffer");
    return heights;
}
