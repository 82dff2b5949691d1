#include "GizmoController.h"

#include "Mesh.h"

namespace Gizmo {

void GizmoController::bind(std::vector<Mesh*> meshes)
{
    boundMeshes = std::move(meshes);
    matricesBefore.clear();
    for (const Mesh* mesh : boundMeshes)
        if (mesh)
            matricesBefore.push_back(mesh->worldMatrix);
    visible = !boundMeshes.empty();
}

bool GizmoController::isMouseOver(Camera*) const
{
    return false;
}

void GizmoController::update(Camera*)
{
}

} // namespace Gizmo
