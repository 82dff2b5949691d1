/*
 * Makes, binds and releases the OpenCL objects of the knife search. initOpenCL nulls its handles,
 * then makes context, queue, buffers, programs and kernels in that order and binds the arguments;
 * if a step fails, releaseOpenCL drops what exists by skipping nulls. prepareAabbCandidates comes
 * after it, since it needs the context and the intersect_aabb kernel made there. SlicePathOclSet
 * ties all these handles to the life of one object. Context and programs come from the
 * process-wide ClProgramCache, so a set holds references to shared objects.
 */
#include "toolpath/special/slicepath/SlicePathOpenCL.h"

#include "toolpath/special/slicepath/SliceHeightMapOcl.h"
#include "toolpath/special/slicepath/kernels/SlicePathKernels.h"

#include "geometry/gpu/ClProgramCache.h"
#include "geometry/gpu/ComputeDeviceChoice.h"

#include <CL/cl.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void printKernelBuildLog(const std::string& log)
{
    std::cerr << "\n===== OpenCL kernel build log =====\n"
              << log << "\n===================================\n";
}

// The process's build of the pieces with no options, shared by every set
// on the device. The log is printed after the build that made it when it
// holds more than its terminating byte; a failed build throws after it.
cl_program slicePathProgram(cl_device_id device, const std::vector<std::string>& pieces,
                            bool printLog, const char* createStep)
{
    ClBuiltProgram built = ClProgramCache::shared().program(device, pieces, "");
    // The cache hands back a context reference along with the program. It is not needed here and
    // is dropped before any of the throws below, so no path leaks it.
    if (built.context)
        clReleaseContext(built.context);
    if (!built.ok() && built.failedStep == std::string("clCreateContext"))
        checkClError(built.status, "clCreateContext");
    // `createStep` tells the two programs apart in the error text, since both are made through
    // this function.
    if (!built.ok() && built.failedStep == std::string("clCreateProgramWithSource"))
        checkClError(built.status, createStep);
    if (((printLog && built.builtNow) || !built.ok()) && built.log.size() > 1)
        printKernelBuildLog(built.log);
    if (!built.ok())
        throw std::runtime_error("clBuildProgram failed");
    // The caller owns this program reference; releaseOpenCL drops it.
    return built.program;
}

cl_mem makeSetBuffer(cl_context context, cl_mem_flags flags, size_t bytes, void* host,
                     const char* step)
{
    cl_int status = CL_SUCCESS;
    // OpenCL refuses a buffer of zero bytes, so an empty triangle list still gets one byte.
    cl_mem made = clCreateBuffer(context, flags, std::max<size_t>(bytes, 1), host, &status);
    checkClError(status, step);
    return made;
}

// The size passed is that of T, so T has to be the kernel's own argument type; this is why callers
// write cl_int(n). clSetKernelArg copies the value, so a temporary will do.
template <typename T>
void bindArg(cl_kernel kernel, cl_uint index, const T& value, const std::string& step)
{
    checkClError(clSetKernelArg(kernel, index, sizeof(T), &value), step);
}

} // namespace

void releaseClBuffer(cl_mem& buffer)
{
    if (buffer)
        clReleaseMemObject(buffer);
    buffer = nullptr;
}

void releaseOpenCL(cl_platform_id& platform, cl_device_id& device, cl_context& context,
                   cl_command_queue& queue, cl_program& program, cl_program& aabbProgram,
                   cl_kernel& calcKernel, cl_kernel& aabbKernel, cl_kernel& refineKernel,
                   cl_mem& points, cl_mem& triangles, cl_mem& closestInfos, cl_mem& prevPoints,
                   cl_mem& nextPoints, cl_mem& flags)
{
    // Objects go before what they were made from: kernels before their programs, and the context
    // last.
    for (cl_mem* buffer : {&points, &triangles, &closestInfos, &prevPoints, &nextPoints, &flags})
        releaseClBuffer(*buffer);
    for (cl_kernel* kernel : {&calcKernel, &aabbKernel, &refineKernel}) {
        if (*kernel)
            clReleaseKernel(*kernel);
        *kernel = nullptr;
    }
    for (cl_program* made : {&program, &aabbProgram}) {
        if (*made)
            clReleaseProgram(*made);
        *made = nullptr;
    }
    if (queue)
        clReleaseCommandQueue(queue);
    queue = nullptr;
    if (context)
        clReleaseContext(context);
    context = nullptr;
    device = nullptr;
    platform = nullptr;
}

