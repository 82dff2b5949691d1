// The first frame of a view holding a read copper layer, beside the frames
// that follow it: the import benchmark's layer of about 20 MB (50 000
// tracks, each a polyline of twenty straight segments 0.2 mm wide, and
// 10 000 pads on a 400 mm board), read and meshed as the import does, in
// the tests' host that plays the view (under Xvfb where no display is
// set). The view draws its empty workspace before the import, as the
// program does; the first frame after it builds what the layer's outlines
// need to be drawn (their program and buffers); its own main prints both
// frame times beside
// the import's time and peak memory, the memory the first frame added to
// the process and the number of outlines. A settled frame is one of a view
// that has stood for a frame (what it keeps of the layer recorded); a
// panning frame is one of a view that moved since the last. gerbv (which scripts/bench
// installs) is the peer: its picture of the same file at the view's size
// and scale, antialiased as our strokes are, from reading the file to the
// written PNG, for it keeps nothing drawn between pictures.
#include "tests/support/WorkspaceHost.h"

#include "bench/support/GerbvRun.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RandomCopperLayer.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RenderBenchMain.h"

#include "import/gerber/MyGerberParser.h"
#include "render/core/Camera.h"
#include "render/core/DrawnEdits.h"
#include "render/core/LineBatch.h"
#include "scene/BatchedChildren.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kViewWidth = 1280, kViewHeight = 1024;
constexpr int kTracks = 50000;
constexpr int kSegmentsPerTrack = 20;
constexpr int kPads = 10000;
const glm::vec3 kCopperColour(0.85f, 0.45f, 0.15f);
// The view sees 2 * 520 * tan(22.5 degrees) = 430.8 mm over its 1024 rows
// (the camera's 45 degree field, set below): the peer draws at the same
// dots per inch.
constexpr double kViewDotsPerInch = 1024.0 / 430.79 * 25.4;

// A 400 x 400 mm board.
std::string writeLayer(const QTemporaryDir& dir)
{
    return bench::writeCopperLayer(
        dir, bench::randomCopperLayerText({4000000, kTracks, kSegmentsPerTrack, kPads}));
}

// The import's wall time and the process's high-water mark over it.
double importMilliseconds = -1.0;
double importPeakMegabytes = -1.0;
// The process's resident memory as the import began (the view's host and
// its context included, and its first frame drawn).
double importBeforeMegabytes = -1.0;

// A fresh view with the layer in it, seen from above.
struct LayerView
{
    explicit LayerView(const std::string& path) : host(kViewWidth, kViewHeight)
    {
        if (!host.valid() || path.empty())
            return;
        // The program shows its workspace before anything is imported: the
        // view's own targets and programs are made by then, and the first
        // frame with the layer adds what the layer needs.
        host.frame();
        // The import makes the meshes where no context is current: their
        // programs and buffers wait for the first frame.
        host.context.doneCurrent();
        benchsupport::resetPeakMemory();
        const double before = benchsupport::statusMegabytes("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        std::vector<Mesh*> groups;
        {
            MyGerberParser reader;
            if (!reader.load(path))
                return;
            groups = reader.toMeshes();
        }
        // The first import's: later ones start where frames before them
        // left the heap.
        if (importMilliseconds < 0.0) {
            importMilliseconds = double(clock.nsecsElapsed()) / 1e6;
            importPeakMegabytes = benchsupport::statusMegabytes("VmHWM:");
            importBeforeMegabytes = before;
        }
        Scene& scene = *host.app->scene;
        // The layer goes under a work frame, as an imported layer does.
        scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "frame");
        bool placed = true;
        for (Mesh* group : groups) {
            outlines += group->children.size();
            if (scene.addToCoordinate(group) != group) {
                delete group;
                placed = false;
                continue;
            }
            group->updateBoundingBox();
            // Coloured as an imported layer is: the outlines' white would
            // not show on the view's background.
            group->traverse([](Mesh* node) { node->setColor(kCopperColour, true); });
            layerGroups.push_back(group);
        }
        Camera& camera = *host.app->camera;
        camera.perspective = true;
        // The whole board in view: 45 degrees see 430 mm at this height.
        camera.eye = {200.0f, 200.0f, 520.0f};
        camera.target = {200.0f, 200.0f, 0.0f};
        camera.up = {0.0f, 1.0f, 0.0f};
        ready = placed && !groups.empty();
    }

    // The segments the layer's batches hold, and those the last frame drew
    // of them (out of view or simplified).
    std::size_t batchedSegments(bool drawn = false) const
    {
        std::size_t count = 0;
        for (const Mesh* group : layerGroups)
            if (group->lineBatch())
                count += drawn ? group->lineBatch()->drawnSegmentCount()
                               : group->lineBatch()->segmentCount();
        return count;
    }

    WorkspaceHost host;
    std::vector<Mesh*> layerGroups;
    std::size_t outlines = 0;
    bool ready = false;
};

