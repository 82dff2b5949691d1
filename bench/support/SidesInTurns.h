#pragma once
// Compared sides run in turns with each other, a different one first each
// time, each keeping the median of its times: one run of each side after
// the other swung a ratio by a factor of three on a loaded machine, as
// another program's burst fell on one side or the other.

#include "bench/support/BenchSummary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sides_in_turns {

inline double medianOf(std::vector<double> v)
{
    if (v.empty())
        return -1.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// The median wall time (ms) of each side, keyed by the side's name.
inline std::map<std::string, double>& medians()
{
    static std::map<std::string, double> m;
    return m;
}

// How many turns each side took, keyed by the side's name.
inline std::map<std::string, long>& turnCounts()
{
    static std::map<std::string, long> m;
    return m;
}

// A side's median time in ms, -1 when it did not run.
inline double medianMs(const std::string& side)
{
    const auto found = medians().find(side);
    return found == medians().end() ? -1.0 : found->second;
}

// Runs the sides once per iteration of state, starting each turn one side
// further on, and keeps each side's median.
inline void runInTurns(benchmark::State& state,
                       const std::vector<std::pair<std::string, std::function<void()>>>& sides)
{
    std::vector<std::vector<double>> times(sides.size());
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < sides.size(); ++k) {
            const std::size_t side = (turn + k) % sides.size();
            const auto start = std::chrono::steady_clock::now();
            sides[side].second();
            times[side].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        ++turn;
    }
    for (std::size_t side = 0; side < sides.size(); ++side) {
        medians()[sides[side].first] = medianOf(times[side]);
        turnCounts()[sides[side].first] = static_cast<long>(times[side].size());
    }
}

// How a side was timed, as the summary row records it.
inline std::string timingOf(const std::string& side)
{
    const auto found = turnCounts().find(side);
    return found == turnCounts().end() ? std::string("did not run") : timedInTurns(found->second);
}

// A row of the run's summary table: side `ours` beside side `peer`, when
// both ran.
inline void addRow(const std::string& caseName, const std::string& ours, const std::string& peer)
{
    addSummaryRow(caseName, medianMs(ours), medianMs(peer), timingOf(ours), timingOf(peer));
}

} // namespace sides_in_turns