void initOpenCL(cl_platform_id& platform, cl_device_id& device, cl_context& context,
                cl_command_queue& queue, cl_program& program, cl_program& aabbProgram,
                cl_kernel& calcKernel, cl_kernel& aabbKernel, cl_kernel& refineKernel,
                cl_mem& points, cl_mem& triangles, cl_mem& closestInfos, cl_mem& prevPoints,
                cl_mem& nextPoints, cl_mem& flags, int n, int m, float radiusSquared)
{
    // The incoming values are overwritten without being released, so a set that is already open
    // has to be released first, as SlicePathOclSet::open does. Nulling them all here lets the
    // handler below run after a failure at any step.
    platform = nullptr;
    device = nullptr;
    context = nullptr;
    queue = nullptr;
    program = aabbProgram = nullptr;
    calcKernel = aabbKernel = refineKernel = nullptr;
    points = triangles = closestInfos = prevPoints = nextPoints = flags = nullptr;
    try {
        // Checked before the sizes are cast to size_t, where a negative one would become huge. The
        // exception is std::invalid_argument, which a handler for std::runtime_error does not
        // catch.
        if (n < 1 || m < 1)
            throw std::invalid_argument("initOpenCL needs at least one sample and one triangle");
        cl_uint platformCount = 0;
        // The count itself is not used; the call reports a failing platform query under its own
        // name, apart from the case of no device found.
        checkClError(clGetPlatformIDs(0, nullptr, &platformCount), "clGetPlatformIDs");
        if (!findComputeDevice(platform, device))
            checkClError(CL_DEVICE_NOT_FOUND, "clGetDeviceIDs");
        cl_int status = CL_SUCCESS;
        // Buffers, kernels and queue must share one context to work together, so it is taken from
        // the same cache that builds the programs.
        context = ClProgramCache::shared().context(device, status);
        checkClError(status, "clCreateContext");
        queue = clCreateCommandQueue(context, device, 0, &status);
        checkClError(status, "clCreateCommandQueue");

        // Widened before multiplying, so the product below is formed in size_t: 200 samples by 500
        // slots are 100 000 records, but 50 000 by 50 000 would overflow an int.
        const size_t samples = static_cast<size_t>(n), slotCount = static_cast<size_t>(m);
        points = makeSetBuffer(context, CL_MEM_READ_WRITE, samples * sizeof(Point_CL), nullptr,
                               "points");
        triangles = makeSetBuffer(context, CL_MEM_READ_WRITE, slotCount * sizeof(Triangle_CL),
                                  nullptr, "triangles");
        closestInfos =
            makeSetBuffer(context, CL_MEM_READ_WRITE, samples * slotCount * sizeof(ClosetInfo_CL),
                          nullptr, "closest infos");
        prevPoints = makeSetBuffer(context, CL_MEM_READ_WRITE, samples * sizeof(Point_CL), nullptr,
                                   "prev points");
        nextPoints = makeSetBuffer(context, CL_MEM_READ_WRITE, samples * sizeof(Point_CL), nullptr,
                                   "next points");
        flags =
            makeSetBuffer(context, CL_MEM_READ_WRITE, samples * sizeof(cl_int), nullptr, "flags");

        // Both source pieces form one program, from which calc and refine_bisect are taken.
        program = slicePathProgram(device, {kernel_source_p0, kernel_source_p1}, true,
                                   "clCreateProgramWithSource");
        calcKernel = clCreateKernel(program, "calc", &status);
        checkClError(status, "clCreateKernel calc");
        refineKernel = clCreateKernel(program, "refine_bisect", &status);
        checkClError(status, "clCreateKernel refine_bisect");

        // A separate program with printLog off: its build log is printed when the build fails, not
        // for mere warnings.
        aabbProgram =
            slicePathProgram(device, {kernel_source_aabb}, false, "clCreateProgramWithSource aabb");
        aabbKernel = clCreateKernel(aabbProgram, "intersect_aabb", &status);
        checkClError(status, "clCreateKernel intersect_aabb");

        // A kernel keeps the handle it was given, not the variable. Whoever replaces `triangles`
        // or `closestInfos` later has to bind the new buffer again, and the slot count in argument
        // 4 with it.
        bindArg(calcKernel, 0, points, "calc arg0");
        bindArg(calcKernel, 1, triangles, "calc arg1");
        bindArg(calcKernel, 2, closestInfos, "calc arg2");
        bindArg(calcKernel, 3, cl_int(n), "calc arg3");
        bindArg(calcKernel, 4, cl_int(m), "calc arg4");
        bindArg(calcKernel, 5, radiusSquared, "calc arg5");
        // refine_bisect reads the same point and triangle buffers as calc, so data uploaded once
        // serves both.
        bindArg(refineKernel, 0, points, "refine arg0");
        bindArg(refineKernel, 1, prevPoints, "refine arg1");
        bindArg(refineKernel, 2, nextPoints, "refine arg2");
        bindArg(refineKernel, 3, triangles, "refine arg3");
        bindArg(refineKernel, 4, flags, "refine arg4");
    } catch (...) {
        releaseOpenCL(platform, device, context, queue, program, aabbProgram, calcKernel,
                      aabbKernel, refineKernel, points, triangles, closestInfos, prevPoints,
                      nextPoints, flags);
        // Rethrows the original exception with its type, after the handles have been nulled.
        throw;
    }
}

