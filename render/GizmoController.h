#pragma once
// The transform gizmo of the 3D view, bound to the selection. Its handles
// are not drawn yet: a bound gizmo records the selection and the matrices a
// drag starts from, and the workspace commits the accumulated transform of a
// drag as one undo step. Main thread only.

#include "geometry/GizmoMath.h"
#include "geometry/ObjectTransform.h"

#include <glm/mat4x4.hpp>

#include <vector>

class Application;
class Camera;
class Mesh;

namespace Gizmo {

class GizmoController
{
public:
    explicit GizmoController(Application* owner) : owner(owner) {}
    GizmoController(const GizmoController&) = delete;
    GizmoController& operator=(const GizmoController&) = delete;
    virtual ~GizmoController() = default;

    // Binds the gizmo to the meshes (an empty list unbinds): keeps them and
    // their world matrices as the start of the next drag, and shows the
    // gizmo while something is bound.
    void bind(std::vector<Mesh*> meshes);
    // Binds again to the meshes it holds.
    void rebind() { bind(boundMeshes); }
    // Stores the operation (in planar mode a move becomes the XY move, a
    // rotation the Z rotation, a scale the XY scale) and binds again.
    void setMode(int operation);
    // Moves the bound meshes so that the gizmo takes the transform made of
    // these position, rotation (degrees) and scale values.
    void setTransform(float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                      float sy, float sz);
    // Clears or sets the three enable flags together.
    void setEnabled(bool on) { drawEnabled = pointerEnabled = applyEnabled = on; }
    // The handles are recomputed at the next frame.
    void forceUpdate() { updatePending = true; }
    // Whether the mouse is over a handle; no handles are drawn yet.
    bool isMouseOver(Camera* camera) const;
    // The per-frame update of the handles.
    void update(Camera* camera);

    Application* owner = nullptr;
    std::vector<Mesh*> boundMeshes;
    // World matrices of the bound meshes when the drag began.
    std::vector<glm::mat4> matricesBefore;
    // The transform a drag accumulated, and the last step of it.
    Object::Transform accumulated;
    glm::mat4 delta{1.0f};
    // Bits 0-2 move, 3-5 rotate, above: scale, of the handle in use.
    int operationBits = 0;
    bool visible = false;
    // The operation of the handles (ImGuizmo bits), the anchor mode (0 the
    // centre of the bound meshes' box), planar mode (a drawing or an image
    // is bound) and the gizmo matrix, whose translation is the anchor.
    int operation = ImGuizmo::TRANSLATE;
    // The anchor on the bound meshes' box: level * 5 + position, level 0
    // middle height, 1 top, 2 bottom; position 0 centre, 1 left-back,
    // 2 left-front, 3 right-back, 4 right-front (+Y at the back).
    int anchorMode = 0;
    // Whether the gizmo is drawn and applied, reacts to the pointer, and
    // commits; cleared together to switch it off.
    bool drawEnabled = true;
    bool pointerEnabled = true;
    bool applyEnabled = true;
    bool planar = false;
    glm::mat4 matrix{1.0f};
    bool updatePending = false;
};

} // namespace Gizmo