std::string layerPath;
std::size_t layerOutlines = 0;
std::size_t layerSegments = 0;
std::size_t drawnSegments = 0;
double walkMilliseconds = -1.0;
double batchDrawMilliseconds = -1.0;
double passesMilliseconds = -1.0;
// Whether the settled frames with the layer selected counted a drawn edit,
// and the growth of the resident memory over their view's first frame.
bool selectedFramesEdited = false;
double selectedFirstFrameMegabytes = 0.0;
// The growth of the process's resident memory over the first frame, and
// the process's high-water mark after it (the import's included).
double firstFrameMegabytes = 0.0;
double firstFramePeakMegabytes = -1.0;

// Each repetition draws the first frame of a view of its own: nothing the
// frame builds is left from the one before.
void BM_GerberLayerFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        LayerView view(layerPath);
        if (!view.ready) {
            state.SkipWithError("no OpenGL 4.1 core context or no layer");
            return;
        }
        layerOutlines = view.outlines;
        const double before = benchsupport::statusMegabytes("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        view.host.frame();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        firstFrameMegabytes = benchsupport::statusMegabytes("VmRSS:") - before;
        if (firstFramePeakMegabytes < 0.0)
            firstFramePeakMegabytes = benchsupport::statusMegabytes("VmHWM:");
        layerSegments = view.batchedSegments();
    }
}

void BM_GerberLayerSettledFrame(benchmark::State& state)
{
    LayerView view(layerPath);
    if (!view.ready) {
        state.SkipWithError("no OpenGL 4.1 core context or no layer");
        return;
    }
    // The view settles: its first frame builds what the layer needs, the
    // second (the first of an unmoved view) records the layer's depth and
    // colour, which the frames after it keep while nothing changes.
    view.host.frame();
    view.host.frame(1.0f / 60.0f);
    for (auto _ : state)
        view.host.frame(1.0f / 60.0f);
    drawnSegments = view.batchedSegments(true);
    // The processor's share of a frame: the layer's nodes visited as a frame
    // visits them, with no context current, so nothing is drawn.
    view.host.context.doneCurrent();
    constexpr int kWalks = 3;
    QElapsedTimer clock;
    clock.start();
    for (int walk = 0; walk < kWalks; ++walk)
        for (Mesh* group : view.layerGroups)
            group->draw(&*view.host.app->camera, false, 1);
    walkMilliseconds = double(clock.nsecsElapsed()) / 1e6 / kWalks;
    // The scene's occlusion and colour passes of a frame, each visiting
    // the layer as the frame does (the images sought on the way included),
    // likewise without drawing; the hover pick's pass needs a context.
    Scene& scene = *view.host.app->scene;
    Camera* camera = &*view.host.app->camera;
    clock.restart();
    for (int walk = 0; walk < kWalks; ++walk) {
        scene.drawWith(camera, scene.gbufferMaterial);
        scene.draw(camera);
    }
    passesMilliseconds = double(clock.nsecsElapsed()) / 1e6 / kWalks;
    view.host.context.makeCurrent(&view.host.surface);
    // The drawing's share: the layer's batches drawn alone in the frame's
    // target and view, as the frame draws them (the median of a few).
    view.host.frame(1.0f / 60.0f);
    std::vector<double> draws;
    for (int draw = 0; draw < 5; ++draw) {
        clock.restart();
        for (Mesh* group : view.layerGroups)
            if (group->lineBatch() && group->batchedChildren() && group->batchedChildren()->look())
                group->lineBatch()->draw(*group->batchedChildren()->look(), camera,
                                         group->worldMatrix);
        view.host.gl->glFinish();
        draws.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::nth_element(draws.begin(), draws.begin() + 2, draws.end());
    batchDrawMilliseconds = draws[2];
}

// The same settled view with the layer selected, as an import leaves it:
// the selection's highlight and halo are drawn each frame, and nothing
// else changes, so the frames keep what they made of the layer as well.
void BM_GerberLayerSelectedFrame(benchmark::State& state)
{
    LayerView view(layerPath);
    if (!view.ready) {
        state.SkipWithError("no OpenGL 4.1 core context or no layer");
        return;
    }
    view.host.app->scene->selectMeshes(view.layerGroups, true);
    const double before = benchsupport::statusMegabytes("VmRSS:");
    view.host.frame();
    selectedFirstFrameMegabytes = benchsupport::statusMegabytes("VmRSS:") - before;
    view.host.frame(1.0f / 60.0f);
    const std::uint64_t edits = drawn_edits::now();
    for (auto _ : state)
        view.host.frame(1.0f / 60.0f);
    selectedFramesEdited = drawn_edits::now() != edits;
}

// A view that moves on each frame (panning a millimetre a frame): nothing
// a settled view keeps applies, each frame draws the whole layer.
void BM_GerberLayerPanningFrame(benchmark::State& state)
{
    LayerView view(layerPath);
    if (!view.ready) {
        state.SkipWithError("no OpenGL 4.1 core context or no layer");
        return;
    }
    view.host.frame();
    Camera& camera = *view.host.app->camera;
    for (auto _ : state) {
        camera.eye.x += 1.0f;
        camera.target.x += 1.0f;
        view.host.frame(1.0f / 60.0f);
    }
}

// The same view with nothing imported: what a frame of the workspace costs
// beside the layer's draw.
void BM_EmptyWorkspaceFrame(benchmark::State& state)
{
    WorkspaceHost host(kViewWidth, kViewHeight);
    if (!host.valid()) {
        state.SkipWithError("no OpenGL 4.1 core context");
        return;
    }
    host.frame();
    for (auto _ : state)
        host.frame(1.0f / 60.0f);
}

void BM_GerbvLayerPicture(benchmark::State& state)
{
    QTemporaryDir out;
    bench::timeGerbv(state,
                     {QStringLiteral("--export=png"), QStringLiteral("--antialias"),
                      QStringLiteral("--dpi=%1").arg(kViewDotsPerInch, 0, 'f', 2),
                      QStringLiteral("--window=%1x%2").arg(kViewWidth).arg(kViewHeight),
                      QStringLiteral("--border=0"),
                      QStringLiteral("--output=") + out.filePath(QStringLiteral("layer.png")),
                      QString::fromStdString(layerPath)});
}

} // namespace