void prepareAabbCandidates(cl_context context, cl_kernel aabbKernel,
                           const std::vector<Triangle_CL>& triangles, cl_mem& boxBuffer,
                           cl_mem& aabbTrianglesBuffer, cl_mem& aabbResultBuffer)
{
    boxBuffer = aabbTrianglesBuffer = aabbResultBuffer = nullptr;
    try {
        boxBuffer =
            makeSetBuffer(context, CL_MEM_READ_WRITE, 2 * sizeof(Point_CL), nullptr, "aabb box");
        // clCreateBuffer takes a non-const host pointer, hence the copy. With CL_MEM_COPY_HOST_PTR
        // the data is read during the call, so the copy may end with this block.
        std::vector<Triangle_CL> copy = triangles;
        // OpenCL accepts a host pointer only together with a host-pointer flag, and the flag only
        // with a pointer. An empty list therefore drops both.
        aabbTrianglesBuffer = makeSetBuffer(
            context, copy.empty() ? CL_MEM_READ_ONLY : CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
            copy.size() * sizeof(Triangle_CL), copy.empty() ? nullptr : copy.data(),
            "aabb triangles");
        aabbResultBuffer =
            makeSetBuffer(context, CL_MEM_READ_WRITE, triangles.size(), nullptr, "aabb result");
        bindArg(aabbKernel, 0, aabbTrianglesBuffer, "aabb arg0");
        bindArg(aabbKernel, 1, boxBuffer, "aabb arg1");
        bindArg(aabbKernel, 2, aabbResultBuffer, "aabb arg2");
    } catch (...) {
        releaseClBuffer(boxBuffer);
        releaseClBuffer(aabbTrianglesBuffer);
        releaseClBuffer(aabbResultBuffer);
        throw;
    }
}

void SlicePathOclSet::open(int n, int m, float radiusSquared)
{
    // initOpenCL would overwrite open handles and does not know the three box-test buffers, so
    // everything is dropped first. If it throws, the set is left empty and can be opened again.
    release();
    initOpenCL(platform, device, context, queue, program, aabbProgram, calcKernel, aabbKernel,
               refineKernel, points, triangles, closestInfos, prevPoints, nextPoints, flags, n, m,
               radiusSquared);
}

void SlicePathOclSet::release()
{
    // These three are not among releaseOpenCL's parameters and have to be dropped here. Nulled
    // handles make a second call, such as the destructor's, harmless.
    releaseClBuffer(box);
    releaseClBuffer(aabbTriangles);
    releaseClBuffer(aabbResult);
    releaseOpenCL(platform, device, context, queue, program, aabbProgram, calcKernel, aabbKernel,
                  refineKernel, points, triangles, closestInfos, prevPoints, nextPoints, flags);
}
