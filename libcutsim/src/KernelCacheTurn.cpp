/*
 * Holds an exclusive flock on one file in the kernel cache folder from construction to
 * destruction, so the lock lasts as long as the object. A failure on the way leaves fd_ at -1, and
 * the object then exists without a lock.
 */
#include "libcutsim/src/KernelCacheTurn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace cutsim {

namespace {

// The folder PoCL compiles into, as it names it; empty when none can be.
std::string poclCacheFolder()
{
    if (const char* chosen = std::getenv("POCL_CACHE_DIR"); chosen && *chosen)
        return chosen;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return std::string(cache) + "/pocl/kcache";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/pocl/kcache";
    return std::string();
}

} // namespace

KernelCacheTurn::KernelCacheTurn()
{
    const std::string folder = poclCacheFolder();
    if (folder.empty())
        return;
    // The error is dropped here because a folder that could not be made shows up as a failed open.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    fd_ = ::open((folder + "/brenwick-build.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return;
    int status = 0;
    // A signal can end the blocking wait with EINTR, which is no refusal, so wait again.
    do
        status = ::flock(fd_, LOCK_EX);
    while (status != 0 && errno == EINTR);
    if (status != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

KernelCacheTurn::~KernelCacheTurn()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the file gives the lock back
}

} // namespace cutsim
