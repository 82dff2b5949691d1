#pragma once
// A clock that stands still until the test moves it.

#include "base/Clock.h"

#include <atomic>
#include <cstdint>

class ManualClock final : public Clock
{
public:
    explicit ManualClock(std::int64_t start = 1000) : m_now(start) {}

    std::int64_t now() const override { return m_now.load(); }
    void advance(std::int64_t milliseconds) { m_now += milliseconds; }
    // Puts it at `milliseconds`, for tables of readings.
    void set(std::int64_t milliseconds) { m_now = milliseconds; }

private:
    std::atomic<std::int64_t> m_now; // read by the code under test's threads
};
