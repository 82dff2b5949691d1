/*
 * Carries out the workspace view's operations on one Application, with no state of its own beyond
 * the reference to it. Settings such as the creation mode, sizes and background are read and
 * written straight in the application's fields, so other code using those fields sees a change at
 * once. Gizmo, file and scene operations first test the part they need: without it a setter does
 * nothing, a getter gives a neutral value, and a scene operation returns false with an error text.
 * An off-screen picture is only queued here and is answered later through its callback.
 */
#include "workspace/ApplicationWorkspace.h"

#include "workspace/ApplicationServices.h"

#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/GizmoCollection.h"
#include "render/gizmo/GizmoController.h"
#include "workspace/Application.h"

#include "import/LoadingManager.h"
#include "scene/Scene.h"

#include <algorithm>
#include <memory>

// The base receives the services object before this class's own reference is set. That object
// merely stores the reference, so no part of the application is touched during construction.
ApplicationWorkspace::ApplicationWorkspace(Application& app)
    : WorkspaceView(std::make_unique<ApplicationServices>(app)), app(app)
{
}

void ApplicationWorkspace::bindGizmo(const std::vector<Mesh*>& meshes)
{
    if (app.gizmoController)
        app.gizmoController->bind(meshes);
}

void ApplicationWorkspace::rebindGizmo()
{
    if (app.gizmoController)
        app.gizmoController->rebind();
}

// Without a controller the answer is 0, so a caller cannot tell that case from a controller whose
// operation is 0.
int ApplicationWorkspace::gizmoOperation() const
{
    return app.gizmoController ? app.gizmoController->operation : 0;
}

void ApplicationWorkspace::setGizmoOperation(int operation)
{
    if (app.gizmoController)
        app.gizmoController->setMode(operation);
}

int ApplicationWorkspace::gizmoAnchorMode() const
{
    return app.gizmoController ? app.gizmoController->anchorMode : 0;
}

// Written straight to the controller's field, unlike the operation, which goes through setMode.
// Without a controller the value is not kept, and gizmoAnchorMode goes on answering 0.
void ApplicationWorkspace::setGizmoAnchorMode(int mode)
{
    if (app.gizmoController)
        app.gizmoController->anchorMode = mode;
}

bool ApplicationWorkspace::gizmoPlanar() const
{
    return app.gizmoController && app.gizmoController->planar;
}

// The identity matrix stands in when there is no controller, so a caller can multiply by the
// result without a test.
glm::mat4 ApplicationWorkspace::gizmoMatrix() const
{
    return app.gizmoController ? app.gizmoController->matrix() : glm::mat4(1.0f);
}

