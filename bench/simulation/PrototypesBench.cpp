// The simulation prototypes' hot paths beside their peers in the same run:
// the marching-cubes test field (65^3 samples) and a 256^3 sphere field
// extracted block by block, beside VTK's flying edges on the same samples
// (when VTK is there); one cut of the voxel stock of a 100 x 100 x 20 mm
// block on the OpenCL device and on the processor twins. Its own main prints
// the times and the ratios.

#include "bench/support/ByteFingerprint.h"
#include "bench/support/RatioReporter.h"
#include "simulation/prototypes/MCBlock.h"
#include "simulation/prototypes/MCHelper.h"
#include "simulation/prototypes/ToolFrame.h"
#include "simulation/prototypes/VoxelNodeManager.h"

#include <benchmark/benchmark.h>

#ifdef BRENWICK_BENCH_VTK
#include <vtkFloatArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kField = 256;

// The block extraction's output, printed by the main.
std::uint64_t g_blockFingerprint = 0;

// Signed distance to a sphere filling most of the field: below zero inside.
const std::vector<float>& sphereField()
{
    static const std::vector<float> field = [] {
        std::vector<float> f(std::size_t(kField) * kField * kField);
        const float c = 0.5f * (kField - 1), r = 0.4f * kField;
        for (int z = 0; z < kField; ++z)
            for (int y = 0; y < kField; ++y)
                for (int x = 0; x < kField; ++x)
                    f[(std::size_t(z) * kField + y) * kField + x] =
                        std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c)) - r;
        return f;
    }();
    return field;
}

void BM_HelperGenerateGeometry65(benchmark::State& state)
{
    MCHelper helper;
    helper.generateVoxel();
    for (auto _ : state) {
        helper.generate_geometry();
        benchmark::DoNotOptimize(helper.indices.data());
    }
    state.counters["triangles"] = double(helper.indices.size() / 3);
}

