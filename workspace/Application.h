#pragma once
// The 3D workspace: the camera, the main scene (and a second, unused one),
// the file loader, the gizmos, one generator of each kind bound to the main
// scene, the previews, and the state of mouse input, placement, hover and
// picture requests. The view makes exactly one; every other part of the
// program reaches it through Application::this_instance.
//
// Construction needs no GL context: scenes, materials and passes keep their
// data on the CPU until the view draws. The view calls releaseGL() with its
// context current before it destroys the workspace. Main thread only. The
// work lives in free functions beside this file (WorkspaceBuild, Input,
// Click, Frame, Images, Open, Queries); the members below are thin calls.

#include "geometry/MathHelper.h"
#include "render/ClickSelection.h"
#include "render/HoverTracking.h"
#include "render/OffscreenFraming.h"

#include "geometry/Aabb.h"
#include "scene/HubConnections.h"
#include "scene/SceneView.h"
#include "simulation/preview/DexelVisualizer.h"

#include <QImage>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AxisHelper;
class BladeGenerator;
class Camera;
class CDLOD;
class MCHelper;
namespace voxel {
class VoxelNodeManager;
}
class CustomCubeGizmo;
class FrameBuffer;
class ImageProgress;
class LaserPathGenerator;
class LoadingManager;
class MeshDashedLineMaterial;
class MeshOutlineMaterial;
class MouseTrackRect;
class PathGenerator;
class Pocket3DGenerator;
class ReliefGenerator;
class Rotation4dGenerator;
class Scene;
class ScreenQuad;
class Screw2DGenerator;
class PostPass;
class PostPassAO;
class RotationVReliefGenerator;
class Thread3DGenerator;
class VPathGenerator;
class WorkspaceView;
enum class LoadFormat;
namespace Controller {
class GcodeViewer;
}
namespace Gizmo {
class GizmoController;
}
namespace Utility {
class SelectedOutlineHelper;
}
class GizmoCollection;

class Application
{
public:
    // The view presets of off-screen pictures (OffscreenFraming.h): 0 the
    // current camera, 1 from above, 2 (and any other value) the octant view.
    using OffscreenViewPreset = ::OffscreenViewPreset;
    static constexpr OffscreenViewPreset OffscreenPresetOne = OffscreenTopView;
    static constexpr OffscreenViewPreset OffscreenPresetTwo = OffscreenOctantView;

    // Placement modes of a left click in the view.
    enum PlacementMode : int {
        PlacementNone = 0,
        PlacementGraphic = 1, // creating a 2D shape
        PlacementSupport = 2, // placing holding tabs by clicking
        PlacementModel = 3,   // creating a 3D primitive
    };

    // A tab click: the nearest outline point (work frame), the nearest
    // outline segment, then the current tab width and thickness.
    using SupportPlacementCallback = ::SupportPlacementCallback;
    // A 2D shape: the clicked point, sizes g0 and g1, the flag, g2 to g7.
    using GraphicPlacementCallback = std::function<void(const glm::vec3&, float, float, bool, float,
                                                        float, float, float, float, float)>;
    // A 3D primitive: the point at the grid's middle height, m0 to m4, m6,
    // m5, m7, the flag.
    using ModelPlacementCallback = std::function<void(const glm::vec3&, float, float, float, float,
                                                      float, float, float, float, bool)>;
    using ImageCallback = std::function<void(const QImage&)>;

    // Builds the workspace for a view of width x height logical pixels and
    // sets this_instance. No GL context is needed.
    Application(int width, int height,
                cutsim::PreviewBackend backend = cutsim::PreviewBackend::OpenCLVolume);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // Tears down in order, removes every hook and clears this_instance when
    // it still names this workspace.
    virtual ~Application();

    // The one workspace; null before the view has made it and after it is
    // gone.
    static Application* this_instance;

