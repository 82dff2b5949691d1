/*
 * Runs the 3D view's life: the constructor readies timers and input, initializeGL makes the
 * overlay and then the Application, and releaseWorkspace takes them down. A render timer tick does
 * not draw; it asks for update(), and Qt then calls paintGL. `app` is null before initializeGL and
 * after releaseWorkspace, so code that may run outside that span tests it first. RenderPacing sets
 * the timer's pace from the facts renderRateInputs gathers.
 */
#include "ui/view3d/MainWidget.h"

#include "render/GizmoOverlay.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/imgui_bridge/ImGuiBridge.h"
#include "render/imgui_bridge/ImGuiRenderer.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/view3d/ImGuiWidgetBridge.h"
#include "ui/view3d/MainWidgetHost.h"
#include "workspace/Application.h"
#include "workspace/HeightMapServiceBinding.h"
#include "workspace/RecommendContextBinding.h"
#include "workspace/view/RenderRatePolicy.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QOpenGLContext>
#include <QScreen>
#include <QTimerEvent>

#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

constexpr int kScreenCheckMs = 2000;

} // namespace

// Members are built in the order the class declares them, not the order written here: renderTimer
// before its sink, the sink before `pacing`, and inputHost before `input`, because each later one
// is handed a reference to the earlier.
MainWidget::MainWidget(QWidget* parent, float devicePixelRatio)
    : QOpenGLWidget(parent, Qt::WindowFlags()),
      renderTimerSink(std::make_unique<MainWidgetRenderTimer>(renderTimer, *this)),
      pacing(*renderTimerSink), inputHost(std::make_unique<MainWidgetInputHost>(*this)),
      input(std::make_unique<ViewInputState>(*inputHost))
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_TouchPadAcceptSingleTouchEvents);
    clock.start();
    devicePixelRatioValue = devicePixelRatio;
    std::cout << "GL Widget Init" << std::endl;
    setFocusPolicy(Qt::StrongFocus);
}

MainWidget::~MainWidget()
{
    // Must run in this body: once the QOpenGLWidget base is destroyed, its context is gone.
    releaseWorkspace();
    screenCheckTimer.stop();
    renderTimer.stop();
}

void MainWidget::releaseWorkspace()
{
    // The workspace's GPU objects (and the overlay's) belong to this view's
    // context: delete them with it current, then let it go.
    const bool current = context() && context()->isValid();
    if (current)
        makeCurrent();
    QtImGui::ImGuiRenderer* overlay = QtImGui::ImGuiRenderer::instance();
    // The renderer is shared, so its GL objects are released only if its surface is this view or
    // none, not when another view holds it.
    if (current && (overlay->surface() == this || overlay->surface() == nullptr))
        overlay->releaseGL();
    // The bindings are undone while the Application still exists. Without a valid context
    // releaseGL is skipped, but the object is still deleted.
    if (app) {
        HeightMapServiceBinding::unbind();
        RecommendContextBinding::unbind();
        if (current)
            app->releaseGL();
        delete app;
        app = nullptr;
    }
    if (current)
        doneCurrent();
}

QOpenGLFunctions_4_1_Core* MainWidget::loadGlFunctions()
{
    return RenderGl::functions();
}

