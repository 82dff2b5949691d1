// The feature queries over perforated plates of 10 x 10, 20 x 20 and
// 40 x 40 through holes after a frame change: the vertical walls, the
// bottom outlines of every hole and the two top-view hole collectors,
// each beside the record refresh of the same frame change, which every
// query pays first and which is linear in the face count. Its main prints
// each query's ratio to the refresh per plate size: a ratio that grows
// with the plate shows growth beyond linear.
//
// The plates are made in code (records, neighbour lists and a 16-sided
// tessellation of each hole), so the 40 x 40 plate needs no boolean of
// 1 600 cylinders.

#include "bench/support/RatioReporter.h"
#include "geometry/MathConstants.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/HoleBottomContours.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/TopViewHoles.h"
#include "cad/step/selection/VerticalStepFaces.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRing = 16;

StepFaceRecord planeFace(int32_t id, glm::vec3 normal, double z0, double z1)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = StepSurfaceKind::Plane;
    r.axis = normal;
    r.zMin = z0;
    r.zMax = z1;
    return r;
}

StepFaceRecord boreFace(int32_t id, float x, float y)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = StepSurfaceKind::Cylinder;
    r.isInternal = true;
    r.axis = {0.0f, 0.0f, 1.0f};
    r.origin = {x, y, 0.0f};
    r.radius = 3.0;
    r.angularSpan = Math::kTwoPi;
    r.zMin = r.wallZMin = 0.0;
    r.zMax = r.wallZMax = 5.0;
    r.wallHeight = 5.0;
    return r;
}

struct PlateBuilder
{
    Geometry* g = new Geometry();

    void quad(float face, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d)
    {
        const auto base = static_cast<uint32_t>(g->position.data.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            g->position.data.push_back(p);
            g->face_id.data.push_back(face);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            g->indices.data.push_back(base + i);
    }
};

// The point where the ray from the cell centre at `angle` leaves the cell.
glm::vec2 onCellSquare(glm::vec2 centre, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double t = 5.0 / std::max(std::abs(c), std::abs(s));
    return {float(centre.x + t * c), float(centre.y + t * s)};
}

// A 10 mm pitch plate, 5 thick, of n x n through holes of radius 3: face 1
// the top, 2 the bottom, 3 to 6 the outer walls, then one face per hole.
Mesh* makePlate(int n)
{
    auto* mesh = new Mesh("perforated plate.step", nullptr, MeshType::StepModel);
    const float side = 10.0f * n;
    std::vector<StepFaceRecord> records{
        planeFace(1, {0, 0, 1}, 5, 5),  planeFace(2, {0, 0, -1}, 0, 0),
        planeFace(3, {-1, 0, 0}, 0, 5), planeFace(4, {1, 0, 0}, 0, 5),
        planeFace(5, {0, -1, 0}, 0, 5), planeFace(6, {0, 1, 0}, 0, 5)};
    std::vector<std::vector<int32_t>> neighbours{{3, 4, 5, 6}, {3, 4, 5, 6}, {1, 2, 5, 6},
                                                 {1, 2, 5, 6}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    PlateBuilder b;
    b.quad(3, {0, 0, 0}, {0, side, 0}, {0, side, 5}, {0, 0, 5});
    b.quad(4, {side, 0, 0}, {side, 0, 5}, {side, side, 5}, {side, side, 0});
    b.quad(5, {0, 0, 0}, {0, 0, 5}, {side, 0, 5}, {side, 0, 0});
    b.quad(6, {0, side, 0}, {side, side, 0}, {side, side, 5}, {0, side, 5});
    int32_t id = 7;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j, ++id) {
            const glm::vec2 c(5.0f + 10.0f * i, 5.0f + 10.0f * j);
            records.push_back(boreFace(id, c.x, c.y));
            neighbours.push_back({1, 2});
            neighbours[0].push_back(id);
            neighbours[1].push_back(id);
            for (int k = 0; k < kRing; ++k) {
                const double a0 = Math::kTwoPi * k / kRing, a1 = Math::kTwoPi * (k + 1) / kRing;
                const glm::vec2 r0 = c + 3.0f * glm::vec2(std::cos(a0), std::sin(a0));
                const glm::vec2 r1 = c + 3.0f * glm::vec2(std::cos(a1), std::sin(a1));
                const glm::vec2 s0 = onCellSquare(c, a0), s1 = onCellSquare(c, a1);
                b.quad(float(id), {r0, 0}, {r1, 0}, {r1, 5}, {r0, 5});
                b.quad(1, {r0, 5}, {s0, 5}, {s1, 5}, {r1, 5});
                b.quad(2, {r0, 0}, {r1, 0}, {s1, 0}, {s0, 0});
            }
        }
    b.g->face_id.enabled = true;
    mesh->geometry = b.g;
    mesh->stepFaceCount = static_cast<int32_t>(records.size());
    mesh->stepFaceCache->stepFaceRecords = std::move(records);
    mesh->stepFaceCache->stepFaceNeighbours = std::move(neighbours);
    return mesh;
}

struct PlateScene
{
    Scene scene;
    SceneView view;
    std::map<int, Mesh*> plates;

