// What the 3D view's passes cost on top of a frame: a plain frame of shaded
// boxes at 1280 x 1024, the same frame with ambient occlusion (G-buffer,
// scene colour target, occlusion, blur and composite) and the same frame
// with the selection halo over a quarter of the boxes. Drawn on whatever
// OpenGL the display offers (llvmpipe under Xvfb); its own main prints
// milliseconds per frame and each pass's own time, also relative to the
// plain frame.
#include "bench/support/RatioReporter.h"
#include "bench/support/RenderBenchMain.h"
#include "render/FrameBuffer.h"
#include "render/PostPassAO.h"
#include "render/SelectedOutlineHelper.h"
#include "render/core/Camera.h"
#include "render/core/GbufferMaterial.h"
#include "render/core/GlNameRelease.h"
#include "render/core/MeshOutlineMaterial.h"
#include "render/core/MeshPhongMaterial.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"

#include <benchmark/benchmark.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_4_1_Core>
#include <QSurfaceFormat>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr int kFrameWidth = 1280, kFrameHeight = 1024;

// A GL 4.1 core context with a 1280 x 1024 target and a field of 20 x 20
// boxes on a plate, seen from above at an angle.
struct PassFrame
{
    PassFrame() : camera(kFrameWidth, kFrameHeight)
    {
        QSurfaceFormat format;
        format.setVersion(4, 1);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        context.setFormat(format);
        if (!context.create())
            return;
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface))
            return;
        gl = context.versionFunctions<QOpenGLFunctions_4_1_Core>();
        if (!gl || !gl->initializeOpenGLFunctions())
            return;
        target = std::make_unique<QOpenGLFramebufferObject>(
            kFrameWidth, kFrameHeight, QOpenGLFramebufferObject::CombinedDepthStencil);
        gBuffer = std::make_unique<FrameBuffer>(
            kFrameWidth, kFrameHeight, true,
            std::vector<uint32_t>{FrameBuffer::kRedFloat, FrameBuffer::kRedGreenHalf});
        colour = std::make_unique<FrameBuffer>(kFrameWidth, kFrameHeight, true,
                                               std::vector<uint32_t>{FrameBuffer::kRgbaBytes});
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 20; ++j) {
                const glm::vec3 corner(i * 12.0f - 120.0f, j * 12.0f - 120.0f, 0.0f);
                const float h = 4.0f + static_cast<float>((i * 7 + j * 3) % 9);
                meshes.emplace_back(new Mesh(new CubeGeometry(corner, corner + glm::vec3(8, 8, h)),
                                             new MeshPhongMaterial(), MeshType::Model));
                if ((i + j) % 4 == 0)
                    selected.push_back(meshes.back().get());
            }
        }
        meshes.emplace_back(new Mesh(new CubeGeometry({-130, -130, -4}, {130, 130, 0}),
                                     new MeshPhongMaterial(), MeshType::Model));
        camera.perspective = true;
        camera.eye = {-180.0f, -260.0f, 320.0f};
        camera.target = {0.0f, 0.0f, 0.0f};
        camera.up = {0.0f, 0.0f, 1.0f};
        camera.nearPlane = 1.0f;
        camera.farPlane = 2000.0f;
        ready = target->isValid() && gBuffer->complete && colour->complete;
    }

    ~PassFrame()
    {
        if (!context.makeCurrent(&surface))
            return;
        meshes.clear();
        gBuffer.reset();
        colour.reset();
        target.reset();
        GlNameRelease::drainCurrent();
    }

    void drawScene()
    {
        gl->glEnable(GL_DEPTH_TEST);
        gl->glDepthFunc(GL_LEQUAL);
        for (const auto& mesh : meshes)
            mesh->draw(&camera, false, 0);
    }

    // Clear and draw the boxes into the view's target.
    void plainFrame()
    {
        target->bind();
        gl->glViewport(0, 0, kFrameWidth, kFrameHeight);
        gl->glClearColor(0.2f, 0.22f, 0.25f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawScene();
    }

    // The frame with ambient occlusion: the G-buffer, the scene into its
    // colour target (what the plain frame draws), then the occlusion pass.
    void aoFrame()
    {
        aoGeometry();
        aoSceneColour();
        aoComposite();
    }
    void aoGeometry()
    {
        target->bind();
        gBuffer->bind();
        gl->glViewport(0, 0, kFrameWidth, kFrameHeight);
        gl->glEnable(GL_DEPTH_TEST);
        gBufferMaterial.apply(&camera);
        for (const auto& mesh : meshes)
            mesh->drawAO(&camera, &gBufferMaterial, 0);
        gBuffer->release();
    }
    void aoSceneColour()
    {
        colour->bind();
        gl->glClearColor(0.2f, 0.22f, 0.25f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        drawScene();
        colour->release();
    }
    void aoComposite()
    {
        ao.textures["rt_map"].name = colour->attachments[0].first;
        ao.textures["gDepth"].name = gBuffer->attachments[0].first;
        ao.textures["gNormal"].name = gBuffer->attachments[1].first;
        ao.draw(&camera, kFrameWidth, kFrameHeight);
    }

    void haloFrame()
    {
        plainFrame();
        haloPass();
    }
    void haloPass() { halo.draw(&camera, &outline, selected); }

    QOpenGLContext context;
    QOffscreenSurface surface;
    QOpenGLFunctions_4_1_Core* gl = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    std::unique_ptr<FrameBuffer> gBuffer, colour;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<Mesh*> selected;
    Camera camera;
    GbufferMaterial gBufferMaterial;
    MeshOutlineMaterial outline;
    PostPassAO ao;
    Utility::SelectedOutlineHelper halo;
    bool ready = false;
};

PassFrame* frame = nullptr;

template <void (PassFrame::*Draw)()> void drawFrames(benchmark::State& state)
{
    if (!frame || !frame->ready) {
        state.SkipWithError("no OpenGL 4.1 core context");
        return;
    }
    (frame->*Draw)(); // first draw makes programs and targets
    frame->gl->glFinish();
    for (auto _ : state) {
        (frame->*Draw)();
        frame->gl->glFinish();
    }
}

// A pass's own time, each step finished before the clock reads: the parts
// of its frame that are no pass of its own are drawn off the clock. A
// pass's cost is timed so, never taken as the difference of two frames'
// times, which noise can push below zero.
using Step = void (PassFrame::*)();
struct TimedStep
{
    Step step;
    bool timed;
};

void timePassAlone(benchmark::State& state, std::initializer_list<TimedStep> steps)
{
    if (!frame || !frame->ready) {
        state.SkipWithError("no OpenGL 4.1 core context");
        return;
    }
    for (const TimedStep& part : steps) // the first draw makes programs and targets
        (frame->*part.step)();
    frame->gl->glFinish();
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::duration spent{};
        for (const TimedStep& part : steps) {
            const Clock::time_point start = Clock::now();
            (frame->*part.step)();
            frame->gl->glFinish();
            if (part.timed)
                spent += Clock::now() - start;
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
}

void BM_PlainFrame(benchmark::State& state)
{
    drawFrames<&PassFrame::plainFrame>(state);
}
void BM_AmbientOcclusionFrame(benchmark::State& state)
{
    drawFrames<&PassFrame::aoFrame>(state);
}
void BM_HaloFrame(benchmark::State& state)
{
    drawFrames<&PassFrame::haloFrame>(state);
}
void BM_AmbientOcclusionPass(benchmark::State& state)
{
    timePassAlone(state, {{&PassFrame::aoGeometry, true},
                          {&PassFrame::aoSceneColour, false},
                          {&PassFrame::aoComposite, true}});
}
void BM_HaloPass(benchmark::State& state)
{
    timePassAlone(state, {{&PassFrame::plainFrame, false}, {&PassFrame::haloPass, true}});
}

} // namespace

BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AmbientOcclusionFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HaloFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AmbientOcclusionPass)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HaloPass)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    return renderBenchMain(argc, argv, [] {
        PassFrame passFrame;
        RatioReporter reporter;
        runRowsOn(frame, passFrame, reporter);
        const double plain = reporter.timeOf("BM_PlainFrame");
        const double ao = reporter.timeOf("BM_AmbientOcclusionFrame");
        const double halo = reporter.timeOf("BM_HaloFrame");
        const double aoPass = reporter.timeOf("BM_AmbientOcclusionPass");
        const double haloPass = reporter.timeOf("BM_HaloPass");
        if (plain > 0.0) {
            std::printf("plain frame %.3f ms\n", plain);
            if (ao > 0.0 && aoPass > 0.0)
                std::printf("with ambient occlusion %.3f ms: the pass alone %.3f ms, %.2f x the "
                            "plain frame\n",
                            ao, aoPass, aoPass / plain);
            if (halo > 0.0 && haloPass > 0.0)
                std::printf("with selection halo %.3f ms: the pass alone %.3f ms, %.2f x the "
                            "plain frame\n",
                            halo, haloPass, haloPass / plain);
        }
        // The rows of the run's summary table: each pass's frame beside the
        // plain frame.
        reporter.summarize("frame with ambient occlusion vs plain frame",
                           "BM_AmbientOcclusionFrame", "BM_PlainFrame");
        reporter.summarize("frame with selection halo vs plain frame", "BM_HaloFrame",
                           "BM_PlainFrame");
        return 0;
    });
}
