#pragma once
// Sends standard output nowhere while it lives. Some engine steps print
// their diagnostics to standard output at every call (the slicer's plane
// lines, the relief passes' distances); a benchmark's timed runs would
// repeat them among its own rows.

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

class QuietStdout
{
public:
    QuietStdout()
    {
        std::cout.flush();
        std::fflush(stdout);
        m_saved = ::dup(1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(null);
    }
    ~QuietStdout()
    {
        std::cout.flush();
        std::fflush(stdout);
        ::dup2(m_saved, 1);
        ::close(m_saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int m_saved = -1;
};
