#include "libcutsim/src/OpenClToolMapSupport.h"

namespace cutsim {

bool openClSession(ClSession& session, cl_device_id device, const char* source,
                   const char* kernelName, std::string& message)
{
    cl_int err = CL_SUCCESS;
    session.context.reset(clCreateContext(nullptr, 1, &device, nullptr, nullptr, &err));
    if (err != CL_SUCCESS || !session.context) {
        message = "failed to create OpenCL context.";
        return false;
    }
    session.queue.reset(
        clCreateCommandQueue(session.context.get(), device, CL_QUEUE_PROFILING_ENABLE, &err));
    if (err != CL_SUCCESS || !session.queue) {
        message = "failed to create OpenCL command queue.";
        return false;
    }
    session.program.reset(
        clCreateProgramWithSource(session.context.get(), 1, &source, nullptr, &err));
    if (err != CL_SUCCESS || !session.program) {
        message = "failed to create OpenCL program.";
        return false;
    }
    if (clBuildProgram(session.program.get(), 1, &device, nullptr, nullptr, nullptr) !=
        CL_SUCCESS) {
        message =
            "OpenCL program build failed:\n" + GetProgramBuildLog(session.program.get(), device);
        return false;
    }
    session.kernel.reset(clCreateKernel(session.program.get(), kernelName, &err));
    if (err != CL_SUCCESS || !session.kernel) {
        message = "failed to create OpenCL kernel.";
        return false;
    }
    return true;
}

} // namespace cutsim
