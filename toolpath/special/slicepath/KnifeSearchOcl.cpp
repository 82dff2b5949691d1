#include "toolpath/special/slicepath/KnifeSearchOcl.h"

#include "toolpath/special/slicepath/KnifeChecks.h"
#include "toolpath/special/slicepath/SliceContourSampling.h"
#include "toolpath/special/slicepath/SliceHeightMapOcl.h"
#include "toolpath/special/slicepath/SlicePathKernels.h"

#include "geometry/gpu/ComputeDeviceChoice.h"
#include "toolpath/engine/ContourParam.h"

#include <CL/cl.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>

struct KnifeSearchOcl::Impl
{
    cl_device_id device = nullptr;
    cl_context context = nullptr;
    cl_command_queue queue = nullptr;
    cl_program program = nullptr;
    cl_kernel refine = nullptr;
    cl_mem points = nullptr, prev = nullptr, next = nullptr, flags = nullptr, triangles = nullptr;
    int batch = 0;

    ~Impl()
    {
        for (cl_mem b : {points, prev, next, flags, triangles})
            if (b)
                clReleaseMemObject(b);
        if (refine)
            clReleaseKernel(refine);
        if (program)
            clReleaseProgram(program);
        if (queue)
            clReleaseCommandQueue(queue);
        if (context)
            clReleaseContext(context);
    }

    cl_mem buffer(size_t bytes, const char* step)
    {
        cl_int status = CL_SUCCESS;
        cl_mem made = clCreateBuffer(context, CL_MEM_READ_WRITE, std::max<size_t>(bytes, 4),
                                     nullptr, &status);
        checkClError(status, step);
        return made;
    }

    void write(cl_mem target, const void* data, size_t bytes, const char* step)
    {
        checkClError(
            clEnqueueWriteBuffer(queue, target, CL_TRUE, 0, bytes, data, 0, nullptr, nullptr),
            step);
    }
};

KnifeSearchOcl::KnifeSearchOcl() : impl(std::make_unique<Impl>())
{
}

KnifeSearchOcl::~KnifeSearchOcl() = default;

void KnifeSearchOcl::open(int batch, int triangleSlots)
{
    Impl& d = *impl;
    d.batch = std::max(batch, 1);
    cl_uint platformCount = 0;
    checkClError(clGetPlatformIDs(0, nullptr, &platformCount), "clGetPlatformIDs");
    cl_platform_id platform = nullptr;
    if (!findComputeDevice(platform, d.device))
        checkClError(CL_DEVICE_NOT_FOUND, "clGetDeviceIDs");
    cl_int status = CL_SUCCESS;
    d.context = clCreateContext(nullptr, 1, &d.device, nullptr, nullptr, &status);
    checkClError(status, "clCreateContext");
    d.queue = clCreateCommandQueue(d.context, d.device, 0, &status);
    checkClError(status, "clCreateCommandQueue");
    const char* sources[] = {kernel_source_p0, kernel_source_p1};
    d.program = clCreateProgramWithSource(d.context, 2, sources, nullptr, &status);
    checkClError(status, "clCreateProgramWithSource");
    if (clBuildProgram(d.program, 1, &d.device, "", nullptr, nullptr) != CL_SUCCESS) {
        size_t size = 0;
        std::string log;
        if (clGetProgramBuildInfo(d.program, d.device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) ==
                CL_SUCCESS &&
            size > 0) {
            log.resize(size);
            clGetProgramBuildInfo(d.program, d.device, CL_PROGRAM_BUILD_LOG, size, log.data(),
                                  nullptr);
        }
        std::cerr << "\n===== OpenCL kernel build log =====\n"
                  << log << "\n===================================\n";
        throw std::runtime_error("clBuildProgram failed");
    }
    d.refine = clCreateKernel(d.program, "refine_bisect", &status);
    checkClError(status, "clCreateKernel");
    const size_t slotCount = static_cast<size_t>(d.batch);
    d.points = d.buffer(slotCount * sizeof(Point_CL), "points");
    d.triangles = d.buffer(static_cast<size_t>(std::max(triangleSlots, 1)) * sizeof(Triangle_CL),
                           "triangles");
    d.prev = d.buffer(slotCount * sizeof(Point_CL), "prev points");
    d.next = d.buffer(slotCount * sizeof(Point_CL), "next points");
    d.flags = d.buffer(slotCount * sizeof(cl_int), "flags");
    checkClError(clSetKernelArg(d.refine, 0, sizeof(cl_mem), &d.points), "refine arg0");
    checkClError(clSetKernelArg(d.refine, 1, sizeof(cl_mem), &d.prev), "refine arg1");
    checkClError(clSetKernelArg(d.refine, 2, sizeof(cl_mem), &d.next), "refine arg2");
    checkClError(clSetKernelArg(d.refine, 3, sizeof(cl_mem), &d.triangles), "refine arg3");
    checkClError(clSetKernelArg(d.refine, 4, sizeof(cl_mem), &d.flags), "refine arg4");
}

