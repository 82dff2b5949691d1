#pragma once
// The 3D workspace as the facade and the pages work with it: the transform
// gizmo, picking, the engines, file reading and the scene file, off-screen
// pictures, creation by click, the background colour and centre-to-centre
// picking, over the services the undo commands use (services()), which it
// holds. Its maker owns it and hands it to the facade that fronts it
// (Interaction::takeView); the pages work with the facade's view. The idle
// view's operations do nothing and return empty results.
//
// Main thread only.

#include "workspace/commands/WorkspaceServices.h"

#include <QImage>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Mesh;
class PathGenerator;
enum class LoadFormat;
namespace cutsim {
class DexelVisualizer;
}
class WorkspaceViewSeat;

class WorkspaceView
{
public:
    // A drawing placed by a click: the point, the first and second size,
    // the four-axis flag and the six extras.
    using GraphicPlacement = std::function<void(const glm::vec3&, float, float, bool, float, float,
                                                float, float, float, float)>;
    // A model placed by a click: the point, cube X, Y, Z, cylinder diameter
    // and height, cone d1, d2 and height, the four-axis flag.
    using ModelPlacement = std::function<void(const glm::vec3&, float, float, float, float, float,
                                              float, float, float, bool)>;
    using PictureDone = std::function<void(const QImage&)>;

    // Creation modes of a left click.
    enum CreationMode : int {
        CreationNone = 0,
        CreationGraphic = 1,
        CreationModel = 3,
    };

    // Over `services`, which it owns: the idle workspace's when none.
    explicit WorkspaceView(std::unique_ptr<WorkspaceServices> services = nullptr);
    WorkspaceView(const WorkspaceView&) = delete;
    WorkspaceView& operator=(const WorkspaceView&) = delete;
    // Leaves the seat that holds it.
    virtual ~WorkspaceView();

    // What the undo commands reach of this workspace: its scene, camera,
    // floor grid, gizmo collection and image processor.
    WorkspaceServices& services() const { return *ownServices; }
    // The view whose operations do nothing.
    static WorkspaceView& idle();

    // --- transform gizmo (operation bits as the gizmo maths has them) ---
    virtual void bindGizmo(const std::vector<Mesh*>&) {}
    // Binds again to the meshes it holds.
    virtual void rebindGizmo() {}
    virtual int gizmoOperation() const { return 0; }
    virtual void setGizmoOperation(int) {}
    virtual int gizmoAnchorMode() const { return 0; }
    virtual void setGizmoAnchorMode(int) {}
    virtual bool gizmoPlanar() const { return false; }
    // The gizmo's matrix: its translation is the anchor in the world.
    virtual glm::mat4 gizmoMatrix() const { return glm::mat4(1.0f); }
    // Position, rotation (degrees) and scale values for the bound meshes.
    virtual void setGizmoTransform(const std::array<float, 9>&) {}
    // The gizmo's drawing, pointer and apply flags, switched together.
    virtual bool gizmoEnabled() const { return false; }
    virtual void setGizmoEnabled(bool) {}
    // A handle of the gizmo is being dragged.
    virtual bool gizmoDragging() const { return false; }

    // --- picking switches ---
    // Clicks add to the selection as with Shift held.
    virtual bool keyShiftSimulation() const { return false; }
    virtual void setKeyShiftSimulation(bool) {}
    // A click waits to be picked at the next frame.
    virtual bool mousePickPending() const { return false; }
    virtual void setMousePickPending(bool) {}

    // --- axis marker ---
    virtual void selectAxis(const glm::vec3&) {}

    // --- engines ---
    virtual PathGenerator* pathGenerator() { return nullptr; }
    virtual cutsim::DexelVisualizer* preview() { return nullptr; }

    // --- files ---
    // Reads the file, puts its meshes under the active coordinate system and
    // returns their uuids in order; with `lift` flat meshes are raised by
    // half the grid's height. Empty, with openError() set, on failure.
    virtual std::vector<std::string> open(const std::wstring&, LoadFormat, bool) { return {}; }
    virtual std::string openError() const { return unboundText(); }
    // What the user is to be told about the last successful open.
    virtual std::vector<std::string> openNotes() const { return {}; }
    // Writes or replaces the main scene; false with a reason on failure (the
    // old file and the old scene stay as they were).
    virtual bool saveScene(const std::string&, std::string& error)
    {
        error = unboundText();
        return false;
    }
    // The bytes saveScene writes; false with a reason when there is no scene.
    virtual bool sceneBytes(std::string&, std::string& error)
    {
        error = unboundText();
        return false;
    }
    virtual bool loadScene(const std::string&, std::string& error)
    {
        error = unboundText();
        return false;
    }

    // --- pictures ---
    // Asks for an off-screen picture of the meshes; `done` runs later, at
    // most once, when the view has drawn it. False when nothing will answer.
    virtual bool requestOffscreenPicture(const std::vector<std::string>&, int, int, int, bool,
                                         PictureDone)
    {
        return false;
    }
    // Forgets a request that has not been served; its callable never runs.
    virtual void cancelOffscreenPicture() {}

    // --- creation by click ---
    virtual int creationMode() const { return CreationNone; }
    virtual void setCreationMode(int) {}
    // The drawing sizes: first, second, then the six extras.
    virtual std::array<float, 8> graphicSizes() const { return {}; }
    virtual void setGraphicSizes(const std::array<float, 8>&) {}
    // Cube X, Y, Z, cylinder diameter and height, the cone's second and
    // first diameter (a placement click hands slot 6 out before slot 5, so
    // the callbacks see them as d1, d2) and its height.
    virtual std::array<float, 8> modelSizes() const { return {}; }
    virtual void setModelSizes(const std::array<float, 8>&) {}
    virtual bool creationFourAxis() const { return false; }
    virtual void setCreationFourAxis(bool) {}
    virtual void addGraphicPlacement(GraphicPlacement) {}
    virtual void clearGraphicPlacements() {}
    virtual std::size_t graphicPlacementCount() const { return 0; }
    virtual void addModelPlacement(ModelPlacement) {}
    virtual void clearModelPlacements() {}
    virtual std::size_t modelPlacementCount() const { return 0; }

    // --- view settings ---
    virtual glm::vec3 backgroundColor() const { return glm::vec3(0.0f); }
    virtual void setBackgroundColor(const glm::vec3&) {}
    // Centre-to-centre move picking: 0 off, 1 source, 2 target, 3 targets.
    virtual int centerToCenterMode() const { return 0; }
    virtual void setCenterToCenterMode(int) {}

protected:
    static std::string unboundText() { return "There is no 3D workspace."; }

private:
    std::unique_ptr<WorkspaceServices> ownServices;
    // The seat holding it, or null (WorkspaceViewSeat keeps both sides).
    WorkspaceViewSeat* seat = nullptr;
    friend class WorkspaceViewSeat;
};
