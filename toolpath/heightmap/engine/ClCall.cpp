/*
 * Carries one filter call through OpenCL, with all state in the CallObjects that every step
 * receives. It must be opened first, since buffers need its context, kernels its program and
 * launches its queue. Row levels, where a filter wants them, are queued ahead of the main kernel
 * on that same queue, so they are finished when it starts. Steps hand back a code rather than
 * throw, and what was made before a failure stays in the CallObjects until its destructor runs.
 */
#include "toolpath/heightmap/engine/ClCall.h"

#include "geometry/ElapseTime.h"
#include "geometry/gpu/ClProgramCache.h"

#include <cstdio>
#include <string>

namespace fbvh::clcall {

namespace {

// Returns 1 so that a failing step can print its line and leave in one statement.
int failed(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
    return 1;
}

} // namespace

// A call may stop after any step, so each handle is tested before its release.
CallObjects::~CallObjects()
{
    for (cl_mem b : buffers)
        if (b)
            clReleaseMemObject(b);
    if (kernel)
        clReleaseKernel(kernel);
    if (levelKernel)
        clReleaseKernel(levelKernel);
    if (queue)
        clReleaseCommandQueue(queue);
    if (program)
        clReleaseProgram(program);
    if (context)
        clReleaseContext(context);
}

int open(CallObjects& call, const char* source)
{
    cl_platform_id platform = nullptr;
    cl_uint platforms = 0;
    if (clGetPlatformIDs(1, &platform, &platforms) != CL_SUCCESS || platforms == 0 || !platform)
        return -1;
    if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_DEFAULT, 1, &call.device, nullptr) != CL_SUCCESS)
        return failed("Error: Failed to create a device group!");
    ClBuiltProgram built = ClProgramCache::shared().program(call.device, {source});
    // Stored before the checks below, so that a context that came without a program is still
    // released with the call.
    call.context = built.context;
    call.program = built.program;
    if (!call.context)
        return failed("Error: Failed to create a compute context!");
    if (!call.program && built.failedStep == std::string("clCreateProgramWithSource"))
        return failed("Error: Failed to create compute program!");
    if (!call.program)
        return failed("Error: Failed to build program executable!");
    cl_int error = CL_SUCCESS;
    // Properties of 0 give an in-order queue; makeRowLevels relies on it, as it passes no events
    // between its launches.
    call.queue = clCreateCommandQueue(call.context, call.device, 0, &error);
    if (!call.queue)
        return failed("Error: Failed to create a command commands!");
    return 0;
}

bool deviceIsProcessor()
{
    static const bool processor = [] {
        cl_platform_id platform = nullptr;
        cl_uint platforms = 0;
        if (clGetPlatformIDs(1, &platform, &platforms) != CL_SUCCESS || platforms == 0 || !platform)
            return false;
        cl_device_id device = nullptr;
        if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_DEFAULT, 1, &device, nullptr) != CL_SUCCESS)
            return false;
        cl_device_type type = 0;
        if (clGetDeviceInfo(device, CL_DEVICE_TYPE, sizeof(type), &type, nullptr) != CL_SUCCESS)
            return false;
        // Any device without the GPU bit counts as a processor here, an accelerator included.
        return (type & CL_DEVICE_TYPE_GPU) == 0;
    }();
    return processor;
}

cl_mem buffer(CallObjects& call, cl_mem_flags flags, size_t size, const void* host)
{
    cl_int error = CL_SUCCESS;
    cl_mem made = clCreateBuffer(call.context, flags, size, const_cast<void*>(host), &error);
    if (made)
        call.buffers.push_back(made);
    return made;
}

int topRowLevel(const CallObjects& call, int longestWindow, size_t levelCells)
{
    constexpr int highest = 6;
    int top = 0;
    // A window of 10 cells passes 2, 4 and 8 and stops at 16, giving top 3; a window of 1 stays at
    // 0.
    while (top < highest && (2 << top) <= longestWindow)
        ++top;
    // The product is taken in 64 bits. With 100 million cells a level fills 400 MB, so a limit of
    // 1000 MB lowers top 3 to 1, two levels taking 800 MB. If the query fails, top stays as the
    // window set it.
    cl_ulong largest = 0;
    if (clGetDeviceInfo(call.device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(largest), &largest,
                        nullptr) == CL_SUCCESS)
        while (top > 0 && cl_ulong(top + 1) * levelCells * sizeof(float) > largest)
            --top;
    return top;
}

int makeRowLevels(CallObjects& call, const char* name, cl_mem levels, int width, int height,
                  int topLevel)
{
    // Level 0 is not made here, so without higher levels no kernel is created.
    if (topLevel <= 0)
        return 0;
    cl_int error = CL_SUCCESS;
    call.levelKernel = clCreateKernel(call.program, name, &error);
    if (!call.levelKernel || error != CL_SUCCESS)
        return failed("Error: Failed to create compute kernel!");
    const size_t global[2] = {size_t(width), size_t(height)};
    for (int level = 1; level <= topLevel; ++level) {
        // One kernel object serves all levels, because a launch keeps the argument values it was
        // queued with.
        error = clSetKernelArg(call.levelKernel, 0, sizeof(cl_mem), &levels);
        error |= clSetKernelArg(call.levelKernel, 1, sizeof(int), &width);
        error |= clSetKernelArg(call.levelKernel, 2, sizeof(int), &height);
        error |= clSetKernelArg(call.levelKernel, 3, sizeof(int), &level);
        if (error != CL_SUCCESS)
            return failed("Error: Failed to set kernel arguments!");
        if (clEnqueueNDRangeKernel(call.queue, call.levelKernel, 2, nullptr, global, nullptr, 0,
                                   nullptr, nullptr) != CL_SUCCESS)
            return failed("Error: Failed to execute kernel!");
    }
    return 0;
}

int createKernel(CallObjects& call, const char* name)
{
    cl_int error = CL_SUCCESS;
    call.kernel = clCreateKernel(call.program, name, &error);
    if (!call.kernel || error != CL_SUCCESS)
        return failed("Error: Failed to create compute kernel!");
    return 0;
}

int launchAndRead(CallObjects& call, size_t width, size_t height, cl_mem output, size_t size,
                  void* target)
{
    elapse_time("");
    const size_t global[2] = {width, height};
    if (clEnqueueNDRangeKernel(call.queue, call.kernel, 2, nullptr, global, nullptr, 0, nullptr,
                               nullptr) != CL_SUCCESS)
        return failed("Error: Failed to execute kernel!");
    // Waits for the row levels too, as they share the queue.
    clFinish(call.queue);
    // The blocking read returns once `target` is filled, so the caller may use it straight after a
    // 0.
    const cl_int error =
        clEnqueueReadBuffer(call.queue, output, CL_TRUE, 0, size, target, 0, nullptr, nullptr);
    if (error != CL_SUCCESS) {
        std::printf("Error: Failed to read output array! %d\n", error);
        std::fflush(stdout);
        return 1;
    }
    elapse_time("processing");
    std::printf("Image processing complete.\n");
    std::fflush(stdout);
    return 0;
}

} // namespace fbvh::clcall
