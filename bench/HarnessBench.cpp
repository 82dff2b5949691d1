// Proves the benchmark wiring: a sum over a vector, sized by the argument.
// No peer: it measures nothing of the program's own.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

static void BM_VectorSum(benchmark::State& state)
{
    std::vector<double> values(static_cast<size_t>(state.range(0)), 1.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::accumulate(values.begin(), values.end(), 0.0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VectorSum)->Arg(1 << 10)->Arg(1 << 16);
