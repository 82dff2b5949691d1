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
    return Application::this_instance;
}

template <class Engine> Reach<Engine> appEngine(std::unique_ptr<Engine> Application::*member)
{
    return [member]() -> Engine* {
        Application* app = viewApp();
        return app ? (app->*member).get() : nullptr;
    };
}

// The bound view, or the idle one, whose operations do nothing.
WorkspaceView& boundOrIdleView()
{
    WorkspaceView* bound = facadereach::view();
    return bound ? *bound : WorkspaceView::idle();
}

} // namespace

namespace facadereach {

WorkspaceServices& workspace()
{
    return WorkspaceServices::get();
}

WorkspaceView* view()
{
    return WorkspaceView::bound();
}

Scene* scene()
{
    return workspace().scene();
}

PathGenerator* pathGenerator()
{
    WorkspaceView* bound = view();
    return bound ? bound->pathGenerator() : nullptr;
}

ImageProgress* imageProgress()
{
    return workspace().imageProgress();
}

glm::AABB gridBox()
{
    return workspace().gridBox();
}

void paintBackground(const glm::vec3& colour)
{
    if (WorkspaceView* bound = view())
        bound->setBackgroundColor(colour);
}

std::vector<std::string> openFile(const std::wstring& path, LoadFormat format, bool lift)
{
    WorkspaceView* bound = view();
    return bound ? bound->open(path, format, lift) : std::vector<std::string>();
}

PathGenerator* viewPathGenerator()
{
    Application* app = viewApp();
    return app ? app->pathGenerator.get() : nullptr;
}

SceneSelection::View selectionView()
{
    SceneSelection::View view;
    view.bindGizmo = [](const std::vector<Mesh*>& meshes) { boundOrIdleView().bindGizmo(meshes); };
    view.enableGizmo = [](bool on) { boundOrIdleView().setGizmoEnabled(on); };
    view.gizmoPlanar = [] { return boundOrIdleView().gizmoPlanar(); };
    view.setMousePickPending = [](bool on) { boundOrIdleView().setMousePickPending(on); };
    view.setShiftHeld = [](bool on) { boundOrIdleView().setKeyShiftSimulation(on); };
    return view;
}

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

TabClickPlacement::Clicks viewClicks()
{
    Application* app = viewApp();
    if (!app)
        return TabClickPlacement::Clicks();
    return TabClickPlacement::Clicks{&app->placementMode, &app->graphicParameters,
                                     &app->supportPlacementCallbacks};
}

SceneExport::View exportView()
{
    SceneExport::View view;
    view.contentBox = []() -> std::optional<glm::AABB> {
        Application* app = viewApp();
        if (!app)
            return std::nullopt;
        return app->getContentBoundingBox();
    };
    view.thumbnail = [](const std::vector<std::string>& ids, int width, int height, int preset,
                        SceneExport::PictureDone done) {
        Application* app = viewApp();
        if (!app)
            return false;
        app->requestOffscreenScreenshot(ids, width, height, preset, false, std::move(done));
        return true;
    };
    view.picture = [](const std::vector<std::string>& ids, int width, int height, int preset,
                      bool changed, SceneExport::PictureDone done) {
        return boundOrIdleView().requestOffscreenPicture(ids, width, height, preset, changed,
                                                         std::move(done));
    };
    view.cancelPicture = [] { boundOrIdleView().cancelOffscreenPicture(); };
    return view;
}

SceneStockFit::Gizmo stockFitGizmo()
{
    SceneStockFit::Gizmo gizmo;
    gizmo.matrix = [] { return boundOrIdleView().gizmoMatrix(); };
    gizmo.setOperation = [](int operation) { boundOrIdleView().setGizmoOperation(operation); };
    gizmo.rebind = [] { boundOrIdleView().rebindGizmo(); };
    return gizmo;
}

} // namespace facadereach
