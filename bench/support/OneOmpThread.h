#pragma once
// Holds OpenMP to one thread for a scope: our side of a comparison with a
// peer that runs on one thread, however many cores our query could use.

#include <omp.h>

class OneOmpThread
{
public:
    OneOmpThread() : saved_(omp_get_max_threads()) { omp_set_num_threads(1); }
    ~OneOmpThread() { omp_set_num_threads(saved_); }
    OneOmpThread(const OneOmpThread&) = delete;
    OneOmpThread& operator=(const OneOmpThread&) = delete;

private:
    int saved_;
};
