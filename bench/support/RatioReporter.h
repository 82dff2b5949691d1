#pragma once
// A console reporter (BenchConsole.h) that also keeps each benchmark's real time per
// iteration (the mean when repeated, or the best repetition where the
// benchmark asks for kBestRepetition), so a benchmark's main can print the
// ratio of our engine to the reference it is measured against. Keys are the
// function name, with "/<args>" when the benchmark takes arguments.

#include "bench/support/BenchConsole.h"
#include "bench/support/BenchSummary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

// The statistic a repeated benchmark adds with
// ->ComputeStatistics(kBestRepetition, bestRepetition): its fastest
// repetition, which a passing burst of other work on the machine does not
// reach. Both sides of a ratio are repeated alike.
inline constexpr const char* kBestRepetition = "best";
inline double bestRepetition(const std::vector<double>& times)
{
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

class RatioReporter : public BenchConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const std::string key = keyOf(run);
            const bool best =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == kBestRepetition;
            if (best)
                bestKeys_.insert(key);
            const bool kept =
                best || (bestKeys_.count(key) == 0 &&
                         (run.run_type == Run::RT_Iteration ||
                          (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")));
            if (kept) {
                timings[key] = timingOf(run, best);
                times[key] = run.GetAdjustedRealTime();
                milliseconds[key] = run.GetAdjustedRealTime() /
                                    benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            }
        }
        BenchConsoleReporter::ReportRuns(reports);
    }

    // The time kept for `name`, -1 when it did not run.
    double timeOf(const std::string& name) const
    {
        const auto found = times.find(name);
        return found == times.end() ? -1.0 : found->second;
    }

    // A row of the run's summary table (BenchSummary.h): `ours` beside the
    // peer's benchmark `peer`, when both ran.
    void summarize(const std::string& caseName, const std::string& ours,
                   const std::string& peer) const
    {
        const auto a = milliseconds.find(ours), b = milliseconds.find(peer);
        if (a != milliseconds.end() && b != milliseconds.end())
            addSummaryRow(caseName, a->second, b->second, timings.at(ours), timings.at(peer));
    }

    // In each benchmark's own time unit.
    std::map<std::string, double> times;
    std::map<std::string, double> milliseconds;
    // How each was timed (BenchSummary.h): its own benchmark, run before
    // or after the other's, with its repetitions, iterations and statistic.
    std::map<std::string, std::string> timings;

private:
    std::set<std::string> bestKeys_;

    static std::string timingOf(const Run& run, bool best)
    {
        const std::string& fixed = run.run_name.iterations; // "iterations:<n>" when set
        const std::size_t colon = fixed.find(':');
        const long iterations = colon == std::string::npos ? 0 : std::stol(fixed.substr(colon + 1));
        const bool repeated = run.run_type == Run::RT_Aggregate;
        return timedOneAfterTheOther(iterations, repeated ? run.repetitions : 1,
                                     best ? "best" : "mean");
    }

    static std::string keyOf(const Run& run)
    {
        const std::string& args = run.run_name.args;
        return args.empty() ? run.run_name.function_name : run.run_name.function_name + "/" + args;
    }
};