// The nine values are handed on in array order, v[0] first, so the caller must fill them in the
// order of the controller's setTransform parameters.
void ApplicationWorkspace::setGizmoTransform(const std::array<float, 9>& v)
{
    if (app.gizmoController)
        app.gizmoController->setTransform(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

bool ApplicationWorkspace::gizmoEnabled() const
{
    return app.gizmoController && app.gizmoController->enabled;
}

// Two sources are joined because neither covers the whole drag: the application's flag and the
// gizmo library's own state overlap but end at different moments.
bool ApplicationWorkspace::gizmoDragging() const
{
    // From the press on a handle to its release, and while the gizmo's own
    // drag runs (it ends a frame after the release).
    return app.gizmoDragging || IsGizmoActivate();
}

void ApplicationWorkspace::setGizmoEnabled(bool on)
{
    if (app.gizmoController)
        app.gizmoController->setEnabled(on);
}

bool ApplicationWorkspace::keyShiftSimulation() const
{
    return app.keyShiftSimulation;
}

void ApplicationWorkspace::setKeyShiftSimulation(bool on)
{
    app.keyShiftSimulation = on;
}

bool ApplicationWorkspace::mousePickPending() const
{
    return app.clickPending;
}

void ApplicationWorkspace::setMousePickPending(bool on)
{
    app.clickPending = on;
}

void ApplicationWorkspace::selectAxis(const glm::vec3& point)
{
    if (app.gizmoCollection)
        app.gizmoCollection->selectAxis(point);
}

// The application keeps ownership. The pointer is null while no generator exists and must not be
// kept beyond the application's own.
PathGenerator* ApplicationWorkspace::pathGenerator()
{
    return app.pathGenerator.get();
}

cutsim::DexelVisualizer* ApplicationWorkspace::preview()
{
    return app.dexelVisualizer.get();
}

std::vector<std::string> ApplicationWorkspace::open(const std::wstring& path, LoadFormat format,
                                                    bool lift)
{
    return app.open(path, format, lift);
}

// Describes the loading manager's latest load, so it is to be read after open and before another
// load replaces it.
std::string ApplicationWorkspace::openError() const
{
    return app.loadingManager ? app.loadingManager->lastError() : unboundText();
}

std::vector<std::string> ApplicationWorkspace::openNotes() const
{
    return app.loadingManager ? app.loadingManager->lastNotes() : std::vector<std::string>{};
}

// With a scene, the result and any error text come from the scene's own save; the text set here
// covers just the case of no scene.
bool ApplicationWorkspace::saveScene(const std::string& path, std::string& error)
{
    if (!app.scene) {
        error = unboundText();
        return false;
    }
    return app.scene->save(path, &error);
}

// With a scene this returns true whatever the bytes hold, so an empty result is not reported as a
// failure. Without one, `bytes` keeps its old content and only `error` is written.
bool ApplicationWorkspace::sceneBytes(std::string& bytes, std::string& error)
{
    if (!app.scene) {
        error = unboundText();
        return false;
    }
    bytes = app.scene->fileBytes();
    return true;
}

bool ApplicationWorkspace::loadScene(const std::string& path, std::string& error)
{
    if (!app.scene) {
        error = unboundText();
        return false;
    }
    return app.scene->load(path, &error);
}

bool ApplicationWorkspace::requestOffscreenPicture(const std::vector<std::string>& uuids, int width,
                                                   int height, int preset, bool flag,
                                                   PictureDone done)
{
    // The view's next frame serves it; without a view it waits unanswered,
    // and the caller's own time limit ends the wait.
    app.requestOffscreenScreenshot(uuids, width, height, preset, flag, std::move(done));
    // True means that the request was stored, not that a picture was drawn; the picture arrives
    // through the callback.
    return true;
}

// Taking the request and discarding the result destroys its callback uncalled, so whoever waits on
// it gets no answer from here. A request that the view has already taken is no longer reachable
// this way.
void ApplicationWorkspace::cancelOffscreenPicture()
{
    if (app.hasOffscreenRequest())
        app.takeOffscreenRequest();
}

int ApplicationWorkspace::creationMode() const
{
    return app.placementMode;
}

void ApplicationWorkspace::setCreationMode(int mode)
{
    app.placementMode = mode;
}

// Returned by value: changing the array has no effect on the application until it is passed back
// through setGraphicSizes.
std::array<float, 8> ApplicationWorkspace::graphicSizes() const
{
    return app.graphicParameters;
}

void ApplicationWorkspace::setGraphicSizes(const std::array<float, 8>& sizes)
{
    app.graphicParameters = sizes;
}

std::array<float, 8> ApplicationWorkspace::modelSizes() const
{
    return app.modelParameters;
}

void ApplicationWorkspace::setModelSizes(const std::array<float, 8>& sizes)
{
    app.modelParameters = sizes;
}

bool ApplicationWorkspace::creationFourAxis() const
{
    return app.placementFlag;
}

void ApplicationWorkspace::setCreationFourAxis(bool on)
{
    app.placementFlag = on;
}

// Callbacks are appended without a check for duplicates, so adding the same one twice makes the
// count 2. They stay until clearGraphicPlacements empties the list.
void ApplicationWorkspace::addGraphicPlacement(GraphicPlacement place)
{
    app.graphicPlacementCallbacks.push_back(std::move(place));
}

void ApplicationWorkspace::clearGraphicPlacements()
{
    app.graphicPlacementCallbacks.clear();
}

std::size_t ApplicationWorkspace::graphicPlacementCount() const
{
    return app.graphicPlacementCallbacks.size();
}

// Model placements have a list separate from the graphic ones; clearing either list leaves the
// other as it was.
void ApplicationWorkspace::addModelPlacement(ModelPlacement place)
{
    app.modelPlacementCallbacks.push_back(std::move(place));
}

void ApplicationWorkspace::clearModelPlacements()
{
    app.modelPlacementCallbacks.clear();
}

std::size_t ApplicationWorkspace::modelPlacementCount() const
{
    return app.modelPlacementCallbacks.size();
}

glm::vec3 ApplicationWorkspace::backgroundColor() const
{
    return app.backgroundColor;
}

void ApplicationWorkspace::setBackgroundColor(const glm::vec3& colour)
{
    app.backgroundColor = colour;
}

int ApplicationWorkspace::centerToCenterMode() const
{
    return app.centerToCenterMode;
}

void ApplicationWorkspace::setCenterToCenterMode(int mode)
{
    app.centerToCenterMode = mode;
}
