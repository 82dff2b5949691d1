/*
 * Holds the OpenCL handles of one kernel run and funnels the status of each OpenCL call made here
 * through one check that keeps the first failure. A caller opens the run, creates buffers, fills
 * them, sets the kernel's arguments, launches and reads back. Buffers are known outside by slot
 * number, so no OpenCL type leaves this code. Once an error is kept, the remaining steps return at
 * once without touching the device.
 */
#include "recommend/detect/DetectOpenCL.h"

#include "geometry/gpu/ClProgramCache.h"
#include "geometry/gpu/ComputeDeviceChoice.h"
#include "geometry/gpu/OpenCLManager.h"

#include <CL/cl.h>

#include <iostream>
#include <utility>

namespace detect {

// Handles stay null until open() reaches their step, so a run that stopped halfway shows by its
// nulls what it owns.
struct ClKernelRun::Impl
{
    cl_device_id device = nullptr;
    cl_context context = nullptr;
    cl_command_queue queue = nullptr;
    cl_program program = nullptr;
    cl_kernel kernel = nullptr;
    std::vector<cl_mem> buffers;
    std::string error;

    // Drops what was built on the context before the context itself, and skips null handles
    // because open() may have stopped at any step.
    ~Impl()
    {
        for (cl_mem b : buffers)
            clReleaseMemObject(b);
        if (kernel)
            clReleaseKernel(kernel);
        if (program)
            clReleaseProgram(program);
        if (queue)
            clReleaseCommandQueue(queue);
        if (context)
            clReleaseContext(context);
    }

    // False (and the failure kept and reported) unless `status` is success.
    bool check(cl_int status, const char* call)
    {
        if (status == CL_SUCCESS)
            return true;
        fail(std::string(call) + ": " + OpenCLManager::getErrorString(status));
        return false;
    }

    void fail(const std::string& text)
    {
        // Later failures are usually consequences of the first, so only that one is kept and
        // printed.
        if (!error.empty())
            return;
        error = text;
        std::cerr << "OpenCL detector: " << text << std::endl;
    }

