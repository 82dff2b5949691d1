#include "import/dxf/DxfChildRead.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dxfwrap {

namespace {

constexpr char kResult = 'R';
constexpr char kNothing = 'N';
constexpr char kError = 'E';

std::atomic<bool> inProcess{false};

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The child's whole life: the work, its answer into the shared file, and an
// exit that runs none of the parent's exit handlers or stream flushes.
[[noreturn]] void childRun(int fd, const std::function<std::optional<std::string>()>& work)
{
    std::string answer;
    try {
        std::optional<std::string> result = work();
        if (result) {
            answer = std::move(*result);
            answer.push_back(kResult);
        } else {
            answer = std::string(1, kNothing);
        }
    } catch (const std::exception& error) {
        answer = std::string(error.what()) + kError;
    } catch (...) {
        answer = std::string(1, kNothing);
    }
    ::_exit(writeAll(fd, answer.data(), answer.size()) ? 0 : 1);
}

class FileCloser
{
public:
    explicit FileCloser(int fd) : fd(fd) {}
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    ~FileCloser() { ::close(fd); }

private:
    int fd;
};

// The child's answer, read through a mapping of the shared file: its last
// byte says what it is. False when there is none.
bool takeAnswer(int fd, const std::function<void(std::string_view)>& take)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || info.st_size <= 0)
        return false;
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED)
        return false;
    struct Unmap
    {
        void* at;
        std::size_t size;
        ~Unmap() { ::munmap(at, size); }
    } unmap{mapped, size};
    const std::string_view answer(static_cast<const char*>(mapped), size);
    const char kind = answer.back();
    if (kind == kError)
        throw std::runtime_error(std::string(answer.substr(0, size - 1)));
    if (kind != kResult)
        return false;
    take(answer.substr(0, size - 1));
    return true;
}

bool takeHere(const std::function<std::optional<std::string>()>& work,
              const std::function<void(std::string_view)>& take)
{
    const std::optional<std::string> result = work();
    if (!result)
        return false;
    take(*result);
    return true;
}

// Reaps the child, waiting at most `limit`; false when it is still running
// then. The import thread blocks here, so the child is looked at every few
// milliseconds rather than woken on.
bool reapWithin(pid_t child, int& status, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t reaped = ::waitpid(child, &status, WNOHANG);
        if (reaped == child)
            return true;
        if (reaped < 0 && errno != EINTR) {
            // Reaped by someone else's handler: the answer's last byte tells.
            status = 0;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        const timespec pause{0, 2 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

void stopChild(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

void setReadInProcess(bool here)
{
    inProcess.store(here);
}

bool readsInProcess()
{
    return inProcess.load();
}

bool runInChildProcess(const std::function<std::optional<std::string>()>& work,
                       const std::function<void(std::string_view)>& take,
                       std::chrono::milliseconds limit)
{
    if (readsInProcess())
        return takeHere(work, take);
    // The answer goes through a file in memory rather than a pipe: the
    // child writes it at once and the parent maps it once the child ended.
    const int fd = ::memfd_create("brenwick-dxf-read", MFD_CLOEXEC);
    if (fd < 0)
        return takeHere(work, take);
    const FileCloser closer(fd);
    const pid_t child = ::fork();
    if (child < 0)
        return takeHere(work, take);
    if (child == 0)
        childRun(fd, work);
    int status = 0;
    if (!reapWithin(child, status, limit)) {
        stopChild(child);
        throw std::runtime_error("DXF file could not be read: its reading was stopped after " +
                                 std::to_string(limit.count()) + " ms without an end");
    }
    // A crash inside the library, or a sanitizer's report in a sanitized
    // build: nothing was read, and the caller hears why.
    if (WIFSIGNALED(status))
        throw std::runtime_error("DXF file could not be read: its reader ended on signal " +
                                 std::to_string(WTERMSIG(status)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("DXF file could not be read: its reader ended with status " +
                                 std::to_string(WEXITSTATUS(status)));
    return takeAnswer(fd, take);
}

} // namespace dxfwrap