    // --- building, settings ---
    bool initBinding();
    // Releases the render targets with the view's context current.
    void releaseGL();
    void setPreviewBackend(cutsim::PreviewBackend backend);
    cutsim::PreviewBackend getPreviewBackend() const;
    bool isDexelCutting() const;
    bool isDexelFinalResultComputing() const;
    bool isAOEnabled() const { return aoEnabled; }
    void setAOEnabled(bool on) { aoEnabled = on; }
    float getAORadiusPixels() const;
    void setAORadiusPixels(float value);
    float getAOBiasRatio() const;
    void setAOBiasRatio(float value);
    float getAOPower() const;
    void setAOPower(float value);
    float getAOStrength() const;
    void setAOStrength(float value);
    int getAODebugView() const;
    void setAODebugView(int value);
    bool isProfileWindowVisible() const { return profileWindowVisible; }
    void setProfileWindowVisible(bool on) { profileWindowVisible = on; }
    // World bounds of the mesh "grid", and a copy of its cached world box.
    glm::AABB getGridSize();
    glm::AABB getGtidBondBox();
    void toggleAxisXYZLabel() {}

    // --- files ---
    std::vector<std::string> open(const std::wstring& path, const LoadFormat& format, bool place);

    // --- input ---
    void inputMouse(int x, int y, int button, int action);
    void inputMouseScroll(int delta);
    void inputKeyboard(int, int) {}
    void leftUpProcessing(const glm::vec3& releasePoint);
    ClosestSegmentInfo getClosetInfoInMesh(Mesh* mesh, const glm::vec3& worldPoint,
                                           Mesh* coordinateNode);

    // --- frame ---
    void viewport(int x, int y, int width, int height);
    void draw(float frameTime);
    void clearFrame();
    void resizeToScreenTargetCheck() {}

    // --- pictures ---
    void requestScreenshot(const ImageCallback& callback);
    QImage takeScreenshot();
    void frameModelForScreenshot();
    QImage renderOffscreen(const std::vector<std::string>& meshIds, int width, int height,
                           OffscreenViewPreset preset, bool enlargeSmallParts);

    // --- queries and small commands ---
    glm::AABB getSelectionBoundingBox();
    glm::vec3 getSelectedMeshScale();
    glm::vec3 getSelectedMeshPosition();
    glm::vec3 getSelectedMeshRotation();
    void changeAxis(bool show);
    void saveScene(const std::string& path);
    void loadScene(const std::string& path, int unused = 0);
    void addCoordinate(const glm::vec3&, const glm::vec3&, const glm::vec3&) {}

    Scene* getScene() const { return scene.get(); }

    // --- input state (written by the view before every event) ---
    bool shiftDown = false;
    bool controlDown = false;
    bool altDown = false;
    // Meaning of the left button: 0 select, 1 pan, 5 rotate, 6 zoom.
    int mouseMode = 0;
    glm::vec2 mousePosition{0.0f};
    bool gizmoDragging = false;
    // A plain left click waiting for the next frame: normalised device x
    // and y, and -1.98.
    bool clickPending = false;
    glm::vec3 clickPosition{0.0f};
    // Shift or Ctrl held when that click's button came up: the frame that
    // resolves it may come after the keys' state was read again.
    bool clickAdds = false;
    // Clicks add to the selection as with Shift held (choosing sessions).
    bool keyShiftSimulation = false;

