// A 3D thread job over 20 picked bores (4 x 5 at a 20 mm pitch, radius 5,
// 10 deep, each wall 1 440 vertices) above a 320 000-triangle fixture
// surface: the whole generation (the ray hierarchy over every model, the
// sides by ray, measuring, ordering, passes and preview), beside the same
// 20 rays cast through our hierarchy alone and through Embree 3 over the
// same triangles, each built afresh per run as the generation builds its
// own. SpecialPathsBench.cpp's main prints the times and the ratios.
#include "geometry/MathConstants.h"
#include "toolpath/special/Thread3DGenerator.h"

#include "geometry/Bvh.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kHoleColumns = 5;
constexpr int kHoleRows = 4;
// At this pitch, walls of radius 5 stand 10 apart, so no two bores touch. fixtureSurface() takes
// its width from the pitch and the column count, so it grows with them.
constexpr double kHolePitch = 20.0;
constexpr double kHoleRadius = 5.0;
constexpr int kTableCells = 400; // 400 x 400 x 2 triangles

// Bores are numbered row by row from zero: k = 7 gives column 2, row 1, so (50, 30). The division
// must stay an integer one to give the row.
glm::dvec2 holeCentre(int k)
{
    return {10.0 + kHolePitch * (k % kHoleColumns), 10.0 + kHolePitch * (k / kHoleColumns)};
}

// A bore wall from z -10 to 0: 20 rings of 72 vertices, quads between.
Mesh* boreWall(glm::dvec2 c)
{
    constexpr int segments = 72, rings = 20;
    auto* geometry = new Geometry();
    for (int ring = 0; ring < rings; ++ring)
        for (int k = 0; k < segments; ++k) {
            const double a = 2.0 * Math::kPi * k / segments;
            geometry->position.data.emplace_back(c.x + kHoleRadius * std::cos(a),
                                                 c.y + kHoleRadius * std::sin(a),
                                                 -10.0 + 10.0 * ring / (rings - 1));
        }
    // The 19 bands of 72 quads make 2 736 triangles a bore. No cap is built at either end, so a
    // ray down the axis passes through without meeting the wall.
    for (int ring = 0; ring + 1 < rings; ++ring)
        for (int k = 0; k < segments; ++k) {
            const uint32_t a = uint32_t(ring * segments + k);
            // The modulo closes the ring: segment 71 joins back to vertex 0 of its own ring, not
            // to the first vertex of the next.
            const uint32_t b = uint32_t(ring * segments + (k + 1) % segments);
            for (uint32_t i : {a, b, b + segments, a, b + segments, a + segments})
                geometry->indices.data.push_back(i);
        }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::StepModel;
    return mesh;
}

// A gently waved surface 20 below the plate under all the bores.
Mesh* fixtureSurface()
{
    auto* geometry = new Geometry();
    const double size = kHolePitch * kHoleColumns, step = size / kTableCells;
    for (int j = 0; j <= kTableCells; ++j)
        for (int i = 0; i <= kTableCells; ++i)
            geometry->position.data.emplace_back(
                i * step, j * step, -20.0 + 0.2 * std::sin(i * 0.1) * std::cos(j * 0.1));
    // A row has one more vertex than cells, 401, so a + row is the vertex one step further in y.
    // The corner order below runs counterclockwise seen from above, which turns the faces up
    // towards the rays.
    const uint32_t row = kTableCells + 1;
    for (uint32_t j = 0; j < uint32_t(kTableCells); ++j)
        for (uint32_t i = 0; i < uint32_t(kTableCells); ++i) {
            const uint32_t a = j * row + i;
            for (uint32_t v : {a, a + 1, a + row + 1, a, a + row + 1, a + row})
                geometry->indices.data.push_back(v);
        }
    return new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
}

// The scene shared by the three benchmarks. models holds the fixture and then the walls; walls
// holds the same wall pointers again, as the selection to thread. Both lists are plain pointers
// that this struct does not delete itself.
struct WallsJob
{
    WallsJob()
    {
        // Activated ahead of the addToCoordinate calls, which name no coordinate system
        // themselves.
        scene.activateCoordinate(scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                     glm::vec3(0.0f, 0.0f, 1.0f), "Work"));
        models.push_back(scene.addToCoordinate(fixtureSurface()));
        for (int k = 0; k < kHoleColumns * kHoleRows; ++k) {
            walls.push_back(scene.addToCoordinate(boreWall(holeCentre(k))));
            models.push_back(walls.back());
        }
    }
    // Every model's triangles, three corners each.
    std::vector<glm::vec3> corners() const
    {
        std::vector<glm::vec3> out;
        for (Mesh* m : models) {
            const std::vector<glm::vec3> list = m->geometry->getTriangleList();
            out.insert(out.end(), list.begin(), list.end());
        }
        return out;
    }
    // The generation's rays: straight down the middle of every wall.
    static std::vector<glm::ray> rays()
    {
        std::vector<glm::ray> out;
        for (int k = 0; k < kHoleColumns * kHoleRows; ++k) {
            const glm::dvec2 c = holeCentre(k);
            // The start lies far above every model. Floats near 100 000 are about 0.008 apart, so
            // hit distances are no finer than that; the benchmarks use only the hit counts.
            out.push_back({glm::vec3(c.x, c.y, 100000.0f), glm::vec3(0.0f, 0.0f, -1.0f)});
        }
        return out;
    }

    Scene scene;
    std::vector<Mesh*> walls;
    std::vector<Mesh*> models;
};

