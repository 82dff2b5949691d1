#pragma once
// The time intervals are measured on: timeouts, hold-offs, heartbeats,
// retries, double-click gaps, animation steps. Milliseconds from an
// arbitrary start that never move back, so a step of the wall clock neither
// stretches nor cuts an interval. Code that waits takes a clock; a test puts
// in one that it moves itself (tests/support/ManualClock.h) instead of
// sleeping. Calendar time (a log line's stamp, a token's expiry date) is no
// interval and stays on the wall clock.
//
// now() may be called from any thread.

#include <cstdint>
#include <memory>

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, never less than an earlier
    // reading.
    virtual std::int64_t now() const = 0;

    // The platform's monotonic clock.
    static std::shared_ptr<Clock> steady();
};

// Nanoseconds of the platform's monotonic clock, for the stamps of machine
// states and warnings: only differences mean anything.
std::int64_t steadyNowNs();
