/*
 * Ties the gizmo to a set of meshes: binding stores their world matrices, unites their bounds and
 * puts the gizmo matrix on an anchor of that box. Changing the operation or applying typed values
 * ends by binding again, so the stored matrices and the anchor follow the meshes. Null meshes are
 * skipped throughout.
 */
#include "render/GizmoController.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace Gizmo {

namespace {

// The anchor point of an anchor mode on a box (see anchorMode).
glm::vec3 gizmoAnchorOnBox(const glm::AABB& box, int mode)
{
    // Mode 7 gives level 1 and position 2: z at the top, x and y at their minimum. Mode 0 stays at
    // the centre.
    glm::vec3 point = box.getCenter();
    const int level = mode / 5;
    const int position = mode % 5;
    if (level == 1)
        point.z = box.max.z;
    else if (level == 2)
        point.z = box.min.z;
    if (position == 1 || position == 2)
        point.x = box.min.x;
    else if (position == 3 || position == 4)
        point.x = box.max.x;
    if (position == 1 || position == 3)
        point.y = box.max.y;
    else if (position == 2 || position == 4)
        point.y = box.min.y;
    return point;
}

} // namespace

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
    // Without bounds the old matrix stays. A new one is a pure translation, so rotation and scale
    // given to setTransform do not carry over.
    if (!box.isEmpty())
        matrix = glm::translate(glm::mat4(1.0f), gizmoAnchorOnBox(box, anchorMode));
}

void GizmoController::setMode(int mode)
{
    operation = mode;
    // The first match wins: a mode with both move and rotate bits becomes the XY move.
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

void GizmoController::setTransform(float tx, float ty, float tz, float rx, float ry, float rz,
                                   float sx, float sy, float sz)
{
    const float translation[3] = {tx, ty, tz};
    const float rotation[3] = {rx, ry, rz};
    const float scale[3] = {sx, sy, sz};
    glm::mat4 wanted(1.0f);
    ImGuizmo::RecomposeMatrixFromComponents(translation, rotation, scale, glm::value_ptr(wanted));
    // Chosen so that change * matrix equals wanted: with the gizmo at x = 10 and a plain move to x
    // = 15 wanted, each mesh shifts by 5.
    const glm::mat4 change = wanted * glm::inverse(matrix);
    for (Mesh* mesh : boundMeshes)
        if (mesh)
            mesh->setTransform(change * mesh->worldMatrix, true);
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