    // --- placement ---
    int placementMode = PlacementNone;
    std::array<float, 8> graphicParameters{20.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 8> modelParameters{20.0f, 20.0f, 20.0f, 20.0f, 20.0f, 20.0f, 20.0f, 20.0f};
    bool placementFlag = false;
    std::vector<GraphicPlacementCallback> graphicPlacementCallbacks;
    std::vector<SupportPlacementCallback> supportPlacementCallbacks;
    std::vector<ModelPlacementCallback> modelPlacementCallbacks;
    // Centre-to-centre move picking: 0 off, 1 source, 2 target, 3 targets.
    int centerToCenterMode = 0;

    // --- hover and the point under the cursor ---
    HoverTracking hover;
    // The surface point under the cursor (work frame) and whether it is one.
    glm::vec3 mouseCoordinatePoint{0.0f};
    bool mousePointValid = false;
    bool showMousePoint = false;
    bool developerPanelVisible = false;

    // --- frame ---
    int width = 0;
    int height = 0;
    // The floor grid's size in x and y, whole units (the grid command keeps
    // it); the orthographic base window holds it with a margin.
    float workAreaExtent[2] = {400.0f, 400.0f};
    bool renderSuspended = false;
    glm::vec3 backgroundColor{232.0f / 255.0f, 234.0f / 255.0f, 235.0f / 255.0f};
    bool aoEnabled = true;
    bool profileWindowVisible = false;
    bool debugOverlayVisible = false;

    // --- picture requests ---
    bool screenshotPending = false;
    ImageCallback screenshotCallback;

    // --- owned parts ---
    std::unique_ptr<Camera> camera;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Scene> secondScene;
    std::unique_ptr<LoadingManager> loadingManager;
    // The image processor of image meshes; the loader uses it too.
    std::unique_ptr<ImageProgress> imageProgress;
    std::unique_ptr<FrameBuffer> gBuffer;
    std::unique_ptr<FrameBuffer> colorTarget;
    // The anti-aliasing pass; none when its shader files could not be read.
    std::unique_ptr<PostPass> fxaaPass;
    std::unique_ptr<PostPassAO> aoPass;
    std::unique_ptr<Utility::SelectedOutlineHelper> selectedOutline;
    // The orientation cube in a corner of the view, and the rubber band.
    std::unique_ptr<CustomCubeGizmo> viewCube;
    std::unique_ptr<MouseTrackRect> mouseTrack;
    std::unique_ptr<Gizmo::GizmoController> gizmoController;
    std::unique_ptr<GizmoCollection> gizmoCollection;
    AxisHelper* axisHelper = nullptr; // owned by the main scene
    std::unique_ptr<CDLOD> cdlod;
    // The voxel stock prototype, empty until the panel's "Init".
    std::unique_ptr<voxel::VoxelNodeManager> voxelNodeManager;
    // The marching-cubes test object: nothing makes one yet.
    MCHelper* mcHelper = nullptr;
    // The screen-space quad layer, made without a context (its GL objects
    // come at its first upload or draw).
    std::unique_ptr<ScreenQuad> screenQuad;
    std::unique_ptr<cutsim::DexelVisualizer> dexelVisualizer;
    std::unique_ptr<Controller::GcodeViewer> gcodeViewer;
    std::shared_ptr<MeshDashedLineMaterial> dashedLineMaterial;
    std::shared_ptr<MeshOutlineMaterial> outlineMaterial;
    // The generators, bound to `scene`. Tests may swap a generator for a
    // recording one bound to the same scene.
    std::unique_ptr<PathGenerator> pathGenerator;
    std::unique_ptr<Thread3DGenerator> thread3DGenerator;
    std::unique_ptr<Screw2DGenerator> screw2DGenerator;
    std::unique_ptr<VPathGenerator> vPathGenerator;
    std::unique_ptr<LaserPathGenerator> laserPathGenerator; // may be absent
    std::unique_ptr<ReliefGenerator> reliefGenerator;
    std::unique_ptr<RotationVReliefGenerator> rotationVReliefGenerator;
    std::unique_ptr<Rotation4dGenerator> rotation4dGenerator;
    std::unique_ptr<Pocket3DGenerator> pocket3DGenerator;
    std::unique_ptr<BladeGenerator> bladeGenerator;

    // The view installed for the scene, and the hub connections.
    SceneView sceneView;
    // This workspace's view, which the facade is handed, over the services
    // bound for the commands while the workspace stands.
    std::unique_ptr<WorkspaceView> workspaceView;
    std::vector<boost::signals2::connection> hubConnections;

    // --- Off-screen pictures (ApplicationOffscreen.cpp) ---
    // One pending picture: the meshes to draw, the size, the view and the
    // callable that receives the picture (a null image when nothing could
    // be drawn). The callable runs at most once.
    struct OffscreenRequest
    {
        std::vector<std::string> uuids;
        int width = 0;
        int height = 0;
        int preset = OffscreenCurrentView;
        std::function<void(const QImage&)> done;
    };
    // Stores the request, replacing an unfinished one, and returns at once;
    // the view's next frame renders it and hands the picture over. `unused`
    // has no effect: small parts are always enlarged.
    void requestOffscreenScreenshot(const std::vector<std::string>& uuids, int width, int height,
                                    int preset, bool unused,
                                    std::function<void(const QImage&)> done);
    // The request a frame has still to serve; taken (and cleared) by the
    // frame that renders it.
    OffscreenRequest takeOffscreenRequest();
    bool hasOffscreenRequest() const { return static_cast<bool>(offscreenRequest.done); }
    // Told of every stored request (after it is stored); the view uses it
    // to schedule a frame.
    std::function<void()> onOffscreenRequest;

    // The world box of the floor grid (the mesh "grid"); empty without it.
    glm::AABB getContentBoundingBox() const;

private:
    OffscreenRequest offscreenRequest;
};
