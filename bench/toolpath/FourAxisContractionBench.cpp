// The finishing profile contraction on 200 layers with a window of 15: the
// shared contractions offset once and kept until their second use, beside
// every contraction offset for each layer that needs it. Its own main prints
// the times, the peak bytes the cache held and the ratio.

#include "FourAxisReport.h"
#include "ProfileContraction.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

namespace {

constexpr int kLayers = 200;
constexpr float kLayerHeight = 0.1f;

// A turned part: each layer a 96-point circle whose radius waves along the axis.
const LayerContourMap& benchLayers()
{
    static const LayerContourMap layers = [] {
        LayerContourMap out;
        for (int i = 0; i < kLayers; ++i) {
            const float z = float(i) * kLayerHeight;
            const float radius = 10.0f + 2.0f * std::sin(float(i) * 0.07f);
            std::vector<glm::vec3> circle;
            for (int k = 0; k < 96; ++k) {
                const float a = float(k) * 6.2831853f / 96.0f;
                circle.emplace_back(radius * std::cos(a), radius * std::sin(a), z);
            }
            out[i] = {circle};
        }
        return out;
    }();
    return layers;
}

ToolGeometry benchBall()
{
    ToolGeometry tool;
    tool.kind = 1;
    tool.tipDiameter = 3.0;
    tool.shankDiameter = 3.0; // shank radius 1.5 at 0.1 per layer: a window of 15
    tool.overallLength = 50.0;
    tool.cuttingLength = 20.0;
    return tool;
}

// Runs the contraction quietly and returns the peak bytes its report names.
double contractOnce(bool reuse)
{
    double peak = 0.0;
    const FourAxis::ReportSink previous =
        FourAxis::SetReportSink([&](FourAxis::ReportStream, const std::string& text) {
            static const std::regex pattern("peak_live_bytes=([0-9]+)");
            std::smatch match;
            if (std::regex_search(text, match, pattern))
                peak = std::stod(match[1].str());
        });
    const LayerContourMap out = FinishPath4d::ContractByToolProfile(
        benchLayers(), 15, benchBall(), nullptr, nullptr, kLayerHeight, reuse);
    benchmark::DoNotOptimize(out);
    FourAxis::SetReportSink(previous);
    return peak;
}

void BM_ContractByToolProfileReuse(benchmark::State& state)
{
    double peak = 0.0;
    for (auto _ : state)
        peak = contractOnce(true);
    state.counters["peak_bytes"] = peak;
}

void BM_ContractByToolProfileNoReuse(benchmark::State& state)
{
    double peak = 0.0;
    for (auto _ : state)
        peak = contractOnce(false);
    state.counters["peak_bytes"] = peak;
}

} // namespace

BENCHMARK(BM_ContractByToolProfileReuse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContractByToolProfileNoReuse)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchLayers(); // built before either run is timed
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double reuse = reporter.timeOf("BM_ContractByToolProfileReuse");
    const double direct = reporter.timeOf("BM_ContractByToolProfileNoReuse");
    if (reuse > 0.0 && direct > 0.0)
        std::printf("Profile contraction, %d layers, window 15: reuse %.3f s (peak %.0f B held), "
                    "no reuse %.3f s; no reuse / reuse = %.2f\n",
                    kLayers, reuse / 1e3, contractOnce(true), direct / 1e3, direct / reuse);
    benchmark::Shutdown();
    return 0;
}
