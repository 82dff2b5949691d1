/*
 * Builds a flat drawing on the first redo and keeps its pointer, so undo can retire that mesh and
 * a later redo can attach it again. Pointers held elsewhere to the drawing therefore stay valid
 * across undo and redo.
 */
#include "workspace/commands/CreatGraphicCommand.h"

#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "workspace/commands/CreationNodes.h"
#include "workspace/commands/WorkspaceServices.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

Mesh* makeGraphic(const CreatGraphicCommand& c)
{
    switch (c.kind) {
    case 0:
        return MeshHelper::createCircle(c.position, c.width * 0.5f);
    case 1:
        // One positive radius is enough for the rounded shape: (5, 0, 0, 0) takes this path, four
        // zeros the plain rectangle.
        if (c.cornerRadii.x > 0.0f || c.cornerRadii.y > 0.0f || c.cornerRadii.z > 0.0f ||
            c.cornerRadii.w > 0.0f)
            return MeshHelper::createRoundedRect(c.position, c.width, c.height, c.cornerRadii.x,
                                                 c.cornerRadii.y, c.cornerRadii.z, c.cornerRadii.w);
        return MeshHelper::createRect(c.position, c.width, c.height, false);
    case 2:
        return MeshHelper::createEllipse(c.position, c.ellipseRadii.x, c.ellipseRadii.y);
    default:
        return nullptr;
    }
}

} // namespace

CreatGraphicCommand::CreatGraphicCommand(Scene* scene, int kind, float width, float height,
                                         const glm::vec3& position, bool fourAxis, float r1,
                                         float r2, float r3, float r4, float e1, float e2)
    : scene(scene), kind(kind), width(width), height(height), ellipseRadii(e1, e2),
      cornerRadii(r1, r2, r3, r4), position(position), fourAxis(fourAxis)
{
}

void CreatGraphicCommand::redo()
{
    if (!scene)
        return;
    if (created) {
        // Taken back from retirement before it is attached, or clearing the history could destroy
        // a drawing that is in use. The rotary lift is not repeated, since the mesh kept its
        // matrix.
        scene->unretire(created);
        if (Mesh* layer = creation::currentLayerNode(scene))
            layer->add(created);
        created->updateBoundingBox();
        return;
    }
    Mesh* mesh = makeGraphic(*this);
    if (!mesh)
        return;
    mesh->setColor(scene->activeLayerColor, true);
    if (Mesh* layer = creation::currentLayerNode(scene))
        layer->add(mesh);
    if (fourAxis) {
        const glm::AABB box = WorkspaceServices::get().gridBox();
        const float h = box.isEmpty() ? 0.0f : box.max.z - box.min.z;
        // Multiplied from the left, the lift acts in the parent's space after the mesh's own
        // matrix: a grid box from z = -40 to 40 gives h = 80 and a lift of 40. An empty box gives
        // no lift.
        mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, h / 2.0f)) *
                               mesh->localMatrix,
                           false);
    }
    mesh->updateBoundingBox();
    // Stored only on success, so after a refused shape undo does nothing and the next redo tries
    // again.
    created = mesh;
}

void CreatGraphicCommand::undo()
{
    // Retired: the scene destroys the drawing once no redo can bring it back.
    if (scene && created)
        scene->retire(created);
}
