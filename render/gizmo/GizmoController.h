#pragma once
// The transform gizmo of the 3D view, bound to the selection: it sits on an
// anchor of the bound meshes' box, draws and drags its transform every frame
// through the 3D transform gizmo, and moves the bound meshes so each keeps
// the pose relative to the gizmo it had when bound. After a drag the
// workspace reads `deltaTransform` and `bindWorldMatrices` to record one
// undo step. One controller per workspace; main thread only.
//
// The meshes belong to the scene: the controller keeps their uuids beside
// the pointers and checks them against the main scene before it uses them
// (an undo, a deletion or a project close may take a bound mesh away), and
// binds again without a mesh no longer found.

#include "geometry/GizmoMath.h"
#include "geometry/ObjectTransform.h"
#include "render/gizmo/GizmoAnchor.h"
#include "render/gizmo/GizmoHost.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

class Application;
class Camera;
class Mesh;
class Scene;

namespace Gizmo {

class GizmoController
{
public:
    explicit GizmoController(Application* owner, GizmoHost host = {});
    GizmoController(const GizmoController&) = delete;
    GizmoController& operator=(const GizmoController&) = delete;
    virtual ~GizmoController() = default;

    // Binds the selection (an empty list unbinds): anchor, gizmo pose, the
    // meshes' poses relative to it and their world matrices as the start.
    // The gizmo shows while something is bound.
    void bind(std::vector<Mesh*> meshes);
    // One mesh at its own position, without an anchor; null does nothing.
    void bind(Mesh* mesh);
    // Binds the held meshes again at their current poses.
    void rebind();
    glm::vec3 calAnchorPoint(const glm::AABB& box);
    // Stores the handles (their planar form while a drawing or an image is
    // bound) and binds again.
    void setMode(int operation);
    void forceUpdate() { updatePending = true; }
    bool isMouseOver(Camera* camera);
    // Draws the gizmo, follows a drag and moves the bound meshes.
    void update(Camera* camera);
    static bool IsGizmoUsing();
    // Typed absolute values (rotation in degrees) for the gizmo; the bound
    // meshes follow. Non-finite values change nothing.
    void setTransform(float px, float py, float pz, float rx, float ry, float rz, float sx,
                      float sy, float sz);
    // The facade's choice of a transform type: shown and answering, or not.
    void setEnabled(bool on) { enabled = visible = on; }
    // The gizmo's matrix (its translation is the anchor).
    glm::mat4 matrix() const;
    // Planar form of an operation: the XY move, the Z rotation, the XY scale.
    static int planarOperation(int operation);
    // Drops bound meshes the main scene no longer holds (binding the rest
    // again); false when nothing is left bound.
    bool checkBound();
    // Whether a bound mesh lies below another bound mesh (its parent moves
    // it already).
    bool hasBoundAncestor(const Mesh* mesh) const;

    std::vector<Mesh*> boundMeshes;
    std::vector<std::string> boundIds;
    std::vector<glm::mat4> relativeMatrices;
    std::vector<Object::Transform> relativeTransforms;
    Object::Transform gizmoTransform;
    Object::Transform deltaTransform;
    Object::Transform startTransform;
    Application* application = nullptr;
    glm::vec3 anchorPoint{0.0f};
    bool updatePending = false;
    std::vector<glm::mat4> bindWorldMatrices;
    bool worldAlignedScale = true;
    int operation = ImGuizmo::TRANSLATE;
    AnchorMode anchorMode = 0;
    bool enabled = true;
    bool visible = false;
    bool planar = false;

    // The controls panel's settings, shared by all controllers.
    static bool showGizmoControls;
    static int gizmoModeChoice;
    static bool gizmoLocal;
    static bool gizmoView;
    static float gizmoSizeSetting;
    static float gizmoLineWidthSetting;
    static glm::vec3 rotationDegrees;

private:
    Scene* scene() const;
    int gizmoMode() const;
    int lockAxis() const { return planar ? 3 : 0; }
    void updateAxisFlips() const;
    void moveBoundMeshes(bool announce);

    GizmoHost host;
    bool panelShownBefore = false;
};

} // namespace Gizmo