BENCHMARK(BM_GerberLayerFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
// Three frames of each view and three gerbv pictures: each row's sides
// timed alike.
BENCHMARK(BM_GerberLayerSettledFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GerberLayerSelectedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GerberLayerPanningFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EmptyWorkspaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_GerbvLayerPicture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    return renderBenchMain(argc, argv, [] {
        QTemporaryDir dir;
        layerPath = writeLayer(dir);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double first = reporter.timeOf("BM_GerberLayerFirstFrame");
        const double settled = reporter.timeOf("BM_GerberLayerSettledFrame");
        const double gerbv = reporter.timeOf("BM_GerbvLayerPicture");
        if (importMilliseconds > 0.0)
            std::printf(
                "import of the layer (read and mesh): %.1f ms, peak memory %.0f MB (%.0f MB "
                "before it)\n",
                importMilliseconds, importPeakMegabytes, importBeforeMegabytes);
        if (first > 0.0 && settled > 0.0)
            std::printf("a layer of %zu outlines at %d x %d: first frame %.1f ms, the frames after "
                        "it %.1f ms, ratio %.2f\n",
                        layerOutlines, kViewWidth, kViewHeight, first, settled, first / settled);
        if (walkMilliseconds >= 0.0)
            std::printf("of a frame, the visit of the layer's nodes without drawing: %.1f ms\n",
                        walkMilliseconds);
        if (batchDrawMilliseconds >= 0.0)
            std::printf("of a frame, the draw of the layer's batches alone: %.1f ms\n",
                        batchDrawMilliseconds);
        const double selected = reporter.timeOf("BM_GerberLayerSelectedFrame");
        if (selected > 0.0)
            std::printf("a settled frame with the layer selected: %.1f ms (%s); its view's "
                        "first frame added %.0f MB\n",
                        selected,
                        selectedFramesEdited ? "its frames counted drawn edits"
                                             : "no drawn edit over its frames",
                        selectedFirstFrameMegabytes);
        const double panning = reporter.timeOf("BM_GerberLayerPanningFrame");
        if (panning > 0.0)
            std::printf("a frame of a view that moves on each frame: %.1f ms\n", panning);
        const double empty = reporter.timeOf("BM_EmptyWorkspaceFrame");
        if (empty > 0.0)
            std::printf("a frame of the same view with nothing imported: %.1f ms\n", empty);
        if (passesMilliseconds >= 0.0)
            std::printf("of a frame, the scene's occlusion and colour passes without drawing: %.1f "
                        "ms\n",
                        passesMilliseconds);
        std::printf(
            "memory the first frame added: %.0f MB; segments in the layer's batches: %zu, of "
            "which a settled frame draws %zu (simplified under half a pixel)\n",
            firstFrameMegabytes, layerSegments, drawnSegments);
        if (firstFramePeakMegabytes > 0.0 && importPeakMegabytes > 0.0)
            std::printf("peak memory of the process over the import and the first frame: %.0f MB "
                        "(the import's alone %.0f MB)\n",
                        firstFramePeakMegabytes, importPeakMegabytes);
        if (gerbv > 0.0 && settled > 0.0) {
            std::printf("gerbv's picture of the same file at the same size and scale: %.1f ms; "
                        "ratio ours / gerbv: first frame %.3f, the frames after it %.3f\n",
                        gerbv, first / gerbv, settled / gerbv);
            reporter.summarize("21.7 MB layer on screen, a settled frame vs gerbv PNG picture",
                               "BM_GerberLayerSettledFrame", "BM_GerbvLayerPicture");
            if (selected > 0.0)
                reporter.summarize(
                    "21.7 MB layer on screen, selected, a settled frame vs gerbv PNG",
                    "BM_GerberLayerSelectedFrame", "BM_GerbvLayerPicture");
            if (panning > 0.0)
                reporter.summarize("21.7 MB layer on screen, a panning view's frame vs gerbv PNG",
                                   "BM_GerberLayerPanningFrame", "BM_GerbvLayerPicture");
        } else {
            std::printf("gerbv: no time to compare\n");
        }
        return first > 0.0 ? 0 : 1;
    });
}
