#pragma once
// One OpenCL kernel run for a detector, with no OpenCL header here: the
// device, context, queue, program, kernel and buffers of one query, whose
// references are all dropped when the run is destroyed. Every call checks its status; the
// first failure is kept as a text naming the call and the status
// ("clBuildProgram: CL_BUILD_PROGRAM_FAILURE"), written to standard error,
// and makes every later call fail, so a caller checks once and falls back
// to its processor path.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace detect {

class ClKernelRun
{
public:
    ClKernelRun();
    ~ClKernelRun();
    ClKernelRun(const ClKernelRun&) = delete;
    ClKernelRun& operator=(const ClKernelRun&) = delete;

    // Chooses the device, takes its shared context and the program of the
    // source pieces (no options; built once a process, ClProgramCache),
    // makes the queue and the kernel. A build log that holds any text goes
    // to standard error after the build that made it.
    bool open(const std::vector<std::string>& sources, const std::string& kernelName);
    // A buffer of `bytes`; its slot number, or -1.
    int buffer(size_t bytes, bool writeOnly);
    bool write(int buffer, const void* data, size_t bytes);
    bool read(int buffer, void* data, size_t bytes);
    bool argBuffer(unsigned index, int buffer);
    bool arg(unsigned index, const void* value, size_t size);
    // Launches over `dims` global sizes (no local size) and waits.
    bool run(unsigned dims, const size_t* global);

    bool ok() const;
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace detect
