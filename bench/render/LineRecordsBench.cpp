// The per-frame processor work of dashed and thick lines: the running screen
// distances of dotted lines, beside the same distances from glm::project of
// every point, and the segment records of instanced lines (no peer: the
// record is this renderer's own layout), for 10^5 and 10^6 segments,
// reported in nanoseconds per segment. Its own main adds the distances'
// comparisons to the summary table.
#include "bench/support/RatioReporter.h"
#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/ScreenDashes.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <vector>

namespace {

// A spiral of `segments` straight moves as a line list (two vertices each),
// seen from above by a perspective camera over a 1920 x 1080 view.
struct SpiralLines
{
    explicit SpiralLines(std::size_t segments) : camera(1920, 1080)
    {
        std::vector<glm::vec3> points;
        points.reserve(segments * 2);
        glm::vec3 previous(0.0f);
        for (std::size_t i = 1; i <= segments; ++i) {
            const float t = static_cast<float>(i) * 0.01f;
            const glm::vec3 next(t * std::cos(t), t * std::sin(t), 0.0f);
            points.push_back(previous);
            points.push_back(next);
            previous = next;
        }
        geometry.position.setData(points);
        geometry.drawMode = Geometry::kLines;
        camera.eye = {0.0f, 0.0f, 500.0f};
        camera.target = {0.0f, 0.0f, 0.0f};
        camera.up = {0.0f, 1.0f, 0.0f};
    }

    Geometry geometry;
    Camera camera;
};

// Elapsed time per segment; the report shows it with its unit prefix
// ("12.5ns").
void reportPerSegment(benchmark::State& state, std::size_t segments)
{
    const double work = static_cast<double>(segments) * static_cast<double>(state.iterations());
    state.counters["time_per_segment"] =
        benchmark::Counter(work, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DashDistances(benchmark::State& state)
{
    const auto segments = static_cast<std::size_t>(state.range(0));
    SpiralLines lines(segments);
    std::vector<float> distances;
    for (auto _ : state) {
        ScreenDashes::fillDistances(lines.geometry.position.data, &lines.camera, distances);
        benchmark::DoNotOptimize(distances.data());
    }
    reportPerSegment(state, segments);
}

// The same running distances through glm's own screen projection.
void BM_GlmProjectDistances(benchmark::State& state)
{
    const auto segments = static_cast<std::size_t>(state.range(0));
    SpiralLines lines(segments);
    const std::vector<glm::vec3>& points = lines.geometry.position.data;
    std::vector<float> distances;
    for (auto _ : state) {
        const glm::mat4 view = lines.camera.viewMatrix();
        const glm::mat4 projection = lines.camera.projectionMatrix();
        const glm::vec4 viewport(0.0f, 0.0f, lines.camera.viewportWidth,
                                 lines.camera.viewportHeight);
        distances.assign(points.size(), 0.0f);
        glm::vec2 previous(glm::project(points[0], view, projection, viewport));
        for (std::size_t i = 1; i < points.size(); ++i) {
            const glm::vec2 pixel(glm::project(points[i], view, projection, viewport));
            distances[i] = distances[i - 1] + glm::length(pixel - previous);
            previous = pixel;
        }
        benchmark::DoNotOptimize(distances.data());
    }
    reportPerSegment(state, segments);
}

void BM_InstancedLineRecords(benchmark::State& state)
{
    const auto segments = static_cast<std::size_t>(state.range(0));
    SpiralLines lines(segments);
    MeshInstanceLineMaterial material({1.0f, 1.0f, 1.0f}, "");
    const glm::mat4 model(1.0f);
    for (auto _ : state) {
        material.updateInstancedLineBuffer(&lines.geometry, &lines.camera, model);
        benchmark::DoNotOptimize(material.instances.data());
    }
    reportPerSegment(state, segments);
}

} // namespace

BENCHMARK(BM_DashDistances)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlmProjectDistances)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstancedLineRecords)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The rows of the run's summary table.
    for (const char* segments : {"100000", "1000000"})
        reporter.summarize(std::string("dash distances of ") + segments +
                               " segments vs glm::project",
                           std::string("BM_DashDistances/") + segments,
                           std::string("BM_GlmProjectDistances/") + segments);
    benchmark::Shutdown();
    return 0;
}
