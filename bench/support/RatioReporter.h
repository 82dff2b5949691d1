#pragma once
// A console reporter that also keeps each benchmark's real time per
// iteration (the mean when repeated), so a benchmark's main can print the
// ratio of our engine to the reference it is measured against. Keys are the
// function name, with "/<args>" when the benchmark takes arguments.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            const bool kept = run.run_type == Run::RT_Iteration ||
                              (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean");
            if (!run.error_occurred && kept)
                times[keyOf(run)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // The time kept for `name`, -1 when it did not run.
    double timeOf(const std::string& name) const
    {
        const auto found = times.find(name);
        return found == times.end() ? -1.0 : found->second;
    }

    std::map<std::string, double> times;

private:
    static std::string keyOf(const Run& run)
    {
        const std::string& args = run.run_name.args;
        return args.empty() ? run.run_name.function_name : run.run_name.function_name + "/" + args;
    }
};