// The field cut into blocks of 32 cells, each filled from the field (air
// beyond it) and extracted as the world's blocks are.
void BM_BlockExtractionSphere256(benchmark::State& state)
{
    const std::vector<float>& field = sphereField();
    const int blocks = kField / MCBlock::kCells;
    std::vector<std::unique_ptr<MCBlock>> world;
    for (int bz = 0; bz < blocks; ++bz)
        for (int by = 0; by < blocks; ++by)
            for (int bx = 0; bx < blocks; ++bx) {
                auto b = std::make_unique<MCBlock>();
                b->origin = glm::ivec3(bx, by, bz) * MCBlock::kCells;
                b->samples.reset(new float[34 * 34 * 34]);
                for (int k = 0; k < 34; ++k)
                    for (int j = 0; j < 34; ++j)
                        for (int i = 0; i < 34; ++i) {
                            const glm::ivec3 w = b->origin + glm::ivec3(i, j, k);
                            const bool in = w.x < kField && w.y < kField && w.z < kField;
                            b->samples[(k * 34 + j) * 34 + i] =
                                in ? field[(std::size_t(w.z) * kField + w.y) * kField + w.x]
                                   : 1000.0f;
                        }
                world.push_back(std::move(b));
            }
    std::size_t triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (auto& b : world) {
            b->generateGeometry();
            triangles += b->indices.size() / 3;
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = double(triangles);
    // Every block's vertex and index bytes: a faster extraction must give
    // the same bits.
    std::uint64_t hash = benchfingerprint::kStart;
    for (const auto& b : world) {
        benchfingerprint::foldBytes(hash, b->vertices.data(),
                                    b->vertices.size() * sizeof(MCVertex));
        benchfingerprint::foldBytes(hash, b->indices.data(),
                                    b->indices.size() * sizeof(std::int32_t));
    }
    g_blockFingerprint = hash;
}

#ifdef BRENWICK_BENCH_VTK
void BM_VtkFlyingEdgesSphere256(benchmark::State& state)
{
    const std::vector<float>& field = sphereField();
    vtkNew<vtkImageData> image;
    image->SetDimensions(kField, kField, kField);
    vtkNew<vtkFloatArray> scalars;
    scalars->SetNumberOfTuples(vtkIdType(field.size()));
    for (std::size_t i = 0; i < field.size(); ++i)
        scalars->SetValue(vtkIdType(i), field[i]);
    image->GetPointData()->SetScalars(scalars);
    double triangles = 0.0;
    for (auto _ : state) {
        vtkNew<vtkFlyingEdges3D> edges;
        edges->SetInputData(image);
        edges->SetValue(0, 0.0);
        edges->ComputeNormalsOn();
        edges->Update();
        triangles = double(edges->GetOutput()->GetNumberOfPolys());
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_VtkFlyingEdgesSphere256)->Unit(benchmark::kMillisecond);
#endif

// One cut of the ball-end tool into the stock of 1000 x 1000 x 200 voxels.
void intersectionOnce(benchmark::State& state, bool device)
{
    voxel::VoxelContext context;
    if (!device)
        context.makePipeline = [](int) {
            return std::make_unique<voxel::OCLPipeline>(std::unique_ptr<voxel::VoxelDevice>());
        };
    voxel::VoxelNodeManager manager(std::move(context));
    if (!manager.initialize(1000, 1000, 200, 0, 0.1f)) {
        state.SkipWithError("the stock was refused");
        return;
    }
    if (device && !manager.pipeline()->onDevice()) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    voxel::ToolModel& tool = manager.node()->tool->model;
    float x = 20.0f;
    for (auto _ : state) {
        // A new place each time, so every run cuts fresh voxels.
        voxel::toolFrameFromDirection(tool, {x, 50.0f, 19.0f}, {0, 0, 1});
        manager.pipeline()->exe_intersection();
        benchmark::DoNotOptimize(manager.pipeline()->device().readPoolCount());
        x = x < 80.0f ? x + 0.7f : 20.0f;
    }
}

void BM_ExeIntersectionDevice(benchmark::State& state)
{
    intersectionOnce(state, true);
}
void BM_ExeIntersectionProcessor(benchmark::State& state)
{
    intersectionOnce(state, false);
}

} // namespace

BENCHMARK(BM_HelperGenerateGeometry65)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockExtractionSphere256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExeIntersectionDevice)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExeIntersectionProcessor)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double helper = reporter.timeOf("BM_HelperGenerateGeometry65");
    const double blocks = reporter.timeOf("BM_BlockExtractionSphere256");
    const double vtk = reporter.timeOf("BM_VtkFlyingEdgesSphere256");
    const double device = reporter.timeOf("BM_ExeIntersectionDevice");
    const double processor = reporter.timeOf("BM_ExeIntersectionProcessor");
    if (helper > 0.0)
        std::printf("test field 65^3: %.2f ms per extraction\n", helper);
    if (blocks > 0.0 && vtk > 0.0)
        std::printf("sphere 256^3: blocks %.1f ms, flying edges %.1f ms, ratio blocks / flying "
                    "edges %.2f\n",
                    blocks, vtk, blocks / vtk);
    else if (blocks > 0.0)
        std::printf("sphere 256^3: blocks %.1f ms (no VTK peer in this build)\n", blocks);
    if (blocks > 0.0)
        std::printf("sphere 256^3 blocks' mesh fingerprint: %016llx\n",
                    static_cast<unsigned long long>(g_blockFingerprint));
    if (device > 0.0 && processor > 0.0)
        std::printf(
            "one cut of a 100 x 100 x 20 mm stock: device %.2f ms, processor %.2f ms, ratio "
            "processor / device %.2f\n",
            device, processor, processor / device);
    // The rows of the run's summary table.
    reporter.summarize("sphere 256^3 extraction vs VTK flying edges", "BM_BlockExtractionSphere256",
                       "BM_VtkFlyingEdgesSphere256");
    benchmark::Shutdown();
    return 0;
}
