#pragma once
// Runs a body in a forked child process and hands its text back to the
// caller, for cases that must change something about the process itself
// (its rights, its limits) without touching the test runner. `prepare` runs
// first in the child; when it fails, the child answers `refusal` instead of
// running the body. A child that does not end normally is reported as such.
// Call it only while the process has no other threads: the child keeps
// just the calling thread, and a lock another thread held at the fork (the
// allocator's, a log's) would stay taken in the child for ever.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace brenwick::test {

inline std::string runInChildProcess(const std::function<bool()>& prepare,
                                     const std::string& refusal,
                                     const std::function<std::string()>& body)
{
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
