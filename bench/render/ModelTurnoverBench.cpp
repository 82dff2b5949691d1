// What ten projects in a row leave in memory: each makes a model of 360 000
// triangles (the size of a large STL part, one vertex a corner as the file
// reader gives them), the view draws it, and the project's close drops it
// with no context current. The program reads its files while the window's
// compositing context is current, which shares objects with the view but
// draws no scene frame; here a second context of the view's share group
// stands in for it. Beside it, the peer makes its models in the view's own
// context, whose frames give back what it was left. Drawn on whatever OpenGL
// the display offers (llvmpipe under Xvfb); its own main prints the resident
// memory after the ten and what each row kept: the allocator's own count of
// the bytes it has handed out, after the row against before it. The
// compositing row keeps its last model until the next upload there (the
// next project's), some 19 MB of the driver's; each project it kept would
// add as much again, and the view's row keeps nothing.
#include "bench/support/BenchConsole.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RenderBenchMain.h"
#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/GlNameRelease.h"
#include "render/core/Material.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include <glm/geometric.hpp>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProjects = 10;
constexpr int kRings = 300, kSectors = 600; // 2 x 300 x 600 = 360 000 triangles

// A context on an offscreen surface, optionally sharing with another.
struct OffscreenContext
{
    explicit OffscreenContext(QOpenGLContext* share = nullptr)
    {
        QSurfaceFormat format;
        format.setVersion(4, 1);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        context.setFormat(format);
        context.setShareContext(share);
        ready = context.create();
        surface.setFormat(context.format());
        surface.create();
        ready = ready && context.makeCurrent(&surface);
    }
    bool makeCurrent() { return context.makeCurrent(&surface); }

    QOpenGLContext context;
    QOffscreenSurface surface;
    bool ready = false;
};

// A sphere of radius 20 with three vertices of its own a triangle.
Geometry* sphereGeometry()
{
    std::vector<glm::vec3> positions, normals;
    positions.reserve(std::size_t(6) * kRings * kSectors);
    normals.reserve(positions.capacity());
    const auto at = [](int ring, int sector) {
        const float theta = float(M_PI) * float(ring) / float(kRings);
        const float phi = 2.0f * float(M_PI) * float(sector) / float(kSectors);
        return glm::vec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                         std::cos(theta));
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSectors; ++s)
            for (const glm::vec3& corner : {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s),
                                            at(r + 1, s + 1), at(r, s + 1)}) {
                positions.push_back(20.0f * corner);
                normals.push_back(corner);
            }
    std::vector<uint32_t> order(positions.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = uint32_t(i);
    auto* geometry = new Geometry();
    geometry->position.setData(positions);
    geometry->normal.setData(normals);
    geometry->indices.setData(order);
    geometry->generate(false, false);
    return geometry;
}

// The view's context with a small target, and the context that stands in
// for the window's compositing one.
struct Window
{
    Window() : view(), compositing(&view.context), camera(256, 256)
    {
        ready = view.ready && compositing.ready && view.makeCurrent();
        if (!ready)
            return;
        target = std::make_unique<QOpenGLFramebufferObject>(
            256, 256, QOpenGLFramebufferObject::CombinedDepthStencil);
        ready = target->isValid();
        camera.eye = {0.0f, 0.0f, 100.0f};
    }
    ~Window()
    {
        if (view.makeCurrent()) {
            target.reset();
            GlNameRelease::drainCurrent();
        }
    }

    // A frame of the view: what was given back since its last frame goes,
    // then `model` is drawn.
    void frame(Mesh* model)
    {
        view.makeCurrent();
        target->bind();
        Scene empty;
        empty.draw(&camera);
        if (model)
            model->draw(&camera, false, 0);
        view.context.functions()->glFinish();
    }

    // Ten projects, each model made with `maker` current, drawn, and
    // dropped with no context current; then one more frame of the view.
    void tenProjects(OffscreenContext& maker)
    {
        for (int project = 0; project < kProjects; ++project) {
            maker.makeCurrent();
            std::unique_ptr<Mesh> model(
                new Mesh(sphereGeometry(), new Material(), MeshType::Model));
            frame(model.get());
            view.context.doneCurrent();
            model.reset();
        }
        frame(nullptr);
    }

    OffscreenContext view;
    OffscreenContext compositing;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    Camera camera;
    bool ready = false;
};

Window* window = nullptr;

// The resident size once the allocator has handed back what it keeps free,
// so that what is still held shows and what was freed does not.
double trimmedResident()
{
    malloc_trim(0);
    return benchsupport::statusMegabytes("VmRSS:");
}

// What the allocator has handed out and not had back, in its own count:
// the program's blocks and the driver's (llvmpipe keeps each buffer's
// contents in the process's heap). Unlike the resident size it moves with
// no page the kernel lends or takes back, so what a row keeps is this
// count's change over the row, to the byte.
double heldMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
std::map<std::string, double> residentAfter, keptBy;

void tenProjectsMadeIn(benchmark::State& state, bool inTheView, const std::string& row)
{
    if (!window || !window->ready) {
        state.SkipWithError("no OpenGL 4.1 core context");
        return;
    }
    OffscreenContext& maker = inTheView ? window->view : window->compositing;
    const double before = heldMegabytes();
    for (auto _ : state)
        window->tenProjects(maker);
    keptBy[row] = heldMegabytes() - before;
    residentAfter[row] = trimmedResident();
    state.counters["resident_MB"] = residentAfter[row];
}

void BM_TenProjectsReadInTheCompositingContext(benchmark::State& state)
{
    tenProjectsMadeIn(state, false, "compositing");
}
void BM_TenProjectsMadeInTheView(benchmark::State& state)
{
    tenProjectsMadeIn(state, true, "view");
}

} // namespace

BENCHMARK(BM_TenProjectsMadeInTheView)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TenProjectsReadInTheCompositingContext)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return renderBenchMain(argc, argv, [] {
        Window shown;
        // The programs, the driver's pools and the allocator's arenas are made
        // once, before either row.
        if (shown.ready)
            shown.tenProjects(shown.view);
        BenchConsoleReporter reporter;
        runRowsOn(window, shown, reporter);
        for (const char* row : {"view", "compositing"}) {
            if (!residentAfter.count(row))
                continue;
            std::printf("models made in the %-12s resident after %d projects: %7.1f MB, ", row,
                        kProjects, residentAfter[row]);
            // A row that frees more than it makes has kept nothing: what it
            // gave back is said as such, never as a negative keep.
            if (keptBy[row] >= 0.0)
                std::printf("kept %6.1f MB\n", keptBy[row]);
            else
                std::printf("kept nothing, gave back %.1f MB\n", -keptBy[row]);
        }
        return 0;
    });
}
