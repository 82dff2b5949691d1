/*
 * Fills a session with what a kernel run needs: context and program from the shared store, then
 * its own command queue and kernel. Each step needs the one before, and the first failure returns
 * false with a message.
 */
#include "libcutsim/src/ClProgramStore.h"
#include "libcutsim/src/OpenClToolMapSupport.h"

#include <utility>

namespace cutsim {

bool openClSession(ClSession& session, cl_device_id device, const char* source,
                   const char* kernelName, std::string& message)
{
    ClContext context;
    ClProgram program;
    if (!ClProgramStore::shared().acquire(device, source, context, program, message))
        return false;
    session.context = std::move(context);
    cl_int err = CL_SUCCESS;
    // The queue is created with profiling enabled, which OpenCL requires before event timings can
    // be read.
    session.queue.reset(
        clCreateCommandQueue(session.context.get(), device, CL_QUEUE_PROFILING_ENABLE, &err));
    if (err != CL_SUCCESS || !session.queue) {
        message = "failed to create OpenCL command queue.";
        return false;
    }
    session.program = std::move(program);
    session.kernel.reset(clCreateKernel(session.program.get(), kernelName, &err));
    if (err != CL_SUCCESS || !session.kernel) {
        message = "failed to create OpenCL kernel.";
        return false;
    }
    return true;
}

} // namespace cutsim
