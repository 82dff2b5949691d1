// The projection of a 200 000-triangle relief through
// PathGenerator::generateContour2DByProjectMesh (triangles mapped into the
// active coordinate system, united by the Clipper2 layer, shown as line
// meshes), beside one raw Clipper 1 union of the same triangles, each turned
// counter-clockwise, on the same 1e-4 grid. Prints both times and the ratio.
#include "toolpath/engine/PathGenerator.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include "render/core/Geometry.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// 400 cells of 0.5 mm make the relief 200 mm wide in x.
constexpr int kColumns = 400;
constexpr std::size_t kTriangles = 200000;
constexpr double kScale = 10000.0;

// Cells of 0.5 mm under a wavy height, with round through holes; rows are
// added until the cells hold kTriangles triangles.
Geometry* reliefGeometry()
{
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    // Maps a grid corner to its index, so neighbouring cells share vertices instead of repeating
    // them. Corners are made on first use, so those inside a hole never enter the mesh.
    std::map<std::pair<int, int>, uint32_t> vertexAt;
    auto vertex = [&](int i, int j) {
        const auto found = vertexAt.find({i, j});
        if (found != vertexAt.end())
            return found->second;
        const float x = 0.5f * static_cast<float>(i), y = 0.5f * static_cast<float>(j);
        const float z = 5.0f + 2.0f * std::sin(0.05f * x) * std::cos(0.07f * y);
        positions.emplace_back(x, y, z);
        const auto index = static_cast<uint32_t>(positions.size() - 1);
        vertexAt.emplace(std::make_pair(i, j), index);
        return index;
    };
    // Each kept cell adds six indices, so the count lands exactly on 600000. That happens 30 cells
    // into row 269, so the last row is partial and the relief ends at y = 135 mm.
    for (int j = 0; indices.size() < 3 * kTriangles; ++j)
        for (int i = 0; i < kColumns && indices.size() < 3 * kTriangles; ++i) {
            // u and v are the cell's offsets from the middle of its 40 x 40 block, and cells
            // closer than 6 (3 mm) are left out. Cell (25, 20) has u = 5, v = 0 and is dropped;
            // cell (26, 20) gives 36 and stays. Each hole takes out 109 cells.
            const double u = std::fmod(i, 40) - 20.0, v = std::fmod(j, 40) - 20.0;
            if (u * u + v * v < 36.0)
                continue; // a hole every 20 mm
            const uint32_t a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1),
                           d = vertex(i, j + 1);
            // Both triangles run counter-clockwise seen from above and share the diagonal from a
            // to c.
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    auto* geometry = new Geometry();
    geometry->position.setData(positions);
    geometry->indices.setData(indices);
    return geometry;
}

// The relief is owned here and is not added to the scene; the benchmarks pass it on directly. It
// is declared after the scene, so it is destroyed first.
struct ReliefScene
{
    ReliefScene()
    {
        const std::string id = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                   glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene.activateCoordinate(id);
        auto* gridGeometry = new Geometry();
        gridGeometry->position.setData({{-10.0f, -10.0f, -5.0f}, {300.0f, 300.0f, 0.0f}});
        // The box is worked out from the positions, so they are set first. In x and y it runs from
        // -10 to 300 and encloses the whole relief.
        gridGeometry->updateBoundingBox();
        auto* grid = new Mesh(gridGeometry, nullptr, MeshType::Model);
        grid->name = "grid";
        scene.add(grid);
        relief.reset(new Mesh(reliefGeometry(), nullptr, MeshType::Model));
    }

    Scene scene;
    std::unique_ptr<Mesh> relief;
};

// Drops z and rounds x and y to the integer grid, 0.5 mm becoming 5000. Shared corners round to
// the same integers, so neighbouring triangles still meet exactly.
ClipperLib::Paths counterClockwiseTriangles(const Mesh& mesh)
{
    const std::vector<glm::vec3>& p = mesh.geometry->position.data;
    const std::vector<uint32_t>& idx = mesh.geometry->indices.data;
    ClipperLib::Paths triangles;
    triangles.reserve(idx.size() / 3);
    for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
        ClipperLib::Path t;
        for (std::size_t c = 0; c < 3; ++c)
            t.emplace_back(std::llround(p[idx[k + c]].x * kScale),
                           std::llround(p[idx[k + c]].y * kScale));
        // Under the nonzero rule, overlapping triangles of opposite turns would add +1 and -1 to
        // zero and leave a gap, so all are given one direction. A triangle of zero area counts as
        // oriented and is kept as it is.
        if (!ClipperLib::Orientation(t))
            ClipperLib::ReversePath(t);
        triangles.push_back(std::move(t));
    }
    return triangles;
}

void BM_ProjectMesh(benchmark::State& state)
{
    ReliefScene fixture;
    PathGenerator generator(&fixture.scene);
    AxisNodeMesh* node = fixture.scene.getCoordinateById(fixture.scene.currentCoordinateId);
    std::size_t rings = 0;
    for (auto _ : state) {
        const std::vector<Mesh*> made =
            generator.generateContour2DByProjectMesh({fixture.relief.get()}, glm::vec3(1, 0, 0));
        rings = made.size();
        // Clearing up is not timed. Each mesh is taken off the node before it is deleted, so the
        // node keeps no pointer to it and the next pass does not start with the previous pass's
        // results.
        state.PauseTiming();
        for (Mesh* mesh : made) {
            node->remove(mesh);
            delete mesh;
        }
        state.ResumeTiming();
    }
    state.counters["rings"] = static_cast<double>(rings);
    state.counters["triangles"] =
        static_cast<double>(fixture.relief->geometry->indices.data.size() / 3);
}

void BM_Clipper1Union(benchmark::State& state)
{
    ReliefScene fixture;
    // Converted once ahead of the loop, so the baseline time covers the union but not the rounding
    // or turning.
    const ClipperLib::Paths triangles = counterClockwiseTriangles(*fixture.relief);
    std::size_t rings = 0;
    for (auto _ : state) {
        // A Clipper object gathers the paths it is given, so each pass takes a new one, and adding
        // the paths is part of the time.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(triangles, ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
        // Outlines and holes come back in one flat list, and both are counted. The relief has one
        // outline and 70 holes, 10 across and 7 along.
        rings = united.size();
        benchmark::DoNotOptimize(united.data());
    }
    state.counters["rings"] = static_cast<double>(rings);
}

} // namespace

BENCHMARK(BM_ProjectMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper1Union)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto project = reporter.times.find("BM_ProjectMesh");
    const auto clip = reporter.times.find("BM_Clipper1Union");
    // Either name can be absent from the map, so both iterators are checked before they are read,
    // and the divisor must be above zero.
    if (project != reporter.times.end() && clip != reporter.times.end() && clip->second > 0.0)
        std::printf("projection %.3f ms, Clipper 1 union %.3f ms, ratio projection / union %.3f\n",
                    project->second, clip->second, project->second / clip->second);
    // The rows of the run's summary table.
    reporter.summarize("projection vs Clipper 1 union", "BM_ProjectMesh", "BM_Clipper1Union");
    benchmark::Shutdown();
    return 0;
}
