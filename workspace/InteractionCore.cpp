// The facade itself: the one instance, its binding to the view, and the
// hub's model-layer signals it answers for the undo commands.
#include "workspace/Interaction.h"

#include "workspace/FacadeReach.h"
#include "workspace/FeatureMeasures.h"
#include "workspace/ModelLayers.h"
#include "workspace/SameShapeGroups.h"
#include "workspace/SceneArrays.h"
#include "workspace/SceneExport.h"
#include "workspace/SceneImport.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneStockFit.h"
#include "workspace/SceneTrace.h"
#include "workspace/SceneVisibility.h"
#include "workspace/TabClickPlacement.h"
#include "workspace/ToolpathGeneration.h"
#include "workspace/commands/ModelLayerLookup.h"

#include "project/ProjectManager.h"
#include "scene/Sigs.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lives until the process ends, like the workspace it fronts; tests may
// start it afresh. Its destructor takes its hooks out of the project
// manager, so the manager is made first: statics end in the reverse order
// of their making, and the manager must outlive the facade at exit.
std::unique_ptr<Interaction>& facadeInstance()
{
    ProjectManager::getInstance();
    static std::unique_ptr<Interaction> instance;
    return instance;
}

ProjectInfo& currentProject()
{
    // The project comes back by reference, so the layer functions that are given it work on the
    // manager's own project and not on a copy.
    return ProjectManager::getInstance().getProjectInfo();
}

} // namespace

Interaction* Interaction::getInstance(MainWidget* widget)
{
    std::unique_ptr<Interaction>& instance = facadeInstance();
    // A widget is bound once. After getInstance(nullptr), a call with a widget binds it; a later
    // call with a different widget gets the same facade and leaves the first binding alone.
    if (!instance)
        instance.reset(new Interaction(widget, facadereach::scene));
    else if (widget && !instance->parentWidget)
        instance->parentWidget = widget;
    return instance.get();
}

void Interaction::resetInstance()
{
    // Destroying the facade runs its destructor, and the next getInstance builds a new one.
    // Pointers handed out earlier dangle after this call.
    facadeInstance().reset();
}

SelectionMoves Interaction::selectionMoves()
{
    // The closures hold this, so they must not outlive the facade. The constructor calls this
    // method while members are still being built, so the receivers may store the closures then but
    // not run them.
    SelectionMoves moves;
    moves.translate = [this](float x, float y, float z) {
        // The last three arguments are scale factors, so a pure move passes 1 for them:
        // translate(5, 0, 0) becomes 5, 0, 0, then three zeros, then 1, 1, 1.
        setTransform(x, y, z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    };
    moves.scale = [this](float change) {
        setTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, change, change, change);
    };
    moves.moveToOrigin = [this](int originPoint) { moveModeltoCenter(originPoint); };
    moves.alignToStockCentre = [this] { quickAlignSelectedToStockCenter(); };
    moves.setAnchorMode = [this](int mode) { setAnchorMode(mode); };
    return moves;
}

GenerationTabs Interaction::generationTabs()
{
    GenerationTabs tabs;
    tabs.ensureDefaults = [this](Contour2DBasePath* path) { ensureContour2DDefaultSupports(path); };
    tabs.clearMarkers = [this](Paths* path) { clearSupportFromMeshes(path); };
    return tabs;
}

Reach<WorkspaceView> Interaction::heldView()
{
    // The view is read from viewSeat at each call and not when the closure is made, so helpers
    // built before takeView still find the view it brings.
    return [this] { return viewSeat.view(); };
}

void Interaction::takeView(WorkspaceView* view)
{
    viewSeat.take(view);
}

int Interaction::addViewListener(std::function<void(WorkspaceView&)> listener)
{
    // The returned id is what removeViewListener needs, so a caller that wants to stop listening
    // must keep it.
    return viewSeat.addListener(std::move(listener));
}

void Interaction::removeViewListener(int id)
{
    viewSeat.removeListener(id);
}