    PlateScene()
    {
        view.mainScene = &scene;
        SceneView::install(&view);
    }

    Mesh* plate(int n)
    {
        auto it = plates.find(n);
        if (it == plates.end()) {
            Mesh* mesh = makePlate(n);
            scene.add("Models", mesh);
            it = plates.emplace(n, mesh).first;
        }
        return it->second;
    }
};

PlateScene& plates()
{
    static PlateScene scene;
    return scene;
}

// Moves the plate a little each time, so its records are out of date.
void moveFrame(Mesh* mesh, float& shift)
{
    shift = shift > 100.0f ? 0.0f : shift + 1.0f;
    mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(shift, 0, 0)), false);
}

template <typename Query> void runAfterFrameChange(benchmark::State& state, Query&& query)
{
    Mesh* mesh = plates().plate(static_cast<int>(state.range(0)));
    query(mesh); // caches the shading once, outside the timing
    float shift = 0.0f;
    for (auto _ : state) {
        moveFrame(mesh, shift);
        query(mesh);
    }
    state.counters["faces"] = double(mesh->stepFaceCache->stepFaceRecords.size());
}

void BM_RecordRefresh(benchmark::State& state)
{
    runAfterFrameChange(state, [](Mesh* mesh) {
        benchmark::DoNotOptimize(StepFaceSelection::ensureCurrentStepFaceSignatures(mesh));
    });
}

void BM_VerticalStepFaces(benchmark::State& state)
{
    runAfterFrameChange(state, [](Mesh* mesh) {
        benchmark::DoNotOptimize(StepFaceSelection::collectVerticalStepFaces(
            mesh, StepFaceSelection::StepVerticalFaceFilterOptions()));
    });
}

void BM_HoleBottomContours(benchmark::State& state)
{
    Mesh* mesh = plates().plate(static_cast<int>(state.range(0)));
    std::vector<int> holes;
    for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceRecords)
        if (r.surfaceKind == StepSurfaceKind::Cylinder)
            holes.push_back(r.faceIndex);
    const StepFaceSelectionMap selection{{mesh->uuid, holes}};
    runAfterFrameChange(state, [&](Mesh*) {
        benchmark::DoNotOptimize(
            StepFaceSelection::collectSelectedClosedHoleBottomContours(selection));
    });
}

void BM_TopViewHoles(benchmark::State& state)
{
    runAfterFrameChange(state, [](Mesh* mesh) {
        benchmark::DoNotOptimize(
            StepFaceSelection::collectTopViewCircularHoleFeaturesFromObjects({mesh->uuid}));
    });
}

void BM_TopViewHoleIdentities(benchmark::State& state)
{
    runAfterFrameChange(state, [](Mesh* mesh) {
        benchmark::DoNotOptimize(
            StepFaceSelection::collectTopViewCircularHoleIdentityFeaturesFromObjects({mesh->uuid}));
    });
}

#define PLATES Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_RecordRefresh)->PLATES;
BENCHMARK(BM_VerticalStepFaces)->PLATES;
BENCHMARK(BM_HoleBottomContours)->PLATES;
BENCHMARK(BM_TopViewHoles)->PLATES;
BENCHMARK(BM_TopViewHoleIdentities)->PLATES;

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* query : {"BM_VerticalStepFaces", "BM_HoleBottomContours", "BM_TopViewHoles",
                              "BM_TopViewHoleIdentities"})
        for (int n : {10, 20, 40}) {
            const std::string size = "/" + std::to_string(n);
            const double ours = reporter.timeOf(query + size);
            const double yardstick = reporter.timeOf("BM_RecordRefresh" + size);
            if (ours > 0.0 && yardstick > 0.0)
                std::printf("%s %d x %d: %.3f ms, %.2f x the record refresh (%.3f ms)\n", query, n,
                            n, ours, ours / yardstick, yardstick);
        }
    // The rows of the run's summary table: each query on the largest plate
    // beside the record refresh it pays first.
    for (const char* query : {"BM_VerticalStepFaces", "BM_HoleBottomContours", "BM_TopViewHoles",
                              "BM_TopViewHoleIdentities"})
        reporter.summarize(std::string(query).substr(3) + " on the 40 x 40 plate vs record refresh",
                           std::string(query) + "/40", "BM_RecordRefresh/40");
    return 0;
}
