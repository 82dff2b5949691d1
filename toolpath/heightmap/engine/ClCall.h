#pragma once
// One OpenCL call of the engine's filters: the first platform, one device
// of the default type, the device's shared context and program (built once
// a process, ClProgramCache), and a queue, kernel and buffers of the call's
// own. Every reference a call holds is dropped when its CallObjects goes,
// whatever step failed.

#include <CL/cl.h>

#include <cstdio>
#include <vector>

namespace fbvh::clcall {

struct CallObjects
{
    CallObjects() = default;
    ~CallObjects();
    CallObjects(const CallObjects&) = delete;
    CallObjects& operator=(const CallObjects&) = delete;

    cl_device_id device = nullptr;
    cl_context context = nullptr;
    cl_program program = nullptr;
    cl_command_queue queue = nullptr;
    cl_kernel kernel = nullptr;
    cl_kernel levelKernel = nullptr; // makeRowLevels' kernel
    std::vector<cl_mem> buffers;
};

// Platform to queue: 0 when ready, -1 without a platform (nothing
// printed), 1 after a failed step (its line printed on standard output).
int open(CallObjects& call, const char* source);

// Whether the device `open` takes is a processor (asked once a process):
// the filters then run faster on the processor forms, which give the same
// bytes. False without a platform, so the device path still reports it.
bool deviceIsProcessor();

// A buffer the call releases; null when it could not be made (such errors
// are not looked at: the kernel's launch fails instead).
cl_mem buffer(CallObjects& call, cl_mem_flags flags, size_t size, const void* host);

// Kernel, arguments (set by `setArguments`, which returns the error codes
// combined by bitwise or), launch over width x height, wait and blocking
// read of `size` bytes from `output` into `target`: 0, or 1 after a
// failed step with its line printed.
template <typename SetArguments>
int run(CallObjects& call, const char* name, SetArguments setArguments, size_t width, size_t height,
        cl_mem output, size_t size, void* target);

// Levels of row extremes, as the flat-footprint kernels read them: level k
// holds, for each cell, the extreme of the 2^k cells from it along its
// row. The top level the longest window needs (2^top at most its length),
// at most 6 (higher levels cost more to make than they save), lowered
// until top + 1 levels of `levelCells` floats fit in one device buffer.
int topRowLevel(const CallObjects& call, int longestWindow, size_t levelCells);

// Launches `name`(levels, width, height, level) over width x height for
// each level from 1 to `topLevel`, in order on the call's queue (each
// level waits for the one before): 0, or 1 after a failed step with its
// line printed.
int makeRowLevels(CallObjects& call, const char* name, cl_mem levels, int width, int height,
                  int topLevel);

int createKernel(CallObjects& call, const char* name);
int launchAndRead(CallObjects& call, size_t width, size_t height, cl_mem output, size_t size,
                  void* target);

template <typename SetArguments>
int run(CallObjects& call, const char* name, SetArguments setArguments, size_t width, size_t height,
        cl_mem output, size_t size, void* target)
{
    if (createKernel(call, name) != 0)
        return 1;
    const cl_int error = setArguments(call.kernel);
    if (error != CL_SUCCESS) {
        std::printf("Error: Failed to set kernel arguments! %d\n", error);
        std::fflush(stdout);
        return 1;
    }
    return launchAndRead(call, width, height, output, size, target);
}

} // namespace fbvh::clcall
