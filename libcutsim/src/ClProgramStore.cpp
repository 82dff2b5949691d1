/*
 * Hands out one context per device and one built program per device and source text, building on
 * the first ask. `mutex_` guards the maps and the counter and is held briefly, while each entry
 * has its own lock that is held through its build. A slow build thus holds up only those who want
 * the same program.
 */
#include "libcutsim/src/ClProgramStore.h"

#include "libcutsim/src/KernelCacheTurn.h"

namespace cutsim {

ClProgramStore& ClProgramStore::shared()
{
    static ClProgramStore store;
    return store;
}

ClProgramStore::~ClProgramStore()
{
    // Programs go before the contexts they were made in. An entry whose build failed holds no
    // program and is skipped.
    for (auto& [key, entry] : programs_)
        if (entry->program)
            clReleaseProgram(entry->program);
    for (auto& [device, context] : contexts_)
        clReleaseContext(context);
}

bool ClProgramStore::acquire(cl_device_id device, const char* source, ClContext& context,
                             ClProgram& program, std::string& message)
{
    std::shared_ptr<Entry> entry;
    cl_context shared = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = contexts_.find(device);
        if (found == contexts_.end()) {
            cl_int err = CL_SUCCESS;
            cl_context made = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &err);
            if (err != CL_SUCCESS || !made) {
                message = "failed to create OpenCL context.";
                return false;
            }
            found = contexts_.emplace(device, made).first;
        }
        shared = found->second;
        // The key copies the source into a string, so equal texts share an entry whatever pointer
        // they came from.
        auto& slot = programs_[{device, source}];
        if (!slot)
            slot = std::make_shared<Entry>();
        entry = slot;
    }
    // The store keeps its own reference; this one is for the caller.
    clRetainContext(shared);
    context.reset(shared);

    // `mutex_` is already free here. It is taken again below while this lock is held, so holding
    // both in the opposite order could deadlock.
    std::lock_guard<std::mutex> building(entry->building);
    // A thread that waited for another's build finds the program here. After a failure it is still
    // null, so the next ask builds again.
    if (!entry->program) {
        cl_int err = CL_SUCCESS;
        ClProgram made(clCreateProgramWithSource(shared, 1, &source, nullptr, &err));
        if (err != CL_SUCCESS || !made) {
            message = "failed to create OpenCL program.";
            return false;
        }
        cl_int built = CL_SUCCESS;
        {
            const KernelCacheTurn cacheTurn;
            built = clBuildProgram(made.get(), 1, &device, nullptr, nullptr, nullptr);
        }
        {
            // Failed builds are counted too.
            std::lock_guard<std::mutex> lock(mutex_);
            ++builds_;
        }
        if (built != CL_SUCCESS) {
            message = "OpenCL program build failed:\n" + GetProgramBuildLog(made.get(), device);
            return false;
        }
        entry->program = made.release();
    }
    clRetainProgram(entry->program);
    program.reset(entry->program);
    return true;
}

std::size_t ClProgramStore::buildCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return builds_;
}

} // namespace cutsim
