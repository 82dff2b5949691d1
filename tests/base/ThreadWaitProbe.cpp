// A program that starts as the desktop program does (its first call) and
// then says what its OpenMP threads do: the wait policy in its
// environment, its arguments, and how much processor time the idle
// threads of a finished parallel region took while the main thread went
// on working. ThreadWaitPolicyTest runs it.
//
// Output, one line: policy=<value or (unset)> args=<arguments joined by |>
// idle_us=<most processor time of one idle thread, microseconds>
#include "base/ThreadWaitPolicy.h"

#include <omp.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

long long cpuMicroseconds(clockid_t clock)
{
    timespec t{};
    if (clock_gettime(clock, &t) != 0)
        return -1;
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

} // namespace

int main(int argc, char** argv)
{
    startWithSleepingIdleThreads(argv);

    const int threads = 4;
    std::vector<clockid_t> clocks(threads, CLOCK_THREAD_CPUTIME_ID);
    std::vector<int> taken(threads, 0);
    volatile double sink = 0.0;
#pragma omp parallel num_threads(threads)
    {
        const int me = omp_get_thread_num();
        taken[me] = pthread_getcpuclockid(pthread_self(), &clocks[me]) == 0 ? 1 : 0;
        double sum = 0.0;
        for (int i = 0; i < 100000; ++i)
            sum += i * 0.5;
#pragma omp atomic
        sink += sum;
    }
    // The region is over; the main thread now works on for a fixed amount
    // of its own processor time (not of the clock on the wall), while the
    // idle threads either sleep or spin.
    std::vector<long long> before(threads, 0);
    for (int k = 1; k < threads; ++k)
        before[k] = taken[k] ? cpuMicroseconds(clocks[k]) : -1;
    const long long start = cpuMicroseconds(CLOCK_THREAD_CPUTIME_ID);
    double work = 0.0;
    while (cpuMicroseconds(CLOCK_THREAD_CPUTIME_ID) - start < 300000)
        for (int i = 0; i < 10000; ++i)
            work += i * 1e-9;
    long long idle = 0;
    for (int k = 1; k < threads; ++k) {
        if (!taken[k] || before[k] < 0) {
            idle = -1;
            break;
        }
        idle = std::max(idle, cpuMicroseconds(clocks[k]) - before[k]);
    }

    const char* policy = std::getenv("OMP_WAIT_POLICY");
    std::string args;
    for (int i = 1; i < argc; ++i)
        args += (i > 1 ? "|" : "") + std::string(argv[i]);
    std::printf("policy=%s args=%s idle_us=%lld\n", policy != nullptr ? policy : "(unset)",
                args.c_str(), idle);
    return work < 0.0 || sink < 0.0 ? 1 : 0;
}
