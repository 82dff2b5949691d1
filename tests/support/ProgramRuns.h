#pragma once
// This test program started again as runs of its own, side by side, for
// tests of what happens between processes (two runs sharing one folder):
// each run gets the test filter and the environment given, on top of this
// process's own environment.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace brenwick::test {

using EnvironmentEntries = std::vector<std::pair<std::string, std::string>>;

// The run's process id, or -1 when it could not be started.
inline pid_t startThisProgramAgain(const std::string& testFilter, const EnvironmentEntries& set)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=" + testFilter;
    std::vector<std::string> texts;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const auto& [name, value] : set)
            replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced)
            texts.push_back(entry);
    }
    for (const auto& [name, value] : set)
        texts.push_back(name + "=" + value);
    std::vector<char*> environment;
    for (std::string& text : texts)
        environment.push_back(text.data());
    environment.push_back(nullptr);
    std::vector<char*> arguments{const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                                 nullptr};
    pid_t run = -1;
    if (::posix_spawn(&run, self.c_str(), nullptr, nullptr, arguments.data(), environment.data()) !=
        0)
        return -1;
    return run;
}

// Waits for the run to end: "" when it exited with 0, else how it ended.
inline std::string howTheRunEnded(pid_t run)
{
    int status = 0;
    if (::waitpid(run, &status, 0) != run)
        return "not waited for";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status))
        return "did not exit";
    return WEXITSTATUS(status) == 0 ? "" : "exit " + std::to_string(WEXITSTATUS(status));
}

// Whether the run waits for an advisory file lock (flock) another process
// holds: the kernel lists each such waiter in /proc/locks as "-> FLOCK".
inline bool runWaitsForAFileLock(pid_t run)
{
    std::ifstream locks("/proc/locks");
    const std::string pid = " " + std::to_string(run) + " ";
    std::string line;
    while (std::getline(locks, line))
        if (line.find("-> FLOCK") != std::string::npos && line.find(pid) != std::string::npos)
            return true;
    return false;
}

} // namespace brenwick::test
