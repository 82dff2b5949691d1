// Which of 1 000 nested rings a scheme contour preview keeps (outer
// boundaries and islands, not holes): by the preview's own road, the
// outline nesting query of the 2.5D engine followed by the nesting parity,
// beside Clipper 1's PolyTree hole flags on the same rings. 100 clusters of
// ten concentric squares, so half the rings are holes. Both must keep the
// same rings; its own main prints both times and their ratio.

#include "bench/support/RatioReporter.h"
#include "ui/schemes/base/ContourNestingParity.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kClusters = 10; // 10 x 10 clusters
// Must be even: sameRings expects half the rings, while a depth of 9 would keep 5 of 9 per
// cluster. It also has a ceiling, since level 10 would be inset by 20 from both sides of a 40 wide
// square and have no area.
constexpr int kDepth = 10;    // concentric rings per cluster
// Turns coordinates into Clipper's integers. Both roads report corners at this scale, so that
// their lists compare exactly.
constexpr double kScale = 1000.0;

struct Ring
{
    double x0, y0, x1, y1;
};

// A ring's index is (row * 10 + col) * 10 + level. Row 1, column 2, level 3 gives ring 123, inset
// by 6: (106, 56) to (134, 84). Clusters are 40 wide at a pitch of 50, so rings of different
// clusters neither touch nor nest.
std::vector<Ring> nestedRings()
{
    std::vector<Ring> rings;
    for (int row = 0; row < kClusters; ++row)
        for (int col = 0; col < kClusters; ++col)
            for (int level = 0; level < kDepth; ++level) {
                const double inset = level * 2.0;
                const double x = col * 50.0;
                const double y = row * 50.0;
                rings.push_back({x + inset, y + inset, x + 40.0 - inset, y + 40.0 - inset});
            }
    return rings;
}

// Stores the outline as four separate segments: eight points in pairs, with indices 0 to 7, the
// last pair leading back to corner 0. The caller owns the mesh; Fixture deletes it.
Mesh* ringMesh(const Ring& r)
{
    const glm::vec3 corners[4] = {
        {r.x0, r.y0, 0}, {r.x1, r.y0, 0}, {r.x1, r.y1, 0}, {r.x0, r.y1, 0}};
    std::vector<glm::vec3> points;
    for (int k = 0; k < 4; ++k) {
        points.push_back(corners[k]);
        points.push_back(corners[(k + 1) % 4]);
    }
    std::vector<uint32_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    auto* geometry = new Geometry();
    geometry->position.setData(points);
    geometry->indices.setData(order);
    geometry->drawMode = Geometry::kLines;
    geometry->updateBoundingBox();
    auto* mesh = new Mesh(geometry, nullptr, MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

// The kept rings as sorted lower-left corners (scaled to integers).
using Corners = std::vector<std::pair<long long, long long>>;

// rings and meshes must run in the same order, as the verdict for mesh i is reported with the
// corner of ring i. The generator is built anew on each call, so its construction is part of the
// time.
Corners keptByParity(Scene& scene, const std::vector<Ring>& rings, const std::vector<Mesh*>& meshes)
{
    PathGenerator generator(&scene);
    const ContourNestingParity parity =
        classifyByNestingParity(generator.computeInsideOrNot(meshes, false), meshes.size());
    Corners kept;
    for (std::size_t i = 0; i < parity.keep.size(); ++i)
        if (parity.keep[i])
            kept.emplace_back(std::llround(rings[i].x0 * kScale),
                              std::llround(rings[i].y0 * kScale));
    std::sort(kept.begin(), kept.end());
    return kept;
}

// The rings wind the same way, so even-odd filling is what makes levels alternate between boundary
// and hole; a non-zero fill would melt each cluster into its outermost square. The coordinates
// come in scaled already.
Corners keptByPolyTree(const ClipperLib::Paths& paths)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    Corners kept;
    for (ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        if (node->IsHole())
            continue;
        // Clipper may start a contour at another vertex than the one put in, so the lower-left
        // corner is sought as the smallest x and y.
        long long x = node->Contour.front().X;
        long long y = node->Contour.front().Y;
        for (const ClipperLib::IntPoint& p : node->Contour) {
            x = std::min<long long>(x, p.X);
            y = std::min<long long>(y, p.Y);
        }
        kept.emplace_back(x, y);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

ClipperLib::Paths clipperRings(const std::vector<Ring>& rings)
{
    ClipperLib::Paths paths;
    for (const Ring& r : rings) {
        const auto s = [](double v) {
            return static_cast<ClipperLib::cInt>(std::llround(v * kScale));
        };
        paths.push_back(
            {{s(r.x0), s(r.y0)}, {s(r.x1), s(r.y0)}, {s(r.x1), s(r.y1)}, {s(r.x0), s(r.y1)}});
    }
    return paths;
}

// Inputs of both roads. paths is initialised from rings, so rings has to stay declared before it.
// The meshes go in the destructor's body, while scene still exists.
struct Fixture
{
    Fixture() : rings(nestedRings()), paths(clipperRings(rings))
    {
        for (const Ring& r : rings)
            meshes.push_back(ringMesh(r));
    }
    ~Fixture()
    {
        for (Mesh* mesh : meshes)
            delete mesh;
    }
    Scene scene;
    std::vector<Ring> rings;
    ClipperLib::Paths paths;
    std::vector<Mesh*> meshes;
};

// Built on the first call, which main makes before the benchmarks run, so the set-up stays out of
// both times.
Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

bool sameRings()
{
    Fixture& f = fixture();
    const Corners parity = keptByParity(f.scene, f.rings, f.meshes);
    const Corners tree = keptByPolyTree(f.paths);
    // The count matters too: two empty lists would also be equal. Here it asks for 500 of 1 000.
    return parity == tree && parity.size() == f.rings.size() / 2;
}

void BM_NestingParity(benchmark::State& state)
{
    Fixture& f = fixture();
    // Checked before the loop and so outside the timing; a mismatch yields an error instead of a
    // time.
    if (!sameRings()) {
        state.SkipWithError("the two roads keep different rings");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(keptByParity(f.scene, f.rings, f.meshes));
}

void BM_PolyTreeHoleFlags(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(keptByPolyTree(f.paths));
}

} // namespace

BENCHMARK(BM_NestingParity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolyTreeHoleFlags)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("both roads keep the same %zu of %zu rings: %s\n", fixture().rings.size() / 2,
                fixture().rings.size(), sameRings() ? "yes" : "NO");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double parity = reporter.timeOf("BM_NestingParity");
    const double tree = reporter.timeOf("BM_PolyTreeHoleFlags");
    if (parity > 0.0 && tree > 0.0)
        std::printf("nesting parity %.3f ms, PolyTree hole flags %.3f ms, ratio parity / PolyTree "
                    "%.2f\n",
                    parity, tree, parity / tree);
    // The rows of the run's summary table.
    reporter.summarize("ring nesting parity vs Clipper PolyTree", "BM_NestingParity",
                       "BM_PolyTreeHoleFlags");
    benchmark::Shutdown();
    return 0;
}
