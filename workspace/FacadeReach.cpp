/*
 * Builds the small functions and callable bundles through which facades reach the workspace
 * without holding on to it. There are three routes: the bound WorkspaceServices, a view callable
 * resolved by viewOrIdle, and the application behind Application::this_instance. Nearly all the
 * callables look their target up when they run, so they can be made before a workspace exists and
 * follow a later change of workspace. With no target they fall back to the idle view, a null
 * pointer or an empty answer.
 */
#include "workspace/FacadeReach.h"

#include "import/LoadingManager.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"
#include "toolpath/special/BladeGenerator.h"
#include "toolpath/special/LaserPathGenerator.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/VPathGenerator.h"
#include "workspace/Application.h"
#include "workspace/WorkspaceView.h"
#include "workspace/commands/WorkspaceServices.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The view's workspace, while there is one.
Application* viewApp()
{
    // Null while no application is registered, so callers test it before use.
    return Application::this_instance;
}

// Turns a pointer to one of the application's unique_ptr members into a callable for that engine.
// For example, appEngine(&Application::pathGenerator) gives a callable that returns
// app->pathGenerator.get(), or null without an application or before that engine is made.
template <class Engine> Reach<Engine> appEngine(std::unique_ptr<Engine> Application::*member)
{
    return [member]() -> Engine* {
        Application* app = viewApp();
        return app ? (app->*member).get() : nullptr;
    };
}

// The view's answer, or the idle view, whose operations do nothing.
WorkspaceView& viewOrIdle(const Reach<WorkspaceView>& view)
{
    // Asked again at each use; keeping the returned reference would miss a view bound or dropped
    // later.
    WorkspaceView* held = view();
    return held ? *held : WorkspaceView::idle();
}

} // namespace

namespace facadereach {

WorkspaceServices& workspace()
{
    return WorkspaceServices::get();
}

Scene* scene()
{
    return workspace().scene();
}

// The view callable is moved into the lambda, so the result does not depend on the caller's copy
// staying alive.
Reach<PathGenerator> pathGenerator(Reach<WorkspaceView> view)
{
    return [view = std::move(view)] { return viewOrIdle(view).pathGenerator(); };
}

ImageProgress* imageProgress()
{
    return workspace().imageProgress();
}

glm::AABB gridBox()
{
    return workspace().gridBox();
}

std::function<void(const glm::vec3&)> paintBackground(Reach<WorkspaceView> view)
{
    return [view = std::move(view)](const glm::vec3& colour) {
        viewOrIdle(view).setBackgroundColor(colour);
    };
}

std::function<std::vector<std::string>(const std::wstring&, LoadFormat, bool)>
openFile(Reach<WorkspaceView> view)
{
    return [view = std::move(view)](const std::wstring& path, LoadFormat format, bool lift) {
        return viewOrIdle(view).open(path, format, lift);
    };
}

// Unlike pathGenerator above, this looks the generator up at once and through the registered
// application, not through a view callable. The result may be null.
PathGenerator* viewPathGenerator()
{
    Application* app = viewApp();
    return app ? app->pathGenerator.get() : nullptr;
}

// Every lambda captures its own copy of `view`, because the bundle outlives this function's
// parameter.
SceneSelection::View selectionView(Reach<WorkspaceView> view)
{
    SceneSelection::View calls;
    calls.bindGizmo = [view](const std::vector<Mesh*>& meshes) {
        viewOrIdle(view).bindGizmo(meshes);
    };
    calls.enableGizmo = [view](bool on) { viewOrIdle(view).setGizmoEnabled(on); };
    calls.gizmoPlanar = [view] { return viewOrIdle(view).gizmoPlanar(); };
    calls.setMousePickPending = [view](bool on) { viewOrIdle(view).setMousePickPending(on); };
    calls.setShiftHeld = [view](bool on) { viewOrIdle(view).setKeyShiftSimulation(on); };
    return calls;
}

// The engines are not fetched here but at each call, so an engine created after this bundle is
// still found.
ToolpathGeneration::Engines generationEngines()
{
    ToolpathGeneration::Engines engines;
    engines.path = appEngine(&Application::pathGenerator);
    engines.relief = appEngine(&Application::reliefGenerator);
    engines.pocket3D = appEngine(&Application::pocket3DGenerator);
    engines.rotary = appEngine(&Application::rotation4dGenerator);
    engines.screw2D = appEngine(&Application::screw2DGenerator);
    engines.thread3D = appEngine(&Application::thread3DGenerator);
    engines.vCarve = appEngine(&Application::vPathGenerator);
    engines.blade = appEngine(&Application::bladeGenerator);
    engines.laser = appEngine(&Application::laserPathGenerator);
    return engines;
}

// Resolved once, at the call: the bundle holds bare pointers into the application's fields and is
// valid only as long as that application. Ask for it again after the workspace changes; without an
// application a default bundle is returned.
TabClickPlacement::Clicks viewClicks()
{
    Application* app = viewApp();
    if (!app)
        return TabClickPlacement::Clicks();
    return TabClickPlacement::Clicks{&app->placementMode, &app->graphicParameters,
                                     &app->supportPlacementCallbacks};
}

// The content box and the thumbnail go to the registered application, while the picture and its
// cancelling go through the `shown` view, so the two pairs can answer differently when just one
// target exists.
SceneExport::View exportView(Reach<WorkspaceView> shown)
{
    SceneExport::View view;
    view.contentBox = []() -> std::optional<glm::AABB> {
        Application* app = viewApp();
        // No value means there is no application; an application without a grid still yields a
        // box, a default one.
        if (!app)
            return std::nullopt;
        return app->getContentBoundingBox();
    };
    view.thumbnail = [](const std::vector<std::string>& ids, int width, int height, int preset,
                        SceneExport::PictureDone done) {
        Application* app = viewApp();
        // False tells the caller that nothing was queued and that `done` will not be called.
        if (!app)
            return false;
        // Goes into the same single slot as a picture request, so whichever is made later replaces
        // one still waiting. The false fills a parameter that requestOffscreenScreenshot ignores.
        app->requestOffscreenScreenshot(ids, width, height, preset, false, std::move(done));
        return true;
    };
    view.picture = [shown](const std::vector<std::string>& ids, int width, int height, int preset,
                           bool changed, SceneExport::PictureDone done) {
        return viewOrIdle(shown).requestOffscreenPicture(ids, width, height, preset, changed,
                                                         std::move(done));
    };
    view.cancelPicture = [shown] { viewOrIdle(shown).cancelOffscreenPicture(); };
    return view;
}

// Without a view, the matrix is whatever the idle view answers, and the two other calls do
// nothing.
SceneStockFit::Gizmo stockFitGizmo(Reach<WorkspaceView> view)
{
    SceneStockFit::Gizmo gizmo;
    gizmo.matrix = [view] { return viewOrIdle(view).gizmoMatrix(); };
    gizmo.setOperation = [view](int operation) { viewOrIdle(view).setGizmoOperation(operation); };
    gizmo.rebind = [view] { viewOrIdle(view).rebindGizmo(); };
    return gizmo;
}

} // namespace facadereach
