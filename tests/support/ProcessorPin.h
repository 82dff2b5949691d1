#pragma once
// Keeps the calling thread on the first `count` of the processors it may
// use, until the object goes: the threads it starts and the programs it
// runs meanwhile inherit the mask, as under `taskset -c`.
#include <sched.h>

class ProcessorPin
{
public:
    explicit ProcessorPin(int count)
    {
        CPU_ZERO(&before_);
        if (sched_getaffinity(0, sizeof before_, &before_) != 0)
            return;
        cpu_set_t chosen;
        CPU_ZERO(&chosen);
        for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu)
            if (CPU_ISSET(cpu, &before_))
                CPU_SET(cpu, &chosen);
        processors_ = CPU_COUNT(&chosen);
        pinned_ = sched_setaffinity(0, sizeof chosen, &chosen) == 0;
    }
    ~ProcessorPin()
    {
        if (pinned_)
            sched_setaffinity(0, sizeof before_, &before_);
    }
    ProcessorPin(const ProcessorPin&) = delete;
    ProcessorPin& operator=(const ProcessorPin&) = delete;

    bool pinned() const { return pinned_; }
    // The processors the mask holds now: fewer than asked for where the
    // thread could use fewer.
    int processors() const { return processors_; }

private:
    cpu_set_t before_;
    bool pinned_ = false;
    int processors_ = 0;
};
