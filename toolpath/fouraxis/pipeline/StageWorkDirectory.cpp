/*
 * Gives a run its own directory under the system's temporary path, removed with its owner, and
 * reads whole program files back.
 */
#include "toolpath/fouraxis/pipeline/StageWorkDirectory.h"

#include "toolpath/fouraxis/contours/PipelineMessages.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace FourAxisPipeline {
namespace {

// Separates directories made by one process within the same clock tick; fetch_add hands out 0
// first.
std::atomic<std::uint64_t> workDirectorySequence{0};

} // namespace

std::string WorkDirectoryName(std::int64_t steadyTicks, std::uint64_t sequence)
{
    return "brenwick-v4d-" + std::to_string(steadyTicks) + "-" + std::to_string(sequence);
}

ScopedWorkDirectory::ScopedWorkDirectory()
{
    const std::int64_t ticks =
        std::int64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    path_ = std::filesystem::temp_directory_path() /
            WorkDirectoryName(ticks, workDirectorySequence.fetch_add(1));
    // A false result means the directory was already there, so it is refused rather than shared
    // and later deleted with its contents.
    if (!std::filesystem::create_directory(path_))
        throw std::runtime_error(FourAxisContours::messages::kWorkDirectory);
    created_ = true;
}

ScopedWorkDirectory::~ScopedWorkDirectory()
{
    if (!created_)
        return;
    // The error_code overload reports a failed removal here instead of throwing filesystem_error
    // out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadStageProgram(const std::filesystem::path& path)
{
    // Binary mode keeps line endings from being translated on platforms that do so.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(FourAxisContours::messages::kCannotReadStage);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error(FourAxisContours::messages::kCannotFinishReadingStage);
    return text;
}

} // namespace FourAxisPipeline
