#pragma once
// The machine, workpiece and axis gizmos of the 3D view. Their part meshes
// are not built yet, so there is no axis circle to place; the axis marker a
// click chose is remembered.

#include <glm/vec3.hpp>

#include <vector>

class Application;
class Camera;
class Mesh;

class GizmoCollection
{
public:
    explicit GizmoCollection(Application* owner) : owner(owner) {}
    GizmoCollection(const GizmoCollection&) = delete;
    GizmoCollection& operator=(const GizmoCollection&) = delete;
    virtual ~GizmoCollection() = default;

    // Per-frame update of the gizmo meshes.
    void update(Camera* camera);
    // Selects the axis marker at a world position.
    void selectAxis(const glm::vec3& position);

    Application* owner = nullptr;
    // The machine and workpiece part meshes, one axis circle each.
    std::vector<Mesh*> partMeshes;
    glm::vec3 selectedAxis{0.0f};
};
