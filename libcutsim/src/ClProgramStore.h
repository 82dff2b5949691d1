#pragma once
// The library's built programs, one per device and source for the life of
// the process, each in a context of its device that the store also keeps.
// Some runtimes compile a program anew on every build, which made each
// tool-map batch pay a compile. Safe from several threads: a second ask for
// a program waits for the first build.
#include "libcutsim/src/OpenClToolMapSupport.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace cutsim {

class ClProgramStore
{
public:
    static ClProgramStore& shared();

    ClProgramStore() = default;
    ~ClProgramStore();
    ClProgramStore(const ClProgramStore&) = delete;
    ClProgramStore& operator=(const ClProgramStore&) = delete;

    // The device's context and the program of `source` built for it, each
    // with a reference for the caller; false with `message` set (a failed
    // build carries its log, and is tried again on the next ask).
    bool acquire(cl_device_id device, const char* source, ClContext& context, ClProgram& program,
                 std::string& message);

    // Builds run since the process started.
    std::size_t buildCount() const;

private:
    struct Entry
    {
        std::mutex building;
        cl_program program = nullptr;
    };

    mutable std::mutex mutex_;
    std::map<cl_device_id, cl_context> contexts_;
    std::map<std::pair<cl_device_id, std::string>, std::shared_ptr<Entry>> programs_;
    std::size_t builds_ = 0;
};

} // namespace cutsim
