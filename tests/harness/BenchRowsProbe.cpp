// A benchmark program of the harness's own, for BenchRowsTrue to run
// through scripts/bench-run where no benchmark program is built (CI): two
// sides as benchmarks of their own through RatioReporter, and two in
// turns, each pair on the same small sort, with their summary rows and
// figure lines as the benchmark programs print them. The repetitions come
// from the command line (--benchmark_repetitions), so that its run stays a
// few milliseconds.
#include "bench/support/RatioReporter.h"
#include "bench/support/SidesInTurns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

std::vector<int> shuffled()
{
    std::vector<int> values(20000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int>(i);
    std::shuffle(values.begin(), values.end(), std::mt19937(11));
    return values;
}

void sortCopy()
{
    std::vector<int> values = shuffled();
    std::sort(values.begin(), values.end());
    benchmark::DoNotOptimize(values.data());
}

void stableSortCopy()
{
    std::vector<int> values = shuffled();
    std::stable_sort(values.begin(), values.end());
    benchmark::DoNotOptimize(values.data());
}

void BM_ProbeSort(benchmark::State& state)
{
    for (auto _ : state)
        sortCopy();
}

void BM_ProbeStableSort(benchmark::State& state)
{
    for (auto _ : state)
        stableSortCopy();
}

void BM_ProbeInTurns(benchmark::State& state)
{
    sides_in_turns::runInTurns(state, {{"sort", sortCopy}, {"stable sort", stableSortCopy}});
}

} // namespace

BENCHMARK(BM_ProbeSort)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ProbeStableSort)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ProbeInTurns)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sort = reporter.timeOf("BM_ProbeSort");
    const double stable = reporter.timeOf("BM_ProbeStableSort");
    if (sort > 0.0 && stable > 0.0)
        std::printf("sort %.3f ms, stable sort %.3f ms, ratio %.2f\n", sort, stable, sort / stable);
    reporter.summarize("sort vs stable sort, one after the other", "BM_ProbeSort",
                       "BM_ProbeStableSort");
    sides_in_turns::addRow("sort vs stable sort, in turns", "sort", "stable sort");
    benchmark::Shutdown();
    return 0;
}
