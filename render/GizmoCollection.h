#pragma once
// The machine, workpiece and axis gizmos of the 3D view. Their part meshes
// are not built yet, so there is no axis circle to place; the axis marker a
// click chose is remembered.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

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
    // Stores the work-area size.
    void set_value(const glm::vec3& size) { workAreaSize = size; }
    // Places the gizmos for a half size and moves the axis marker
    // ("axishelper") to the same corner, scaled: each component of its last
    // position becomes its sign (0 within 0.01) times the half size.
    void updatePositionWithHalfSize(const glm::vec3& half);
    // Stores the ruler's area (x from, x to, z from, z to); no ruler mesh is
    // built yet.
    void updateRulerMesh(const glm::vec4& area, float scale);

    Application* owner = nullptr;
    // The machine and workpiece part meshes, one axis circle each.
    std::vector<Mesh*> partMeshes;
    glm::vec3 selectedAxis{0.0f};
    glm::vec3 workAreaSize{400.0f, 400.0f, 10.0f};
    glm::vec4 rulerArea{0.0f};
};
