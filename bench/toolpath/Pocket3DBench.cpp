// The 3D pocket's polygon work: the floor polygons of a 100 000-triangle
// selection (united, cleaned) beside one raw Clipper 1 union of the same
// triangles on the same 1e-4 grid, and the face-by-face search of what
// rises above a floor on STEP-like models of 500 and 2 000 faces. Prints
// the union ratio and how the face search grows from 500 to 2 000 faces.
#include "toolpath/heightmap/HeightMapServices.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Times the pocket generator's polygon work on meshes made in memory, and prints two ratios from
// main. wavyMesh gives the same triangles to the generator and to the plain Clipper union, so
// their times can be set side by side. bumpyFloor builds a model of separate faces at two sizes,
// to show how the search time grows. The benchmarks make their meshes before the timed loop and
// report polygon or ring counts through the benchmark counters.
constexpr std::size_t kTriangles = 100000;
// Clipper works on integers, so coordinates are multiplied by this and rounded: 12.5 becomes 125
// 000.
constexpr double kScale = 10000.0;

// A scene with one coordinate system added and made active. The constructor can use the member
// declared below it, because members are initialised before the constructor body runs.
struct WorkScene
{
    WorkScene()
    {
        const std::string id = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                   glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene.activateCoordinate(id);
    }
    Scene scene;
};

// Cells of 0.5 mm under a wavy height, rows added until kTriangles.
std::unique_ptr<Mesh> wavyMesh()
{
    // 250 columns give 500 triangles a row, so 100 000 triangles take 200 rows of cells and 201
    // rows of vertices. The sheet measures 125 by 100 in plan, with heights between 4 and 6.
    constexpr int columns = 250;
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    for (int j = 0; indices.size() < 3 * kTriangles; ++j) {
        for (int i = 0; i <= columns; ++i) {
            const float x = 0.5f * float(i), y = 0.5f * float(j);
            positions.emplace_back(x, y, 5.0f + std::sin(0.05f * x) * std::cos(0.07f * y));
        }
        // Row 0 only lays down vertices, as triangles join a row to the one before it.
        if (j == 0)
            continue;
        // A row has columns + 1 = 251 vertices, so vertex 3 of row 2 has index 2 x 251 + 3 = 505.
        const auto at = [&](int i, int row) { return uint32_t(row * (columns + 1) + i); };
        // Each cell adds two triangles at once, so an odd kTriangles would end one triangle over.
        for (int i = 0; i < columns && indices.size() < 3 * kTriangles; ++i)
            indices.insert(indices.end(), {at(i, j - 1), at(i + 1, j - 1), at(i + 1, j),
                                           at(i, j - 1), at(i + 1, j), at(i, j)});
    }
    auto* geometry = new Geometry();
    geometry->position.setData(positions);
    geometry->indices.setData(indices);
    return std::make_unique<Mesh>(geometry, nullptr, MeshType::Model);
}

void BM_SelectedMeshPolygons(benchmark::State& state)
{
    WorkScene fixture;
    const std::unique_ptr<Mesh> mesh = wavyMesh();
    Pocket3DGenerator generator(&fixture.scene);
    std::size_t polygons = 0;
    for (auto _ : state) {
        // A new box for each iteration, so nothing written to it in one run can reach the next.
        glm::AABB box;
        polygons = generator.getSelectedMeshesPolygon({mesh.get()}, box, true, false).size();
    }
    state.counters["polygons"] = double(polygons);
}

// The triangles are flattened to x and y and rounded before the loop, so only loading them into
// Clipper and the union itself are timed.
void BM_Clipper1Union(benchmark::State& state)
{
    const std::unique_ptr<Mesh> mesh = wavyMesh();
    const std::vector<glm::vec3>& p = mesh->geometry->position.data;
    const std::vector<uint32_t>& idx = mesh->geometry->indices.data;
    ClipperLib::Paths triangles;
    for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
        ClipperLib::Path t;
        for (std::size_t c = 0; c < 3; ++c)
            t.emplace_back(std::llround(p[idx[k + c]].x * kScale),
                           std::llround(p[idx[k + c]].y * kScale));
        // Under the non-zero rule, overlapping triangles of opposite direction could cancel to a
        // winding of zero and leave a hole, so all are turned the same way. Those of wavyMesh
        // already run counterclockwise and pass unchanged.
        if (!ClipperLib::Orientation(t))
            ClipperLib::ReversePath(t);
        triangles.push_back(std::move(t));
    }
    std::size_t rings = 0;
    for (auto _ : state) {
        // A new object each time, as added paths would otherwise stay in it for the next
        // iteration.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(triangles, ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
        rings = united.size();
        benchmark::DoNotOptimize(united.data());
    }
    state.counters["rings"] = double(rings);
}

