#pragma once
// Runs a body in a forked child process and hands its text back to the
// caller, for cases that must change something about the process itself
// (its rights, its limits) without touching the test runner. `prepare` runs
// first in the child; when it fails, the child answers `refusal` instead of
// running the body. A child that does not end normally is reported as such.
// Call it only while the process has no other threads: the child keeps
// just the calling thread, and a lock another thread held at the fork (the
// allocator's, a log's) would stay taken in the child for ever. It refuses
// to fork while other threads still run, so a test that leaves one running
// fails at once with their names instead of hanging now and then.

#include "tests/support/WaitFor.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace brenwick::test {

// ThreadSanitizer runs a thread of its own, which it stops for a fork.
#if defined(__SANITIZE_THREAD__)
constexpr int kSanitizerThreads = 1;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr int kSanitizerThreads = 1;
#else
constexpr int kSanitizerThreads = 0;
#endif
#else
constexpr int kSanitizerThreads = 0;
#endif

// The threads this process runs, as the kernel counts them; 0 when it
// cannot tell.
inline int threadsInThisProcess()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 8, "Threads:") == 0)
            return std::atoi(line.c_str() + 8);
    return 0;
}

// The names of this process's threads, to tell which one still runs.
inline std::string threadNames()
{
    std::string names;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return names;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::string name;
        std::getline(std::ifstream(std::string("/proc/self/task/") + entry->d_name + "/comm"),
                     name);
        names += (names.empty() ? "" : ", ") + name;
    }
    closedir(tasks);
    return names;
}

// `grace`: how long a thread that was just ended may take to leave
// (QThread::wait() returns before the system has let it go).
inline std::string runInChildProcess(const std::function<bool()>& prepare,
                                     const std::string& refusal,
                                     const std::function<std::string()>& body,
                                     std::chrono::milliseconds grace = std::chrono::seconds(5))
{
    int threads = 0;
    const bool alone = testwait::pollUntil(
        "the other threads to end",
        [&threads] { return (threads = threadsInThisProcess() - kSanitizerThreads) <= 1; }, grace);
    if (!alone) {
        const std::string refused = "refused to fork: " + std::to_string(threads) +
                                    " threads run in this process (" + threadNames() +
                                    "), where only the calling one may";
        std::fprintf(stderr, "runInChildProcess: %s\n", refused.c_str());
        return refused;
    }
    int channel[2];
    if (pipe(channel) != 0)
        return "pipe failed";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return "fork failed";
    }
    if (child == 0) {
        close(channel[0]);
        const std::string result = prepare() ? body() : refusal;
        const char* data = result.data();
        size_t left = result.size();
        while (left > 0) {
            const ssize_t written = write(channel[1], data, left);
            if (written <= 0)
                break;
            data += written;
            left -= size_t(written);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got = read(channel[0], buffer, sizeof buffer); got > 0;
         got = read(channel[0], buffer, sizeof buffer))
        result.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally: " + result;
    return result;
}

} // namespace brenwick::test
