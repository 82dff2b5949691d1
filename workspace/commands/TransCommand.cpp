/*
 * Redo and undo share one path, differing only in the matrix set they pass. It poses the meshes,
 * reselects them and then sends the transform message.
 */
#include "workspace/commands/TransCommand.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "scene/Sigs.h"

TransCommand::TransCommand(const std::vector<Mesh*>& transformed,
                           const std::vector<glm::mat4>& before,
                           const std::vector<glm::mat4>& after)
    : meshes(transformed), oldMatrices(before), newMatrices(after)
{
    name = "transCommand";
}

void TransCommand::redo()
{
    apply(newMatrices);
}

void TransCommand::undo()
{
    apply(oldMatrices);
}

void TransCommand::apply(const std::vector<glm::mat4>& matrices)
{
    // A list shorter than the meshes is refused whole, so no mesh is posed while others stay
    // behind. The test also guarantees that front() below has an element.
    if (meshes.empty() || matrices.size() < meshes.size())
        return;
    for (std::size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i])
            meshes[i]->setTransform(matrices[i], true);

    // The selection box is read before the reselection moves it.
    glm::AABB selectionBox;
    SceneView* view = SceneView::current();
    Scene* scene = view ? view->mainScene : nullptr;
    Mesh* highlightBox = scene ? scene->getMeshByName("highlightbox") : nullptr;
    if (highlightBox)
        selectionBox = highlightBox->getWorldBounds();
    if (scene)
        scene->selectMeshes(meshes, true);
    if (highlightBox)
        highlightBox->syncTransform();

    MessageTransform message;
    message.name = "world_transform";
    // Of several meshes only the first one's matrix is reported, with an identity delta.
    message.matrices["transform"] = matrices.front();
    message.matrices["delta"] = glm::mat4(1.0f);
    message.boxes["world"] = selectionBox;
    Sigs::get()->sigTransform(message);
}
