#pragma once
// The 3D workspace: the main scene, one generator of each kind bound to it,
// and the holding-tab placement state that the tab operations set and the
// view's click handling reads. The view makes exactly one; every other part
// of the program reaches it through Application::this_instance.
//
// Construction needs no GL context: the scene and the generators keep their
// data on the CPU until the view draws. Main thread only.

#include "MathHelper.h"

#include <glm/vec3.hpp>

#include "Aabb.h"

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BladeGenerator;
class LaserPathGenerator;
class PathGenerator;
class Pocket3DGenerator;
class ReliefGenerator;
class Rotation4dGenerator;
class Scene;
class Screw2DGenerator;
class Thread3DGenerator;
class VPathGenerator;

class Application
{
public:
    // Placement modes of a left click in the view.
    enum PlacementMode : int {
        PlacementNone = 0,
        PlacementGraphic = 1, // creating a 2D shape
        PlacementSupport = 2, // placing holding tabs by clicking
        PlacementModel = 3,   // creating a 3D primitive
    };

    // A tab click: the nearest outline point (work frame), the nearest
    // outline segment, then the current tab width and thickness.
    using SupportPlacementCallback =
        std::function<void(float x, float y, float z, const Utility::ClosetSegInfo& segment,
                           float width, float height)>;

    // Sets this_instance to the new workspace; `width` and `height` are the
    // view's size in logical pixels.
    Application(int width, int height);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // Deletes the generators before the scene they are bound to, and clears
    // this_instance when it still names this workspace, so nothing reaches a
    // destroyed one.
    virtual ~Application();

    // The one workspace; null before the view has made it and after it is
    // gone.
    static Application* this_instance;

    int width = 0;
    int height = 0;
    bool shiftDown = false;

    // Holding-tab placement: the mode, and in tab placement the current tab
    // width (its length along the path) and thickness as the first two
    // creation sizes.
    int placementMode = PlacementNone;
    std::array<float, 8> graphicParameters{20.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<SupportPlacementCallback> supportPlacementCallbacks;
    // The surface point under the cursor (work frame) and whether it is one.
    glm::vec3 mouseCoordinatePoint{0.0f};
    bool mousePointValid = false;

    // Owned; the generators are bound to `scene`. Tests may swap a generator
    // for a recording one bound to the same scene.
    std::unique_ptr<Scene> scene;
    std::unique_ptr<PathGenerator> pathGenerator;
    std::unique_ptr<Thread3DGenerator> thread3DGenerator;
    std::unique_ptr<Screw2DGenerator> screw2DGenerator;
    std::unique_ptr<VPathGenerator> vPathGenerator;
    std::unique_ptr<LaserPathGenerator> laserPathGenerator; // may be absent
    std::unique_ptr<ReliefGenerator> reliefGenerator;
    std::unique_ptr<Rotation4dGenerator> rotation4dGenerator;
    std::unique_ptr<Pocket3DGenerator> pocket3DGenerator;
    std::unique_ptr<BladeGenerator> bladeGenerator;

    Scene* getScene() const { return scene.get(); }

    // --- Off-screen pictures (ApplicationOffscreen.cpp) ---
    // The view of an off-screen picture: 0 the current camera, 1 and 2 the
    // fixed views.
    enum OffscreenViewPreset : int {
        OffscreenCurrentView = 0,
        OffscreenPresetOne = 1,
        OffscreenPresetTwo = 2,
    };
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
    // has no effect.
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
