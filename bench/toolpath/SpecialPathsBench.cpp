// The laser generator's "Fill" over 5 000 parts (a grid of squares, every
// other one with a square hole): grouping, nearest-first order, the hatch of
// every part and its preview (the grouping and order also alone), beside raw
// Clipper 1 clipping the same hatch lines against the same 5 000 regions in
// one run. Clipper 1 only clips: it neither groups, orders, links nor builds
// previews, so the ratio is an upper bound of what the laser's own work costs. Prints both times
// and the ratio, and those of the 3D thread job of Thread3DWallsBench.cpp.
#include "toolpath/engine/PathContant.h"
#include "toolpath/special/LaserPathGenerator.h"
#include "toolpath/special/LaserVectorParts.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 50; // 5 000 squares
constexpr double kPitch = 8.0;
constexpr double kSide = 6.0;
constexpr double kInterval = 0.5;
constexpr double kScale = 10000.0; // Clipper 1 grid: 1e-4 mm

struct Square
{
    double x, y, side;
};

std::vector<Square> layout(bool withHoles)
{
    std::vector<Square> squares;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const double x = -400.0 + c * kPitch, y = -200.0 + r * kPitch;
            squares.push_back({x, y, kSide});
            if (withHoles && (r + c) % 2 == 0)
                squares.push_back({x + 2.0, y + 2.0, 2.0});
        }
    }
    return squares;
}

Mesh* squareMesh(const Square& s)
{
    const glm::vec3 corners[] = {{s.x, s.y, 0},
                                 {s.x + s.side, s.y, 0},
                                 {s.x + s.side, s.y + s.side, 0},
                                 {s.x, s.y + s.side, 0}};
    auto* geometry = new Geometry();
    for (int i = 0; i < 4; ++i) {
        geometry->position.data.push_back(corners[i]);
        geometry->position.data.push_back(corners[(i + 1) % 4]);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

// The previews go, as the design area frees them. Found in one walk of the
// scene: looking each up by uuid after a deletion walks the scene every
// time, which made the untimed cleanup cost far more than the fill and kept
// the fill to a single timed run.
void removePreviews(Scene& scene, const LaserPathGenerator::PreviewMap& map)
{
    std::unordered_set<std::string> ids;
    for (const auto& entry : map)
        ids.insert(entry.second.begin(), entry.second.end());
    std::vector<Mesh*> found;
    for (const auto& layer : scene.layers)
        for (Mesh* top : layer.second)
            if (top)
                top->traverse([&ids, &found](Mesh* node) {
                    if (ids.count(node->uuid) != 0)
                        found.push_back(node);
                });
    for (Mesh* mesh : found) {
        scene.remove(mesh);
        delete mesh;
    }
}

void BM_LaserFillParts(benchmark::State& state)
{
    Scene scene;
    std::vector<Mesh*> meshes;
    for (const Square& s : layout(true)) {
        meshes.push_back(squareMesh(s));
        scene.add(meshes.back());
    }
    LaserPathGenerator laser(&scene);
    LaserVectorParam param;
    param.laserMode = 1;
    param.lineInterval = static_cast<float>(kInterval);
    size_t previews = 0;
    for (auto _ : state) {
        laser.setSelectedMeshes(meshes);
        int code = 0;
        const auto map = laser.generateToScene(param, code);
        state.PauseTiming();
        previews = map.empty() ? 0 : map.begin()->second.size();
        removePreviews(scene, map);
        laser.setGcodeMeshesUuidMap({});
        state.ResumeTiming();
    }
    state.counters["parts"] = static_cast<double>(previews);
}

// The grouping into outlines with their holes and the nearest-first order
// alone, the part of the fill that is not clipping, measured apart.
void BM_LaserPartsGroupAndOrder(benchmark::State& state)
{
    std::vector<std::unique_ptr<Mesh>> owned;
    std::vector<Mesh*> meshes;
    for (const Square& s : layout(true)) {
        owned.emplace_back(squareMesh(s));
        meshes.push_back(owned.back().get());
    }
    LaserVectorParam param;
    param.laserMode = 1;
    param.lineInterval = static_cast<float>(kInterval);
    size_t parts = 0;
    for (auto _ : state) {
        std::vector<SpecialPaths::LaserPart> found;
        SpecialPaths::laserParts(meshes, param, found);
        SpecialPaths::orderLaserParts(found, true);
        parts = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["parts"] = static_cast<double>(parts);
}

void BM_Clipper1HatchClip(benchmark::State& state)
{
    ClipperLib::Paths regions;
    for (const Square& s : layout(true)) {
        const ClipperLib::cInt x0 = std::llround(s.x * kScale), y0 = std::llround(s.y * kScale);
        const ClipperLib::cInt x1 = std::llround((s.x + s.side) * kScale);
        const ClipperLib::cInt y1 = std::llround((s.y + s.side) * kScale);
        regions.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    ClipperLib::Paths lines;
    for (double y = -200.0; y < 200.0; y += kInterval)
        lines.push_back({{std::llround(-400.0 * kScale), std::llround(y * kScale)},
                         {std::llround(400.0 * kScale), std::llround(y * kScale)}});
    size_t stretches = 0;
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(lines, ClipperLib::ptSubject, false);
        clipper.AddPaths(regions, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd,
                        ClipperLib::pftEvenOdd);
        ClipperLib::Paths pieces;
        ClipperLib::OpenPathsFromPolyTree(tree, pieces);
        stretches = pieces.size();
        benchmark::DoNotOptimize(pieces.data());
    }
    state.counters["stretches"] = static_cast<double>(stretches);
}

} // namespace

BENCHMARK(BM_LaserFillParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaserPartsGroupAndOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper1HatchClip)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double laser = reporter.timeOf("BM_LaserFillParts");
    const double clip = reporter.timeOf("BM_Clipper1HatchClip");
    const double grouping = reporter.timeOf("BM_LaserPartsGroupAndOrder");
    // The grouping's own row may have been left out (a filter) or failed:
    // its time is then no figure to print.
    if (laser > 0.0 && clip > 0.0 && grouping > 0.0)
        std::printf("laser fill of 5000 parts %.1f ms (of which grouping and order %.1f ms), "
                    "Clipper 1 hatch clip %.1f ms, ratio laser / clip %.2f\n",
                    laser, grouping, clip, laser / clip);
    else if (laser > 0.0 && clip > 0.0)
        std::printf("laser fill of 5000 parts %.1f ms, Clipper 1 hatch clip %.1f ms, ratio "
                    "laser / clip %.2f\n",
                    laser, clip, laser / clip);
    const double job = reporter.timeOf("BM_Thread3DTwentyBores");
    const double ours = reporter.timeOf("BM_Thread3DRaysOurs");
    const double embree = reporter.timeOf("BM_Thread3DRaysEmbree");
    if (job > 0.0 && ours > 0.0 && embree > 0.0)
        std::printf("3D thread job of 20 bores %.1f ms; its 20 rays with the hierarchy built: "
                    "ours %.1f ms, Embree %.1f ms; ratios job / Embree %.2f, ours / Embree %.2f\n",
                    job, ours, embree, job / embree, ours / embree);
    // The rows of the run's summary table.
    reporter.summarize("laser fill of 5000 parts vs Clipper 1 hatch clip", "BM_LaserFillParts",
                       "BM_Clipper1HatchClip");
    reporter.summarize("3D thread job's rays vs Embree", "BM_Thread3DRaysOurs",
                       "BM_Thread3DRaysEmbree");
    benchmark::Shutdown();
    return 0;
}
