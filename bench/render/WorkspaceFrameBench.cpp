// Whole workspace frames at 1280 x 1024: the owner's draw (hover pick, main
// pass, halo, overlays, view cube) over 1 000 boxes and one surface of
// 2 000 000 triangles, with ambient occlusion off and on, of a view that
// stands and of one that turns a little each frame. Drawn on whatever
// OpenGL the display offers (llvmpipe under Xvfb); its own main prints
// milliseconds per frame of both, the ratio of the occlusion frame to the
// plain one and the share of pixels the occlusion changed.
#include "tests/support/WorkspaceHost.h"

#include "bench/support/RatioReporter.h"
#include "bench/support/RenderBenchMain.h"

#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/MeshPhongMaterial.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kViewWidth = 1280, kViewHeight = 1024;
// 1000 x 1000 cells of two triangles each.
constexpr int kSurfaceCells = 1000;

// A wavy surface of 2 * cells^2 triangles over a 300 x 300 square.
Mesh* waveSurface(int cells)
{
    auto* geometry = new Geometry();
    const int n = cells + 1;
    const float step = 300.0f / static_cast<float>(cells);
    geometry->position.data.reserve(static_cast<std::size_t>(n) * n);
    geometry->normal.data.reserve(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) * step - 150.0f;
            const float y = static_cast<float>(j) * step - 150.0f;
            const float z = 3.0f * std::sin(x * 0.1f) * std::cos(y * 0.1f);
            geometry->position.data.emplace_back(x, y, z - 20.0f);
            const glm::vec3 slope(-0.3f * std::cos(x * 0.1f) * std::cos(y * 0.1f),
                                  0.3f * std::sin(x * 0.1f) * std::sin(y * 0.1f), 1.0f);
            geometry->normal.data.push_back(glm::normalize(slope));
        }
    auto& index = geometry->indices.data;
    index.reserve(static_cast<std::size_t>(cells) * cells * 6);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const uint32_t a = static_cast<uint32_t>(j * n + i);
            const uint32_t b = a + 1, c = a + static_cast<uint32_t>(n), d = c + 1;
            index.insert(index.end(), {a, b, d, a, d, c});
        }
    // Filled by hand, the normals are not bound unless enabled: without them
    // the surface shades flat and the G-buffer pass leaves it out, which made
    // the occlusion frame measure no slower than the plain one.
    geometry->normal.enabled = true;
    geometry->updateBoundingBox();
    auto* mesh = new Mesh(geometry, new MeshPhongMaterial(), MeshType::Model);
    mesh->name = "surface";
    return mesh;
}

// The workspace in a host playing the view, with its work frame, the boxes
// and the surface, seen from above at an angle.
struct BusyWorkspace
{
    BusyWorkspace() : host(kViewWidth, kViewHeight)
    {
        if (!host.valid())
            return;
        Application& app = *host.app;
        Scene& scene = *app.scene;
        scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "frame");
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 25; ++j) {
                const glm::vec3 corner(static_cast<float>(i) * 7.0f - 140.0f,
                                       static_cast<float>(j) * 11.0f - 137.0f, 0.0f);
                const float h = 2.0f + static_cast<float>((i * 7 + j * 3) % 9);
                auto* box = new Mesh(new CubeGeometry(corner, corner + glm::vec3(5.0f, 8.0f, h)),
                                     new MeshPhongMaterial(), MeshType::Model);
                box->name = "box";
                scene.addToCoordinate(box);
                box->updateBoundingBox();
            }
        Mesh* surface = waveSurface(kSurfaceCells);
        scene.addToCoordinate(surface);
        surface->updateBoundingBox();
        Camera& camera = *app.camera;
        camera.perspective = true;
        camera.eye = {-180.0f, -260.0f, 320.0f};
        camera.target = {0.0f, 0.0f, 0.0f};
        camera.up = {0.0f, 0.0f, 1.0f};
        app.inputMouse(kViewWidth / 2, kViewHeight / 2, -1, -1);
        ready = true;
    }

    WorkspaceHost host;
    bool ready = false;
};

BusyWorkspace* workspace = nullptr;

