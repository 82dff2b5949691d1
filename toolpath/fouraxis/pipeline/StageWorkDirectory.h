#pragma once
// The run's temporary working directory, where the stages write their
// programs, and reading those programs back.

#include <cstdint>
#include <filesystem>
#include <string>

namespace FourAxisPipeline {

// "brenwick-v4d-" + ticks + "-" + sequence.
std::string WorkDirectoryName(std::int64_t steadyTicks, std::uint64_t sequence);

// Creates one directory (not its parents) under the system's temporary
// directory, named from the steady clock and a process-wide counter, and
// removes the whole tree when it goes out of scope (errors ignored).
// Throws std::runtime_error "Cannot create four-axis working directory"
// when anything already has the name, so nothing there is followed.
class ScopedWorkDirectory
{
public:
    ScopedWorkDirectory();
    ~ScopedWorkDirectory();
    ScopedWorkDirectory(const ScopedWorkDirectory&) = delete;
    ScopedWorkDirectory& operator=(const ScopedWorkDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool created_ = false;
};

// The whole file, bytes unchanged. Throws std::runtime_error "Cannot read
// generated four-axis stage" or "Cannot finish reading four-axis stage".
std::string ReadStageProgram(const std::filesystem::path& path);

} // namespace FourAxisPipeline
