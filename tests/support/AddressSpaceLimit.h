#pragma once
// Runs a body in a child process whose address space may grow only a little
// past what it already uses, so a test can show that code refuses a large
// input before allocating for it: an allocation the size of the input fails
// there instead of quietly succeeding on an overcommitting machine. The
// body's text comes back to the caller.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace brenwick::test {

inline std::string runWithAddressSpaceLimit(const std::function<std::string()>& body,
                                            rlim_t headroomBytes)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "pipe failed";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string result = "cannot limit the address space";
        unsigned long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t used = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = used + headroomBytes;
        if (pages > 0 && setrlimit(RLIMIT_AS, &limit) == 0)
            result = body();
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