std::vector<glm::vec3> KnifeSearchOcl::search(const struct Contour& contour, const XyGridHost& grid,
                                              const std::vector<Triangle_CL>& triangles,
                                              const ContourParam& param, int& triangleCapacity,
                                              KnifeSearchTrace* trace)
{
    Impl& d = *impl;
    std::vector<glm::vec3> result;
    if (contour.points.empty() || d.refine == nullptr)
        return result;
    const float z = contour.points.front().z;
    const float r = param.toolRadius;
    const float halfAngle = knifeHalfAngleRadians(param.toolHalfAngle);
    const cl_int toolType = param.toolType;
    glm::polygon outline;
    for (const glm::vec3& p : contour.points)
        outline.points.emplace_back(p.x, p.y);
    const SliceSamples samples = samplePolygonWithNormal(outline, 0.05, r);
    const float widen = 3.0f * r + 2.0f;
    const size_t slotCount = static_cast<size_t>(d.batch);
    for (size_t first = 0; first < samples.size(); first += slotCount) {
        const size_t count = std::min(samples.size() - first, slotCount);
        if (trace)
            trace->batchSizes.push_back(static_cast<int>(count));
        float minX = 3.402823466e+38f, minY = minX, maxX = -minX, maxY = -minX;
        for (size_t j = 0; j < count; ++j) {
            const glm::vec2& p = samples[first + j].first;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const std::vector<Triangle_CL> candidates =
            gridCandidates(grid, triangles, minX - widen, minY - widen, maxX + widen, maxY + widen);
        if (static_cast<int>(candidates.size()) > triangleCapacity) {
            triangleCapacity = static_cast<int>(candidates.size());
            clReleaseMemObject(d.triangles);
            d.triangles = nullptr;
            d.triangles =
                d.buffer(static_cast<size_t>(triangleCapacity) * sizeof(Triangle_CL), "triangles");
            checkClError(clSetKernelArg(d.refine, 3, sizeof(cl_mem), &d.triangles), "refine arg3");
        }
        std::vector<Point_CL> points(slotCount), prev(slotCount), next(slotCount);
        for (size_t j = 0; j < count; ++j) {
            const glm::vec2& p = samples[first + j].first;
            const glm::vec2& n = samples[first + j].second;
            points[j] = {p.x, p.y, z + r};
            prev[j] = {p.x - r * n.x, p.y - r * n.y, z + r};
            next[j] = {p.x + r * n.x, p.y + r * n.y, z + r};
        }
        if (!candidates.empty())
            d.write(d.triangles, candidates.data(), candidates.size() * sizeof(Triangle_CL),
                    "write triangles");
        d.write(d.points, points.data(), slotCount * sizeof(Point_CL), "write points");
        d.write(d.prev, prev.data(), slotCount * sizeof(Point_CL), "write prev points");
        d.write(d.next, next.data(), slotCount * sizeof(Point_CL), "write next points");
        const cl_int realPoints = static_cast<cl_int>(count);
        const cl_int realTriangles = static_cast<cl_int>(candidates.size());
        checkClError(clSetKernelArg(d.refine, 5, sizeof(cl_int), &realPoints), "refine arg5");
        checkClError(clSetKernelArg(d.refine, 6, sizeof(cl_int), &realTriangles), "refine arg6");
        checkClError(clSetKernelArg(d.refine, 7, sizeof(float), &z), "refine arg7");
        checkClError(clSetKernelArg(d.refine, 8, sizeof(cl_int), &toolType), "refine arg8");
        checkClError(clSetKernelArg(d.refine, 9, sizeof(float), &r), "refine arg9");
        checkClError(clSetKernelArg(d.refine, 10, sizeof(float), &halfAngle), "refine arg10");
        checkClError(clEnqueueNDRangeKernel(d.queue, d.refine, 1, nullptr, &slotCount, nullptr, 0,
                                            nullptr, nullptr),
                     "clEnqueueNDRangeKernel");
        std::vector<cl_int> flags(slotCount, 0);
        checkClError(clEnqueueReadBuffer(d.queue, d.points, CL_TRUE, 0,
                                         slotCount * sizeof(Point_CL), points.data(), 0, nullptr,
                                         nullptr),
                     "read points");
        checkClError(clEnqueueReadBuffer(d.queue, d.flags, CL_TRUE, 0, slotCount * sizeof(cl_int),
                                         flags.data(), 0, nullptr, nullptr),
                     "read flags");
        for (size_t j = 0; j < count; ++j)
            if (flags[j] > 0)
                result.emplace_back(points[j].x, points[j].y, z);
    }
    return result;
}
