// The gizmo library's matrix to components conversion and back, for a
// million matrices, beside glm's decompose and a recomposition by glm's
// translate, eulerAngleZYX and scale on the same matrices. Its own main
// prints both times, their ratio and how far each road lands from the
// matrices it started with.

#include "bench/support/RatioReporter.h"

#include "geometry/gizmo/GizmoComponents.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Takes a million matrices apart into translation, rotation and scale and puts them together
// again, once through ImGuizmo's functions and once through glm's. Both roads read the same
// fixture, built on first use. Before timing, main runs each road once into buffers of its own and
// prints the largest deviation from the input. The timed benchmarks then share the fixture's
// output buffer, which each pass overwrites in full, and main prints their ratio from the
// reporter's times.
constexpr std::size_t kMatrices = 1000000;

struct Fixture
{
    std::vector<glm::mat4> matrices;
    std::vector<glm::mat4> out;
};

// Angles within +-80 degrees about each axis, positive scales, positions
// within +-500: the range a scene's objects take.
Fixture& fixture()
{
    static Fixture f = [] {
        Fixture made;
        made.matrices.reserve(kMatrices);
        std::uint32_t state = 12345u;
        // A linear congruential generator that wraps modulo 2^32, so each build draws the same
        // sequence. The top 24 bits fit a float exactly and give a fraction below 1: a shifted
        // state of 2^23 is 0.5, which next(-500, 500) turns into 0.
        auto next = [&state](float low, float high) {
            state = state * 1664525u + 1013904223u;
            return low + (high - low) * float(state >> 8) / float(1u << 24);
        };
        for (std::size_t i = 0; i < kMatrices; ++i) {
            // Braced lists are evaluated left to right, so the draws always land in the same
            // components. Moving or adding a draw changes every matrix after it.
            const float t[3] = {next(-500, 500), next(-500, 500), next(-500, 500)};
            const float r[3] = {next(-80, 80), next(-80, 80), next(-80, 80)};
            const float s[3] = {next(0.1f, 10), next(0.1f, 10), next(0.1f, 10)};
            glm::mat4 m;
            ImGuizmo::RecomposeMatrixFromComponents(t, r, s, glm::value_ptr(m));
            made.matrices.push_back(m);
        }
        made.out.resize(kMatrices);
        return made;
    }();
    return f;
}

// The output must already be as long as the input, since elements are assigned by index. The same
// holds for glmRoad.
void ownRoad(const std::vector<glm::mat4>& in, std::vector<glm::mat4>& out)
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        float t[3], r[3], s[3];
        ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(in[i]), t, r, s);
        ImGuizmo::RecomposeMatrixFromComponents(t, r, s, glm::value_ptr(out[i]));
    }
}

void glmRoad(const std::vector<glm::mat4>& in, std::vector<glm::mat4>& out)
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        // A singular matrix leaves the outputs as they are.
        glm::vec3 scale(1.0f), translation(0.0f), skew(0.0f);
        // The quaternion's arguments start with w, so this is the identity rotation.
        glm::quat orientation(1.0f, 0.0f, 0.0f, 0.0f);
        glm::vec4 perspective(0.0f, 0.0f, 0.0f, 1.0f);
        // Skew and perspective come back too but are dropped below: matrices composed of
        // translation, rotation and scale alone have neither beyond rounding.
        glm::decompose(in[i], scale, orientation, translation, skew, perspective);
        float z = 0.0f, y = 0.0f, x = 0.0f;
        // The angles are extracted in the order in which eulerAngleZYX takes them; another order
        // on either side would rebuild a different rotation.
        glm::extractEulerAngleZYX(glm::mat4_cast(orientation), z, y, x);
        // Applied right to left: scale, then rotate, then translate. Any other order would let the
        // scale or the rotation act on the position.
        out[i] = glm::translate(glm::mat4(1.0f), translation) * glm::eulerAngleZYX(z, y, x) *
                 glm::scale(glm::mat4(1.0f), scale);
    }
}

// The error is absolute, so the translation column can dominate it: near 500 neighbouring floats
// are about 0.00003 apart, far coarser than near 1.
float largestError(const std::vector<glm::mat4>& a, const std::vector<glm::mat4>& b)
{
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                worst = std::max(worst, std::fabs(a[i][c][r] - b[i][c][r]));
    return worst;
}

void BM_GizmoComponentsRoundTrip(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        ownRoad(f.matrices, f.out);
        benchmark::DoNotOptimize(f.out.data());
        // Makes the compiler treat the written matrices as read, so the stores cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kMatrices));
}

void BM_GlmDecomposeRoundTrip(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        glmRoad(f.matrices, f.out);
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kMatrices));
}

} // namespace

BENCHMARK(BM_GizmoComponentsRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlmDecomposeRoundTrip)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        // Each buffer takes 64 MB (a million matrices of 64 bytes) and is freed at the end of this
        // block, before the timed runs. The check also builds the fixture, whichever benchmarks
        // are selected.
        std::vector<glm::mat4> own(kMatrices), reference(kMatrices);
        ownRoad(fixture().matrices, own);
        glmRoad(fixture().matrices, reference);
        std::printf("largest element error over %zu matrices: own %.3g, glm %.3g\n", kMatrices,
                    double(largestError(fixture().matrices, own)),
                    double(largestError(fixture().matrices, reference)));
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double own = reporter.timeOf("BM_GizmoComponentsRoundTrip");
    const double glmTime = reporter.timeOf("BM_GlmDecomposeRoundTrip");
    // The ratio is printed only when both times are positive, which also keeps the division from
    // meeting a zero.
    if (own > 0.0 && glmTime > 0.0)
        std::printf("decompose and recompose %zu matrices: own %.3f ms, glm %.3f ms, ratio own / "
                    "glm %.2f\n",
                    kMatrices, own, glmTime, own / glmTime);
    // The rows of the run's summary table.
    reporter.summarize("matrix decompose and recompose vs glm", "BM_GizmoComponentsRoundTrip",
                       "BM_GlmDecomposeRoundTrip");
    benchmark::Shutdown();
    return 0;
}