// Builds the helpers and wires them to each other. Members are initialised in the order the class
// declares them, not in the order of this list, so selection, stockFit, visibility, importer and
// exporter must be declared before the helpers that dereference them here, and viewSeat must exist
// before any helper runs a heldView closure.
Interaction::Interaction(MainWidget* widget, Reach<Scene> scene)
    : parentWidget(widget), sceneReach(std::move(scene)),
      selection(std::make_unique<SceneSelection>(facadereach::scene,
                                                 facadereach::pathGenerator(heldView()),
                                                 facadereach::selectionView(heldView()))),
      tabPlacement(std::make_unique<TabClickPlacement>(
          facadereach::scene, facadereach::viewPathGenerator, facadereach::viewClicks)),
      stockFit(std::make_unique<SceneStockFit>(*selection, selectionMoves(), facadereach::scene,
                                               facadereach::stockFitGizmo(heldView()))),
      arrays(std::make_unique<SceneArrays>(facadereach::scene, facadereach::gridBox)),
      visibility(std::make_unique<SceneVisibility>(facadereach::scene,
                                                   facadereach::paintBackground(heldView()))),
      importer(std::make_unique<SceneImport>(*selection, *stockFit, *visibility, selectionMoves(),
                                             facadereach::scene,
                                             facadereach::openFile(heldView()))),
      sameShapes(std::make_unique<SameShapeGroups>(same2DGroups, same2DGroupIndex,
                                                   same2DCircleGroups, facadereach::scene)),
      tracing(std::make_unique<SceneTrace>(traceImageMeshIds, *importer, *visibility,
                                           facadereach::scene, facadereach::imageProgress,
                                           facadereach::pathGenerator(heldView()))),
      exporter(std::make_unique<SceneExport>(*stockFit, facadereach::scene,
                                             facadereach::exportView(heldView()))),
      generation(std::make_unique<ToolpathGeneration>(*selection, *stockFit, *exporter, *visibility,
                                                      generationTabs(), facadereach::scene,
                                                      facadereach::generationEngines())),
      measures(std::make_unique<FeatureMeasures>(same2DCircleGroups, facadereach::scene))
{
    // The handlers capture nothing and fetch the scene and the project at each signal, so a change
    // of either needs no new connection.
    Sigs* hub = Sigs::get();
    layerConnections.emplace_back(hub->sigModelCreated.connect(
        [](Mesh* mesh) { addCreatedModelLayer(facadereach::scene(), currentProject(), mesh); }));
    // layerId arrives by reference from the emitter, so a value written to it is seen there.
    // Pasting and mirroring share one function and differ only in its last flag.
    layerConnections.emplace_back(hub->sigModelPasted.connect([](Mesh* mesh, int& layerId) {
        addCopiedModelLayer(facadereach::scene(), currentProject(), mesh, layerId, false);
    }));
    layerConnections.emplace_back(hub->sigModelMirrored.connect([](Mesh* mesh, int& layerId) {
        addCopiedModelLayer(facadereach::scene(), currentProject(), mesh, layerId, true);
    }));
    layerConnections.emplace_back(hub->sigModelLayersChanged.connect(
        [](std::map<int, std::string> layers, std::vector<glm::vec3> colours, bool restore,
           std::vector<std::string> meshIds) {
            restoreModelLayers(currentProject(), layers, colours, restore, meshIds);
        }));
    // The lookup is stored outside this object, which is why the destructor has to take it back.
    setModelLayerLookup([](int id) { return modelLayerUuids(currentProject(), id); });
    installProjectFileHooks();
}

Interaction::~Interaction()
{
    // Undoes by hand what the constructor body installed outside the object; otherwise the lookup
    // and the project hooks would remain after the facade is gone. The members are destroyed after
    // this body.
    setModelLayerLookup(nullptr);
    removeProjectFileHooks();
}

void Interaction::setMeshColor(std::vector<std::string> ids, QColor color)
{
    paintMeshTrees(getScene(), ids, color);
}
