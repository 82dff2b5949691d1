#pragma once
// Binds meshes to the matrix gizmo of the gizmo library the way the
// controller binds them to the 3D transform gizmo: the gizmo on an anchor of
// their box, a 4 x 4 matrix dragged by ImGuizmo::Manipulate, the meshes
// moved with it. Its static helpers convert a matrix to translation,
// rotation (degrees) and scale and back. Main thread only.

#include "geometry/gizmo/GizmoTypes.h"
#include "render/gizmo/GizmoAnchor.h"
#include "render/gizmo/GizmoHost.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

class Application;
class Camera;
class Mesh;

// One drag step of the matrix gizmo over the whole display: axis sign from
// the active coordinate system, then Manipulate. The unnamed flag is not
// read.
bool UpdateTransform(ImGuizmo::MODE mode, ImGuizmo::OPERATION operation, const float* view,
                     const float* projection, float* matrix, float* deltaMatrix, bool,
                     bool uniformScale);

namespace Gizmo {

bool UpdateTransform(ImGuizmo::MODE mode, ImGuizmo::OPERATION operation, const float* view,
                     const float* projection, float* matrix, float* deltaMatrix, bool,
                     bool uniformScale);

class GizmoHandler
{
public:
    explicit GizmoHandler(Application* owner, GizmoHost host = {});

    // An empty list keeps the previous binding.
    void bind(std::vector<Mesh*> meshes);
    void bind(Mesh* mesh);
    void rebind();
    void setMode(ImGuizmo::OPERATION op);
    // Stores the rule, binds again and announces the bound meshes.
    void setAnchorMode(AnchorMode mode);
    AnchorMode getAnchorMode() const { return anchorMode; }
    void update(Camera* camera);
    glm::mat4 getDeltaAndClear();
    glm::mat4 getWorldTransform() const { return worldTransform; }
    void setWorldTransform(const glm::mat4& m) { worldTransform = m; }
    // The gizmo's change since its bind pose.
    glm::mat4 getGizmoWorldTransform() const;

    static void DecomposeMatrix(const glm::mat4& m, glm::vec3& translation, glm::vec3& rotation,
                                glm::vec3& scale);
    static glm::mat4 ComposeMatrix(const glm::vec3& translation, const glm::vec3& rotation,
                                   const glm::vec3& scale);

    std::vector<Mesh*> boundMeshes;
    glm::mat4 worldTransform{1.0f};
    glm::vec3 anchorPoint{0.0f};
    glm::mat4 deltaMatrix{1.0f};
    bool planar = false;
    Application* application = nullptr;
    AnchorMode anchorMode = 0;
    bool visible = false;
    bool showOnBind = true;
    bool enabled = true;
    int operation = ImGuizmo::TRANSLATE;
    bool usingGizmo = false;
    bool uniformScale = false;
    std::vector<glm::mat4> bindWorldMatrices;

private:
    GizmoHost host;
};

} // namespace Gizmo
