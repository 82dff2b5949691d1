#pragma once
// Google Benchmark's console output, cut to what a reader of a whole
// scripts/bench run needs. Every program with its own main prints its own
// figures after the run (times, ratios, agreement with its peer) and adds
// its rows to the summary table, so in such a run (scripts/bench-run sets
// BRENWICK_BENCH_BRIEF) the console's machine description and its line per
// benchmark would only print each time twice: only a benchmark that failed
// is shown, with its error. Run by hand, the console prints as always.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

class BenchConsoleReporter : public benchmark::ConsoleReporter
{
public:
    static bool brief()
    {
        const char* value = std::getenv("BRENWICK_BENCH_BRIEF");
        return value && *value && *value != '0';
    }

    bool ReportContext(const Context& context) override
    {
        if (!m_brief)
            return ConsoleReporter::ReportContext(context);
        return true;
    }

    void ReportRuns(const std::vector<Run>& reports) override
    {
        if (!m_brief) {
            ConsoleReporter::ReportRuns(reports);
            return;
        }
        for (const Run& run : reports)
            if (run.error_occurred)
                std::printf("%s: failed: %s\n", run.benchmark_name().c_str(),
                            run.error_message.c_str());
        std::fflush(stdout);
    }

private:
    const bool m_brief = brief();
};
