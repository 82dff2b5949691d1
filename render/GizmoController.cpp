#include "GizmoController.h"

#include "Mesh.h"
#include "MeshType.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Gizmo {

void GizmoController::bind(std::vector<Mesh*> meshes)
{
    boundMeshes = std::move(meshes);
    matricesBefore.clear();
    for (const Mesh* mesh : boundMeshes)
        if (mesh)
            matricesBefore.push_back(mesh->worldMatrix);
    visible = !boundMeshes.empty();
    planar = false;
    glm::AABB box;
    for (Mesh* mesh : boundMeshes) {
        if (!mesh)
            continue;
        if (mesh->kind == MeshType::Vector2D || mesh->kind == MeshType::Image)
            planar = true;
        box.extend(mesh->getWorldBounds());
    }
    if (!box.isEmpty())
        matrix = glm::translate(glm::mat4(1.0f), (box.min + box.max) * 0.5f);
}

void GizmoController::setMode(int mode)
{
    operation = mode;
    if (planar) {
        if (mode & ImGuizmo::TRANSLATE)
            operation = ImGuizmo::TRANSLATE_X | ImGuizmo::TRANSLATE_Y;
        else if (mode & ImGuizmo::ROTATE)
            operation = ImGuizmo::ROTATE_Z;
        else if (mode & ImGuizmo::SCALE)
            operation = ImGuizmo::SCALE_X | ImGuizmo::SCALE_Y;
    }
    rebind();
}

bool GizmoController::isMouseOver(Camera*) const
{
    return false;
}

void GizmoController::update(Camera*)
{
}

} // namespace Gizmo
