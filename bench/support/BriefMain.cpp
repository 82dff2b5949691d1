// The main of a benchmark program that has none of its own. Run by hand,
// Google Benchmark's console prints as always; in a whole run
// (BRENWICK_BENCH_BRIEF) the program prints one figure line a benchmark,
// its real time per iteration, instead of the console's machine
// description, header and table.

#include "bench/support/BenchConsole.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

class BriefFigures : public BenchConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        if (brief())
            for (const Run& run : reports)
                if (!run.error_occurred)
                    std::printf("%s: %.4g %s a run\n", run.benchmark_name().c_str(),
                                run.GetAdjustedRealTime(),
                                benchmark::GetTimeUnitString(run.time_unit));
        BenchConsoleReporter::ReportRuns(reports);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BriefFigures reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
