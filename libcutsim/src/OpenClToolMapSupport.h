#pragma once
// Owning holders of the OpenCL objects one tool-map batch creates, so every
// road out of the batch (failure, cancel, a thrown profile error) releases
// them.
#include <CL/cl.h>

#include <memory>
#include <string>
#include <type_traits>

namespace cutsim {

template <typename Handle, cl_int (*Release)(Handle)> struct ClRelease
{
    void operator()(Handle handle) const
    {
        if (handle)
            Release(handle);
    }
};

template <typename Handle, cl_int (*Release)(Handle)>
using ClHandle = std::unique_ptr<std::remove_pointer_t<Handle>, ClRelease<Handle, Release>>;

using ClContext = ClHandle<cl_context, clReleaseContext>;
using ClQueue = ClHandle<cl_command_queue, clReleaseCommandQueue>;
using ClProgram = ClHandle<cl_program, clReleaseProgram>;
using ClKernel = ClHandle<cl_kernel, clReleaseKernel>;
using ClMem = ClHandle<cl_mem, clReleaseMemObject>;
using ClEvent = ClHandle<cl_event, clReleaseEvent>;

// Released in reverse order of creation.
struct ClSession
{
    ClContext context;
    ClQueue queue;
    ClProgram program;
    ClKernel kernel;

    ClSession() = default;
    ClSession(ClSession&&) = default;
    ClSession& operator=(ClSession&& other) noexcept
    {
        kernel = std::move(other.kernel);
        program = std::move(other.program);
        queue = std::move(other.queue);
        context = std::move(other.context);
        return *this;
    }
    ~ClSession()
    {
        kernel.reset();
        program.reset();
        queue.reset();
        context.reset();
    }
};

// The device's shared context and program of `source` (built once a
// process, ClProgramStore), a profiling queue and the kernel of its own;
// false with the failure's message (a failed build carries its log).
bool openClSession(ClSession& session, cl_device_id device, const char* source,
                   const char* kernelName, std::string& message);

// The compiler's build log of the program for the device.
std::string GetProgramBuildLog(cl_program program, cl_device_id device);

} // namespace cutsim
