#pragma once
// Programs built once per process and device. A program belongs to a
// context, so the cache keeps one context per device and builds each
// (device, sources, options) program in it the first time it is asked for;
// later asks get the same program. Some runtimes (PoCL) compile a program
// anew on every build, which made every device call pay a compile.
//
// Handles come back with a reference of their own: a caller releases them
// as it would release what it created, and the cache keeps its own until
// the process ends. Safe to call from several threads; two threads asking
// for the same program wait for one build.

#include <CL/cl.h>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

struct ClBuiltProgram
{
    cl_context context = nullptr;     // one reference for the caller
    cl_program program = nullptr;     // one reference for the caller, null on failure
    cl_int status = CL_SUCCESS;       // of the step that failed
    const char* failedStep = nullptr; // "clCreateContext", "clCreateProgramWithSource"
                                      // or "clBuildProgram"; null on success
    std::string log;                  // the device's build log of the build
    bool builtNow = false;            // this call ran the build

    bool ok() const { return program != nullptr; }
};

class ClProgramCache
{
public:
    // The process's cache, released when the process ends.
    static ClProgramCache& shared();

    ClProgramCache() = default;
    ~ClProgramCache();
    ClProgramCache(const ClProgramCache&) = delete;
    ClProgramCache& operator=(const ClProgramCache&) = delete;

    // The device's context with a reference for the caller; null with
    // `status` set when it cannot be made.
    cl_context context(cl_device_id device, cl_int& status);

    // The program of the source pieces (joined in order) built with
    // `options` on the device. A failed build is not kept: the next ask
    // builds again and reports again.
    ClBuiltProgram program(cl_device_id device, const std::vector<std::string>& sources,
                           const std::string& options = std::string());

    // Builds run since the process started (the seam that shows reuse).
    std::size_t buildCount() const;

private:
    struct Entry
    {
        std::mutex building;
        cl_program program = nullptr;
        std::string log;
    };
    using Key = std::tuple<cl_device_id, std::string, std::string>;

    cl_context contextLocked(cl_device_id device, cl_int& status);

    mutable std::mutex mutex_;
    std::map<cl_device_id, cl_context> contexts_;
    std::map<Key, std::shared_ptr<Entry>> programs_;
    std::size_t builds_ = 0;
};
