#pragma once
// Seconds on the steady clock, as the contour engine times its phases.

#include <chrono>

namespace FourAxisContours {

using SteadyClock = std::chrono::steady_clock;

inline double SecondsSince(SteadyClock::time_point start)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - start)
                      .count()) /
           1e9;
}

} // namespace FourAxisContours
