// Keyframes and seeking on a 1000 x 1000 height field with a 2000-vertex
// zigzag of a 2 mm flat end: one precalculation run on one worker (its cuts
// on every processor, and on one thread) beside one on eight and one on all
// the workers the machine gives, and jumpToProgress(90) from the uncut stock
// beside the same seek from ready keyframes. Its own main prints the times
// and the ratios.

#include "bench/support/RatioReporter.h"
#include "geometry/UsableProcessors.h"
#include "simulation/heightfield/CDLOD.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kCells = 1000;
constexpr int kVertices = 2000;

// The texture is not the subject here: uploads go nowhere.
class NoUploads final : public HeightUploader
{
public:
    void uploadRegion(HeightMap&, int, int, int, int, const float*) override {}
    void finish(bool) override {}
};

std::vector<PathVertex> zigzag()
{
    std::vector<PathVertex> path;
    for (int i = 0; i < kVertices; ++i) {
        PathVertex v;
        v.x = i % 2 == 0 ? 5.0 : 95.0;
        v.y = 5.0 + 90.0 * i / kVertices;
        v.z = -1.0 - i % 3 * 0.5;
        path.push_back(v);
    }
    return path;
}

std::unique_ptr<CDLOD> simulation()
{
    auto cdlod = std::make_unique<CDLOD>();
    cdlod->setUploader(std::make_unique<NoUploads>());
    cdlod->init(kCells, kCells, 100, false);
    ToolShape flat;
    flat.toolType = 1;
    flat.diameter = 20.0;
    cdlod->tools = {flat};
    cdlod->setPreviewPath(zigzag());
    return cdlod;
}

void waitForRun(CDLOD& cdlod, int runs)
{
    while (cdlod.finishedPrecalculationRuns() < runs || cdlod.precalculationRunning())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Timed precalculation runs on `workers` workers (0: as many as the
// machine gives).
void timePrecalculation(benchmark::State& state, int workers)
{
    auto cdlod = simulation();
    if (workers > 0)
        cdlod->setPrecalculationWorkers(workers);
    int runs = 0;
    for (auto _ : state) {
        cdlod->startPrecalculation();
        waitForRun(*cdlod, ++runs);
    }
}

void BM_KeyframesOneWorker(benchmark::State& state)
{
    timePrecalculation(state, 1);
}

// One worker on one processor. A lone worker spreads each of its cuts over
// a team of every processor, so the one-worker row above is no single
// thread; this row is, and the worker rows compare with it too. The run's
// threads inherit the starting thread's processors, and a worker's team is
// the processors it may use over the workers, here one.
void BM_KeyframesOneWorkerOneThread(benchmark::State& state)
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof processors, &processors) != 0) {
        state.SkipWithError("the processors of this thread cannot be read");
        return;
    }
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &processors))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    sched_setaffinity(0, sizeof one, &one);
    timePrecalculation(state, 1);
    sched_setaffinity(0, sizeof processors, &processors);
}

void BM_KeyframesEightWorkers(benchmark::State& state)
{
    timePrecalculation(state, 8);
}

void BM_KeyframesAllWorkers(benchmark::State& state)
{
    timePrecalculation(state, 0);
}

void BM_SeekWithoutKeyframes(benchmark::State& state)
{
    auto cdlod = simulation();
    for (auto _ : state) {
        cdlod->jumpToProgress(90.0f);
        benchmark::DoNotOptimize(cdlod->heightMap->data);
    }
}

void BM_SeekFromKeyframes(benchmark::State& state)
{
    auto cdlod = simulation();
    cdlod->startPrecalculation();
    waitForRun(*cdlod, 1);
    for (auto _ : state) {
        cdlod->jumpToProgress(90.0f);
        benchmark::DoNotOptimize(cdlod->heightMap->data);
    }
}

} // namespace

BENCHMARK(BM_KeyframesOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeyframesOneWorkerOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeyframesEightWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeyframesAllWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SeekWithoutKeyframes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekFromKeyframes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double one = reporter.timeOf("BM_KeyframesOneWorker");
    const double single = reporter.timeOf("BM_KeyframesOneWorkerOneThread");
    const double eight = reporter.timeOf("BM_KeyframesEightWorkers");
    const double all = reporter.timeOf("BM_KeyframesAllWorkers");
    const double cold = reporter.timeOf("BM_SeekWithoutKeyframes");
    const double warm = reporter.timeOf("BM_SeekFromKeyframes");
    // The workers the precalculation starts: one fewer than the processors.
    const int usable = Utility::usableProcessors();
    if (one > 0.0 && all > 0.0)
        std::printf("21 keyframes of %d x %d cells, %d vertices: 1 worker %.1f ms, %d workers "
                    "%.1f ms, ratio 1 worker / all %.2f\n",
                    kCells, kCells, kVertices, one, std::max(usable - 1, 1), all, one / all);
    if (one > 0.0 && eight > 0.0)
        std::printf("the same on 8 workers: %.1f ms, ratio 1 worker / 8 %.2f\n", eight,
                    one / eight);
    if (single > 0.0 && eight > 0.0 && all > 0.0)
        std::printf("1 worker on one thread %.1f ms: ratio to 8 workers %.2f, to all %.2f\n",
                    single, single / eight, single / all);
    if (cold > 0.0 && warm > 0.0)
        std::printf("jumpToProgress(90): without keyframes %.3f ms, from keyframes %.3f ms, "
                    "ratio %.1f\n",
                    cold, warm, cold / warm);
    // The rows of the run's summary table: more workers against one (R is
    // the share of the one-worker time), and the seek against the cold one.
    reporter.summarize("21 keyframes, 8 workers vs 1 worker", "BM_KeyframesEightWorkers",
                       "BM_KeyframesOneWorker");
    reporter.summarize("21 keyframes, all workers vs 1 worker", "BM_KeyframesAllWorkers",
                       "BM_KeyframesOneWorker");
    reporter.summarize("21 keyframes, 8 workers vs 1 worker on one thread",
                       "BM_KeyframesEightWorkers", "BM_KeyframesOneWorkerOneThread");
    reporter.summarize("jumpToProgress(90) from keyframes vs from the uncut stock",
                       "BM_SeekFromKeyframes", "BM_SeekWithoutKeyframes");
    benchmark::Shutdown();
    return 0;
}
