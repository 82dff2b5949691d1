#pragma once
// The monotonic time stamps of machine state and warnings.

#include <chrono>
#include <cstdint>

// Nanoseconds of the steady clock: only differences mean anything.
inline int64_t steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