// One settled frame (the first uploads and builds programs) read back.
QImage settledFrame(WorkspaceHost& host, bool occlusion)
{
    host.app->aoEnabled = occlusion;
    host.frame();
    host.frame(1.0f / 60.0f);
    return host.fbo->toImage();
}

// The share of the view's pixels the occlusion frame draws otherwise than
// the plain one: none would mean the pass was timed without drawing.
double occludedShare(WorkspaceHost& host)
{
    const QImage plain = settledFrame(host, false);
    const QImage occluded = settledFrame(host, true);
    if (plain.size() != occluded.size() || plain.isNull())
        return 0.0;
    long changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            changed += plain.pixel(x, y) != occluded.pixel(x, y) ? 1 : 0;
    return static_cast<double>(changed) / (static_cast<double>(plain.width()) * plain.height());
}

// Frames of a view that stands (a settled view keeps what its passes drew
// while their inputs stay), or of one that turns a little each frame, so
// each frame draws every pass anew.
void drawFrames(benchmark::State& state, bool occlusion, bool turning = false)
{
    if (!workspace || !workspace->ready) {
        state.SkipWithError("no OpenGL 4.1 core context");
        return;
    }
    workspace->host.app->aoEnabled = occlusion;
    workspace->host.frame(); // the first frame uploads and builds programs
    Camera& camera = *workspace->host.app->camera;
    const glm::vec3 eye = camera.eye;
    float step = 0.25f;
    for (auto _ : state) {
        if (turning) {
            camera.eye.x += step;
            step = -step;
        }
        workspace->host.frame(1.0f / 60.0f);
    }
    camera.eye = eye;
}

void BM_WorkspaceFrame(benchmark::State& state)
{
    drawFrames(state, false);
}
void BM_WorkspaceFrameWithOcclusion(benchmark::State& state)
{
    drawFrames(state, true);
}
void BM_TurningWorkspaceFrame(benchmark::State& state)
{
    drawFrames(state, false, true);
}
void BM_TurningWorkspaceFrameWithOcclusion(benchmark::State& state)
{
    drawFrames(state, true, true);
}

} // namespace

// Frames take seconds on a software rasteriser: a few repetitions, and the
// ratio taken from their means.
BENCHMARK(BM_WorkspaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_WorkspaceFrameWithOcclusion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3);
BENCHMARK(BM_TurningWorkspaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_TurningWorkspaceFrameWithOcclusion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3);

int main(int argc, char** argv)
{
    return renderBenchMain(argc, argv, [] {
        int status = 0;
        BusyWorkspace busy;
        RatioReporter reporter;
        runRowsOn(workspace, busy, reporter);
        const double share = busy.ready ? occludedShare(busy.host) : 0.0;
        const double plain = reporter.timeOf("BM_WorkspaceFrame");
        const double ao = reporter.timeOf("BM_WorkspaceFrameWithOcclusion");
        if (plain > 0.0 && ao > 0.0)
            std::printf("1000 boxes and a 2M-triangle surface at %d x %d: %.3f ms per frame, "
                        "%.3f ms with ambient occlusion, ratio %.2f\n",
                        kViewWidth, kViewHeight, plain, ao, ao / plain);
        const double turning = reporter.timeOf("BM_TurningWorkspaceFrame");
        const double turningAo = reporter.timeOf("BM_TurningWorkspaceFrameWithOcclusion");
        if (turning > 0.0 && turningAo > 0.0)
            std::printf("the same view turning a little each frame: %.3f ms per frame, %.3f ms "
                        "with ambient occlusion, ratio %.2f\n",
                        turning, turningAo, turningAo / turning);
        // The rows of the run's summary table.
        reporter.summarize("workspace frame with ambient occlusion vs without",
                           "BM_WorkspaceFrameWithOcclusion", "BM_WorkspaceFrame");
        reporter.summarize("turning view's frame with ambient occlusion vs without",
                           "BM_TurningWorkspaceFrameWithOcclusion", "BM_TurningWorkspaceFrame");
        if (busy.ready)
            std::printf("ambient occlusion changed %.1f %% of the view's pixels\n", share * 100.0);
        else
            status = busy.ready ? 0 : 1;
        return status;
    });
}