// Built on the first call and kept until the program ends. Each benchmark calls it before its
// timed loop, so building the meshes is not measured.
WallsJob& job()
{
    static WallsJob instance;
    return instance;
}

void BM_Thread3DTwentyBores(benchmark::State& state)
{
    WallsJob& w = job();
    Thread3DGenerator generator(&w.scene);
    Thread3DPara para;
    para.toolRadius = 2.0f;
    para.threadSpecification = 12.0;
    // Matches the bores: twice kHoleRadius. Change the two together.
    para.drillDiameter = 10.0;
    para.pitch = 1.0;
    generator.setSelectedMeshes(w.walls);
    int code = 0;
    for (auto _ : state) {
        code = generator.CreateThreadMesh(para);
        state.PauseTiming();
        // Previews are taken out untimed, so the shared scene does not grow from run to run. Each
        // mesh leaves the scene before it is deleted, and the id map is emptied afterwards so the
        // next cleanup does not look for ids already gone.
        for (const auto& entry : generator.getGcodeMeshesUuidMap())
            for (const std::string& id : entry.second)
                if (Mesh* mesh = w.scene.getMeshById(id)) {
                    w.scene.remove(mesh);
                    delete mesh;
                }
        generator.setGcodeMeshesUuidMap({});
        state.ResumeTiming();
    }
    if (code != 0)
        state.SkipWithError("the thread job failed");
}

void BM_Thread3DRaysOurs(benchmark::State& state)
{
    WallsJob& w = job();
    const std::vector<glm::ray> rays = WallsJob::rays();
    size_t hits = 0;
    for (auto _ : state) {
        const std::shared_ptr<BVHImp::BVH> bvh = BVHImp::BVH::createFrom(&w.scene, w.models);
        // Reset per run, so the counter reports one pass over the rays, comparable with the Embree
        // row's.
        hits = 0;
        for (const glm::ray& r : rays) {
            float t = 0.0f;
            hits += bvh->IntersectCPU(r, &t);
        }
    }
    state.counters["hits"] = double(hits);
}

void BM_Thread3DRaysEmbree(benchmark::State& state)
{
    WallsJob& w = job();
    const std::vector<glm::vec3> corners = w.corners();
    const std::vector<glm::ray> rays = WallsJob::rays();
    // One thread keeps Embree from spreading its build over several cores.
    RTCDevice device = rtcNewDevice("threads=1");
    size_t hits = 0;
    for (auto _ : state) {
        RTCScene scene = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vertices = static_cast<float*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                    3 * sizeof(float), corners.size()));
        auto* indices = static_cast<unsigned*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                    3 * sizeof(unsigned), corners.size() / 3));
        // Corners are already unshared, so the index buffer just counts up: triangle n uses 3n, 3n
        // + 1 and 3n + 2. This copying is inside the timed loop.
        for (size_t i = 0; i < corners.size(); ++i) {
            vertices[3 * i] = corners[i].x;
            vertices[3 * i + 1] = corners[i].y;
            vertices[3 * i + 2] = corners[i].z;
            indices[i] = unsigned(i);
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        // Attaching gave the scene its own reference, so this drops only the local one; the
        // geometry goes with rtcReleaseScene.
        rtcReleaseGeometry(geometry);
        // The hierarchy is built here, so the commit must follow the attach and precede the first
        // ray.
        rtcCommitScene(scene);
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        hits = 0;
        for (const glm::ray& r : rays) {
            RTCRayHit rh{};
            rh.ray.org_x = r.origin.x;
            rh.ray.org_y = r.origin.y;
            rh.ray.org_z = r.origin.z;
            rh.ray.dir_x = r.direction.x;
            rh.ray.dir_y = r.direction.y;
            rh.ray.dir_z = r.direction.z;
            rh.ray.tnear = 0.0001f;
            rh.ray.tfar = std::numeric_limits<float>::infinity();
            rh.ray.mask = ~0u;
            // Embree writes geomID only on a hit, so it must start invalid for the test after the
            // cast to tell a miss.
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &rh);
            hits += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        }
        rtcReleaseScene(scene);
    }
    rtcReleaseDevice(device);
    state.counters["hits"] = double(hits);
}

} // namespace

// The function names are the keys that the main in SpecialPathsBench.cpp passes to timeOf and
// summarize, so a rename must be made there too. That main prints the times as milliseconds, the
// unit set here.
BENCHMARK(BM_Thread3DTwentyBores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thread3DRaysOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thread3DRaysEmbree)->Unit(benchmark::kMillisecond);
