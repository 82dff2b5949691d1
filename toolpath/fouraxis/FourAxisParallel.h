#pragma once
// The one shape of every parallel loop of the four-axis engine: results never
// depend on the thread count, and an exception never leaves an OpenMP thread.

#include <cstdint>
#include <functional>

namespace FourAxis {

// Runs body(k) for every k in [0, count) on OpenMP threads (dynamic schedule,
// chunk iterations at a time). Each iteration catches its own exception; once
// one failed only higher indices are skipped, so every lower index still runs
// and the exception rethrown after the loop is the lowest failing index's
// whatever the schedule.
void ParallelForLowestError(std::int64_t count, std::int64_t chunk,
                            const std::function<void(std::int64_t)>& body);

} // namespace FourAxis
