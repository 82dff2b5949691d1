// The 3D view's own cost over the workspace it shows, at 1280 x 1024 with
// 1 000 boxes (under Xvfb where no display is set): one painted frame of the
// view (overlay frame, workspace draw, selection and cursor signals) beside
// the workspace's draw alone in the same context, and one mouse move through
// the view's event routing (render-rate policy, input state, workspace). Its
// own main prints both frame times and the view's share.
#include "bench/support/RatioReporter.h"
#include "bench/support/RenderBenchMain.h"

#include "render/core/MeshPhongMaterial.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kViewWidth = 1280, kViewHeight = 1024;

// The view with its paint reachable, so that a frame can be drawn without
// the window's composition.
class BenchView : public MainWidget
{
public:
    using MainWidget::MainWidget;
    using MainWidget::paintGL;
};

struct ViewWindow
{
    ViewWindow()
    {
        window.resize(kViewWidth, kViewHeight);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new BenchView(&window, 1.0f);
        layout->addWidget(view);
        window.show();
        // The workspace comes with the first frame of the shown window.
        for (int i = 0; i < 1000 && !view->application(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        Application* app = view->application();
        if (!app)
            return;
        view->setOpenGLRenderingPaused(true); // frames only when the benchmark draws
        Scene& scene = *app->scene;
        scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "frame");
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 25; ++j) {
                const glm::vec3 corner(static_cast<float>(i) * 7.0f - 140.0f,
                                       static_cast<float>(j) * 11.0f - 137.0f, 0.0f);
                auto* box = new Mesh(new CubeGeometry(corner, corner + glm::vec3(5.0f, 8.0f, 4.0f)),
                                     new MeshPhongMaterial(), MeshType::Model);
                scene.addToCoordinate(box);
                box->updateBoundingBox();
            }
        ready = true;
    }

    QWidget window;
    BenchView* view = nullptr;
    bool ready = false;
};

ViewWindow* shown = nullptr;

bool needsView(benchmark::State& state)
{
    if (shown && shown->ready)
        return true;
    state.SkipWithError("no 3D view (no OpenGL 4.1 core context)");
    return false;
}

void finish()
{
    QOpenGLContext::currentContext()->functions()->glFinish();
}

void BM_ViewFrame(benchmark::State& state)
{
    if (!needsView(state))
        return;
    BenchView& view = *shown->view;
    view.setOpenGLRenderingPaused(false); // paintGL draws only while running
    view.makeCurrent();
    view.paintGL(); // the first frame uploads and builds programs
    for (auto _ : state) {
        view.paintGL();
        finish();
    }
    view.doneCurrent();
    view.setOpenGLRenderingPaused(true);
}

void BM_WorkspaceDrawOnly(benchmark::State& state)
{
    if (!needsView(state))
        return;
    BenchView& view = *shown->view;
    view.makeCurrent();
    Application& app = *view.application();
    app.draw(1.0f / 60.0f);
    for (auto _ : state) {
        app.draw(1.0f / 60.0f);
        finish();
    }
    view.doneCurrent();
}

void BM_MouseMoveThroughTheView(benchmark::State& state)
{
    if (!needsView(state))
        return;
    BenchView& view = *shown->view;
    int x = 0;
    for (auto _ : state) {
        x = (x + 7) % kViewWidth;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 300), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    }
}

} // namespace

BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_WorkspaceDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_MouseMoveThroughTheView)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return renderBenchMain<QApplication>(argc, argv, [] {
        int status = 0;
        ViewWindow window;
        RatioReporter reporter;
        runRowsOn(shown, window, reporter);
        const double frame = reporter.timeOf("BM_ViewFrame");
        const double draw = reporter.timeOf("BM_WorkspaceDrawOnly");
        if (frame > 0.0 && draw > 0.0)
            // Each a mean of its own repetitions: their difference, the
            // view's part, goes below zero when the machine is busy, so
            // only the two measured times are said (R in the table).
            std::printf("1000 boxes at %d x %d: %.3f ms per view frame, %.3f ms of workspace "
                        "draw alone\n",
                        kViewWidth, kViewHeight, frame, draw);
        else
            status = window.ready ? 0 : 1;
        // The row of the run's summary table.
        reporter.summarize("view frame of 1000 boxes vs the workspace draw alone", "BM_ViewFrame",
                           "BM_WorkspaceDrawOnly");
        return status;
    });
}
