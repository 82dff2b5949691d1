#include "geometry/gpu/KernelCacheLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string environmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

std::string KernelCacheLock::cacheFolder()
{
    const std::string chosen = environmentText("POCL_CACHE_DIR");
    if (!chosen.empty())
        return chosen;
    const std::string cache = environmentText("XDG_CACHE_HOME");
    if (!cache.empty())
        return cache + "/pocl/kcache";
    const std::string home = environmentText("HOME");
    if (!home.empty())
        return home + "/.cache/pocl/kcache";
    return std::string();
}

KernelCacheLock::KernelCacheLock()
{
    const std::string folder = cacheFolder();
    if (folder.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = folder + "/brenwick-build.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return;
    int status = 0;
    do
        status = ::flock(fd_, LOCK_EX);
    while (status != 0 && errno == EINTR);
    if (status != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

KernelCacheLock::~KernelCacheLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the file gives the lock back
}