void MainWidget::initializeGL()
{
    std::cout << "GLAD Init" << std::endl;
    makeCurrent();
    if (!loadGlFunctions()) {
        // A launcher must not read this as success: status 1, and nothing
        // else runs (the half-made window's destructors included).
        qCritical("OpenGL 4.1 core functions could not be loaded");
        // _Exit runs no destructors and need not flush streams, so pending output is pushed out
        // first.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
    initializeOpenGLFunctions();
    QtImGui::initialize(this, true);
    // `app` is still null here, so this first interval is worked out with hasWorkspace false.
    updateRenderTimerInterval(true);
    app = new Application(width(), height(), cutsim::PreviewBackend(0));
    // A picture asked of the workspace (an export's thumbnail) is drawn by
    // the next frame: ask for that frame now rather than leave it to the
    // paced timer, which an idle view slows down.
    app->onOffscreenRequest = [this] { update(); };
    HeightMapServiceBinding::bind();
    // The callback reads `app` at each call, so it answers null instead of a dead scene once the
    // workspace is released.
    RecommendContextBinding::bind([this] { return app ? app->scene.get() : nullptr; });
    connect(
        &screenCheckTimer, &QTimer::timeout, &screenCheckTimer,
        [this] {
            if (app)
                app->resizeToScreenTargetCheck();
        },
        Qt::DirectConnection);
    screenCheckTimer.start(kScreenCheckMs);
    emit workspaceMade();
}

void MainWidget::resizeGL(int w, int h)
{
    if (app)
        app->viewport(0, 0, w, h);
}

RenderRate::Inputs MainWidget::renderRateInputs() const
{
    RenderRate::Inputs in;
    in.paused = pacing.paused();
    in.visible = isVisible();
    in.activeWindow = isActiveWindow();
    in.hasWorkspace = app != nullptr;
    in.cuttingPreview = app && app->isDexelCutting();
    in.finalStockComputing = app && app->isDexelFinalResultComputing();
    const QPoint cursor = QCursor::pos();
    const QWidget* under = QApplication::widgetAt(cursor);
    const bool overThis = under && (under == this || isAncestorOf(under));
    // The rectangle test includes the right and bottom edges.
    const QPoint local = mapFromGlobal(cursor);
    const bool insideRect =
        local.x() >= 0 && local.y() >= 0 && local.x() <= width() && local.y() <= height();
    // Either test is enough: a child widget under the cursor counts as the view, and so does a
    // popup covering part of its rectangle.
    in.cursorOverView = overThis || insideRect;
    return in;
}

bool MainWidget::shouldUseActiveRenderInterval() const
{
    return RenderRate::shouldUseActiveRenderInterval(renderRateInputs());
}

void MainWidget::updateRenderTimerInterval(bool force)
{
    pacing.updateRenderTimerInterval(force, renderRateInputs());
}

void MainWidget::setOpenGLRenderingPaused(bool paused)
{
    if (pacing.setOpenGLRenderingPaused(paused, renderRateInputs()))
        update();
}

void MainWidget::requestImGuiDiagnosticSnapshot()
{
    pacing.requestImGuiDiagnosticSnapshot();
}

void MainWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != renderTimer.timerId()) {
        QOpenGLWidget::timerEvent(event);
        return;
    }
    if (pacing.paused())
        return;
    // The facts are gathered afresh on each unpaused tick, so a change that sends the view no
    // event, such as a cutting preview ending, is still noticed.
    updateRenderTimerInterval(false);
    update();
}

void MainWidget::paintGL()
{
    if (pacing.paused())
        return;
    QtImGui::newFrame(nullptr);
    ImGuizmo::BeginFrame();
    // ImGui's clock moves on when a frame starts, so it is read after newFrame; the same value
    // opens and closes the frame in `pacing`.
    const double t = ImGui::GetTime();
    const double frameTime = pacing.beginFrame(t);

    if (app) {
        QScreen* screen = QGuiApplication::screenAt(mapToGlobal(pos()));
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        app->camera->pixelRatio = static_cast<float>(screen->devicePixelRatio());
        app->draw(static_cast<float>(frameTime));
        emitSelectionData();
        const glm::vec3& p = app->mouseCoordinatePoint;
        emit updatestatusbar(RenderRate::cursorStatusText(p.x, p.y, p.z));
    }

    ImGui::Render();
    const ImDrawData* drawData = ImGui::GetDrawData();
    QtImGui::render(nullptr);
    const bool empty =
        drawData == nullptr || drawData->CmdListsCount == 0 || drawData->TotalVtxCount == 0;
    if (pacing.takeDiagnosticSnapshot(app != nullptr, empty))
        logDiagnosticSnapshot();

    emit updateuistatus();
    pacing.endFrame(t);
}

// Needs a non-null `app`, which paintGL has tested. Runs for each frame drawn while something is
// selected, not only when the selection changes.
void MainWidget::emitSelectionData()
{
    Scene* scene = app->getScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    // Each receiver gets its own copy; no copy is made for a signal nobody
    // listens to.
    using Signal = void (MainWidget::*)(std::vector<Mesh*>, glm::mat4);
    for (Signal signal : {&MainWidget::sendData_drill3D, &MainWidget::sendData_contour3D,
                          &MainWidget::sendData_chamfer3D, &MainWidget::sendData_thread3D}) {
        // Looked up again for each signal, so a directly connected slot that changes the current
        // coordinate affects the signals after it. A null result ends the loop, while a signal
        // without listeners is merely skipped.
        Mesh* coordinate = scene->getCoordinateById(scene->currentCoordinateId);
        if (!coordinate)
            return;
        if (!isSignalConnected(QMetaMethod::fromSignal(signal)))
            continue;
        (this->*signal)(scene->selectedMeshes, coordinate->localMatrix);
    }
}
