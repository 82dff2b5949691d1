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

PathGenerator* pathGenerator()
{
    return workspace().pathGenerator();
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
    workspace().setBackgroundColor(colour);
}

std::vector<std::string> openFile(const std::wstring& path, LoadFormat format, bool lift)
{
    return workspace().open(path, format, lift);
}

PathGenerator* viewPathGenerator()
{
    Application* app = viewApp();
    return app ? app->pathGenerator.get() : nullptr;
}

SceneSelection::View selectionView()
{
    SceneSelection::View view;
    view.bindGizmo = [](const std::vector<Mesh*>& meshes) { workspace().bindGizmo(meshes); };
    view.enableGizmo = [](bool on) { workspace().setGizmoEnabled(on); };
    view.gizmoPlanar = [] { return workspace().gizmoPlanar(); };
    view.setMousePickPending = [](bool on) { workspace().setMousePickPending(on); };
    view.setShiftHeld = [](bool on) { workspace().setKeyShiftSimulation(on); };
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
        return workspace().requestOffscreenPicture(ids, width, height, preset, changed,
                                                   std::move(done));
    };
    view.cancelPicture = [] { workspace().cancelOffscreenPicture(); };
    return view;
}

SceneStockFit::Gizmo stockFitGizmo()
{
    SceneStockFit::Gizmo gizmo;
    gizmo.matrix = [] { return workspace().gizmoMatrix(); };
    gizmo.setOperation = [](int operation) { workspace().setGizmoOperation(operation); };
    return gizmo;
}

} // namespace facadereach