// A floor face (1) from 0 to 100 at z 0 and faces - 1 square bumps on it:
// tops at z 1 on a grid, each its own face with a current record.
std::unique_ptr<Mesh> bumpyFloor(int faces)
{
    auto* g = new Geometry();
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<float> ids;
    std::vector<StepFaceRecord> records;
    // Adds one flat face as triangles a-b-c and a-c-d, with its record. The six vertices are not
    // shared, because the face id is stored per vertex. The index is taken before push_back, so it
    // names the vertex about to be added. The midpoint of the diagonal a-c is the centroid only
    // for shapes like the rectangles passed here, and the z of corner a serves for both limits
    // only because the face is level.
    const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, int id) {
        for (const glm::vec3& p : {a, b, c, a, c, d}) {
            indices.push_back(uint32_t(positions.size()));
            positions.push_back(p);
            ids.push_back(float(id));
        }
        StepFaceRecord r;
        r.faceIndex = id;
        r.surfaceKind = 0;
        r.axis = glm::vec3(0, 0, 1);
        r.centroid = (a + c) * 0.5f;
        r.zMin = r.zMax = a.z;
        records.push_back(r);
    };
    quad({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, 1);
    // The smallest square grid that holds all the bumps. For 500 faces, 499 bumps need a side of
    // 23, so the pitch is 98 / 23 = 4.26 and a bump is 2.56 wide. The last column runs from 94.74
    // to 97.30, inside the floor, with gaps of 1.70 between bumps.
    const int side = int(std::ceil(std::sqrt(double(faces - 1))));
    const float pitch = 98.0f / float(side);
    for (int k = 0; k + 1 < faces; ++k) {
        const float x = 1.0f + pitch * float(k % side), y = 1.0f + pitch * float(k / side);
        const float s = pitch * 0.6f;
        // The floor has id 1, so the bumps take 2 up to faces, in the same order as their records.
        quad({x, y, 1}, {x + s, y, 1}, {x + s, y + s, 1}, {x, y + s, 1}, k + 2);
    }
    g->position.setData(positions);
    g->indices.setData(indices);
    g->face_id.setData(ids);
    auto mesh = std::make_unique<Mesh>(g, nullptr, MeshType::StepModel);
    mesh->kind = MeshType::StepModel;
    mesh->stepFaceCount = faces;
    mesh->stepFaceCache->stepFaceWorldRecords = records;
    // One empty list per face, so no face counts as a neighbour of another.
    mesh->stepFaceCache->stepFaceNeighbours.assign(std::size_t(faces), {});
    mesh->selectedFaces = {1};
    mesh->pickedFace = 1;
    return mesh;
}

void BM_UpToLevelFaces(benchmark::State& state)
{
    HeightMapServices table;
    // The records are written by hand in bumpyFloor, so this service answers that they are current
    // for whatever mesh is asked about.
    table.stepFaceCurrent = [](Mesh*) { return true; };
    ScopedHeightMapServices scoped(table);
    WorkScene fixture;
    const std::unique_ptr<Mesh> mesh = bumpyFloor(int(state.range(0)));
    Pocket3DGenerator generator(&fixture.scene);
    // A flat box at z 0 over the whole floor; the bump tops at z 1 lie above it.
    const glm::AABB level(glm::vec3(0, 0, 0), glm::vec3(100, 100, 0));
    // The search's diagnostic lines are not what is measured.
    std::ostringstream sink;
    // The old buffer must be put back before sink is destroyed, or std::cout would be left
    // pointing at a dead one.
    std::streambuf* saved = std::cout.rdbuf(sink.rdbuf());
    std::size_t up = 0;
    for (auto _ : state) {
        std::vector<glm::polygon> outlines;
        up = generator.getSelectedMeshesUptoPolygon({mesh.get()}, mesh.get(), outlines, level, true)
                 .size();
        // Drops the captured text so that it does not pile up over the iterations.
        sink.str(std::string());
    }
    std::cout.rdbuf(saved);
    state.counters["up polygons"] = double(up);
}

} // namespace

BENCHMARK(BM_SelectedMeshPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper1Union)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpToLevelFaces)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_SelectedMeshPolygons");
    const double clip = reporter.timeOf("BM_Clipper1Union");
    if (ours > 0.0 && clip > 0.0)
        std::printf("floor polygons %.3f ms, Clipper 1 union %.3f ms, ratio %.3f\n", ours, clip,
                    ours / clip);
    const double small = reporter.timeOf("BM_UpToLevelFaces/500");
    const double large = reporter.timeOf("BM_UpToLevelFaces/2000");
    // The face count grows fourfold, so a ratio near 4 means linear growth and one near 16
    // quadratic.
    if (small > 0.0 && large > 0.0)
        std::printf("face search 500 faces %.3f ms, 2000 faces %.3f ms, ratio %.3f\n", small, large,
                    large / small);
    // The rows of the run's summary table.
    reporter.summarize("floor polygons vs Clipper 1 union", "BM_SelectedMeshPolygons",
                       "BM_Clipper1Union");
    benchmark::Shutdown();
    return 0;
}