    // Refuses the -1 of a failed buffer() before it is cast to an unsigned index.
    bool valid(int slot) const { return slot >= 0 && static_cast<size_t>(slot) < buffers.size(); }
};

ClKernelRun::ClKernelRun() : impl(std::make_unique<Impl>())
{
}

// Defined here because unique_ptr needs the complete Impl to delete it.
ClKernelRun::~ClKernelRun() = default;

bool ClKernelRun::ok() const
{
    return impl->error.empty();
}

const std::string& ClKernelRun::error() const
{
    return impl->error;
}

bool ClKernelRun::open(const std::vector<std::string>& sources, const std::string& kernelName)
{
    Impl& d = *impl;
    if (!ok())
        return false;
    cl_uint count = 0;
    if (!d.check(clGetPlatformIDs(0, nullptr, &count), "clGetPlatformIDs"))
        return false;
    if (count == 0) {
        d.fail("no OpenCL platform");
        return false;
    }
    cl_platform_id platform = nullptr;
    // The platform is only filled in for the call; the later steps need the device alone.
    if (!findComputeDevice(platform, d.device)) {
        d.fail("no OpenCL graphics or processor device");
        return false;
    }
    ClBuiltProgram built = ClProgramCache::shared().program(d.device, sources, "");
    d.context = built.context;
    d.program = built.program;
    if (!d.context)
        return d.check(built.status, "clCreateContext");
    cl_int status = CL_SUCCESS;
    d.queue = clCreateCommandQueue(d.context, d.device, 0, &status);
    if (!d.check(status, "clCreateCommandQueue"))
        return false;
    // A missing program has two causes, told apart by the step the cache reports, so the kept
    // error names the call that failed.
    if (!d.program && built.failedStep == std::string("clCreateProgramWithSource"))
        return d.check(built.status, "clCreateProgramWithSource");
    // The log is shown after the build that made it; later runs reuse it.
    std::string log;
    // The log's size may count its terminating null, so a size of 1 means no text; c_str() cuts
    // the copy at the first null.
    if (built.log.size() > 1)
        log = built.log.c_str();
    if (built.builtNow && log.size() > 1)
        std::cerr << "\n===== OpenCL 内核编译错误 =====\n"
                  << log << "===============================\n";
    if (!d.program) {
        d.check(built.status, "clBuildProgram");
        if (log.size() <= 1)
            std::cerr << "OpenCL detector: the build of kernel " << kernelName
                      << " left an empty log" << std::endl;
        return false;
    }
    d.kernel = clCreateKernel(d.program, kernelName.c_str(), &status);
    return d.check(status, "clCreateKernel");
}

int ClKernelRun::buffer(size_t bytes, bool writeOnly)
{
    Impl& d = *impl;
    // Without a context there is nothing to allocate from, so a run that was never opened also
    // gets -1.
    if (!ok() || !d.context)
        return -1;
    // The access flags describe the kernel's side: the host can still read a write-only buffer.
    cl_int status = CL_SUCCESS;
    // A zero-sized buffer is invalid in OpenCL; an empty array gets one word.
    cl_mem b = clCreateBuffer(d.context, writeOnly ? CL_MEM_WRITE_ONLY : CL_MEM_READ_WRITE,
                              bytes == 0 ? 4 : bytes, nullptr, &status);
    if (!d.check(status, "clCreateBuffer"))
        return -1;
    d.buffers.push_back(b);
    // Buffers are only appended, so a slot keeps its meaning for the whole run: the first is 0,
    // the next 1.
    return static_cast<int>(d.buffers.size() - 1);
}

bool ClKernelRun::write(int slot, const void* data, size_t bytes)
{
    Impl& d = *impl;
    if (!ok() || !d.valid(slot))
        return false;
    // An empty vector's data may be null, which OpenCL would reject, so an empty transfer succeeds
    // without a call.
    if (bytes == 0)
        return true;
    // The write blocks (CL_TRUE), so the caller may reuse or free its data on return.
    return d.check(clEnqueueWriteBuffer(d.queue, d.buffers[static_cast<size_t>(slot)], CL_TRUE, 0,
                                        bytes, data, 0, nullptr, nullptr),
                   "clEnqueueWriteBuffer");
}

bool ClKernelRun::read(int slot, void* data, size_t bytes)
{
    Impl& d = *impl;
    if (!ok() || !d.valid(slot))
        return false;
    if (bytes == 0)
        return true;
    return d.check(clEnqueueReadBuffer(d.queue, d.buffers[static_cast<size_t>(slot)], CL_TRUE, 0,
                                       bytes, data, 0, nullptr, nullptr),
                   "clEnqueueReadBuffer");
}

bool ClKernelRun::argBuffer(unsigned index, int slot)
{
    Impl& d = *impl;
    if (!ok() || !d.valid(slot) || !d.kernel)
        return false;
    // A buffer argument is passed as the address and size of its handle, not of its contents.
    return d.check(
        clSetKernelArg(d.kernel, index, sizeof(cl_mem), &d.buffers[static_cast<size_t>(slot)]),
        "clSetKernelArg");
}

bool ClKernelRun::arg(unsigned index, const void* value, size_t size)
{
    Impl& d = *impl;
    if (!ok() || !d.kernel)
        return false;
    return d.check(clSetKernelArg(d.kernel, index, size, value), "clSetKernelArg");
}

bool ClKernelRun::run(unsigned dims, const size_t* global)
{
    Impl& d = *impl;
    if (!ok() || !d.kernel)
        return false;
    // One zero dimension makes the whole range empty: {0} or {8, 0} succeeds without a launch, and
    // the buffers keep what they held.
    for (unsigned i = 0; i < dims; ++i)
        if (global[i] == 0)
            return true; // nothing to run
    // Enqueueing only queues the work, so its success says little until clFinish returns; a failed
    // enqueue skips the wait.
    return d.check(clEnqueueNDRangeKernel(d.queue, d.kernel, dims, nullptr, global, nullptr, 0,
                                          nullptr, nullptr),
                   "clEnqueueNDRangeKernel") &&
           d.check(clFinish(d.queue), "clFinish");
}

} // namespace detect
