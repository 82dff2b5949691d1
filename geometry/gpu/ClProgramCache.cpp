#include "geometry/gpu/ClProgramCache.h"

#include "geometry/gpu/KernelCacheLock.h"

namespace {

std::string buildLogOf(cl_program program, cl_device_id device)
{
    size_t size = 0;
    if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) !=
            CL_SUCCESS ||
        size == 0)
        return std::string();
    std::string log(size, '\0');
    if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr) !=
        CL_SUCCESS)
        return std::string();
    return log;
}

} // namespace

ClProgramCache& ClProgramCache::shared()
{
    static ClProgramCache cache;
    return cache;
}

ClProgramCache::~ClProgramCache()
{
    for (auto& [key, entry] : programs_)
        if (entry->program)
            clReleaseProgram(entry->program);
    for (auto& [device, context] : contexts_)
        clReleaseContext(context);
}

cl_context ClProgramCache::contextLocked(cl_device_id device, cl_int& status)
{
    status = CL_SUCCESS;
    const auto found = contexts_.find(device);
    if (found != contexts_.end())
        return found->second;
    cl_context made = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &status);
    if (status != CL_SUCCESS || made == nullptr) {
        if (status == CL_SUCCESS)
            status = CL_INVALID_CONTEXT;
        return nullptr;
    }
    contexts_.emplace(device, made);
    return made;
}

cl_context ClProgramCache::context(cl_device_id device, cl_int& status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    cl_context made = contextLocked(device, status);
    if (made)
        clRetainContext(made);
    return made;
}

ClBuiltProgram ClProgramCache::program(cl_device_id device, const std::vector<std::string>& sources,
                                       const std::string& options)
{
    ClBuiltProgram result;
    std::string joined;
    for (const std::string& piece : sources)
        joined += piece;
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        result.context = contextLocked(device, result.status);
        if (!result.context) {
            result.failedStep = "clCreateContext";
            return result;
        }
        clRetainContext(result.context);
        auto& slot = programs_[Key(device, joined, options)];
        if (!slot)
            slot = std::make_shared<Entry>();
        entry = slot;
    }
    std::lock_guard<std::mutex> building(entry->building);
    if (!entry->program) {
        std::vector<const char*> texts;
        std::vector<size_t> lengths;
        for (const std::string& piece : sources) {
            texts.push_back(piece.c_str());
            lengths.push_back(piece.size());
        }
        cl_int status = CL_SUCCESS;
        cl_program made =
            clCreateProgramWithSource(result.context, static_cast<cl_uint>(texts.size()),
                                      texts.data(), lengths.data(), &status);
        if (status != CL_SUCCESS || made == nullptr) {
            result.status = status == CL_SUCCESS ? CL_INVALID_PROGRAM : status;
            result.failedStep = "clCreateProgramWithSource";
            return result;
        }
        {
            const KernelCacheLock cacheTurn;
            status = clBuildProgram(made, 1, &device, options.c_str(), nullptr, nullptr);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++builds_;
        }
        result.builtNow = true;
        result.log = buildLogOf(made, device);
        if (status != CL_SUCCESS) {
            clReleaseProgram(made);
            result.status = status;
            result.failedStep = "clBuildProgram";
            return result;
        }
        entry->program = made;
        entry->log = result.log;
    } else {
        result.log = entry->log;
    }
    clRetainProgram(entry->program);
    result.program = entry->program;
    return result;
}

std::size_t ClProgramCache::buildCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return builds_;
}
