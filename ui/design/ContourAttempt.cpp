/*
 * Records an operation's lists and the scene's meshes when constructed, and writes the recorded
 * state back in rollBack(). Contour and chamfer operations each carry their own contour list, so
 * two helpers pick the right type by cast, while a third flattens the layers' mesh trees into one
 * list. New meshes are recognised by pointer against the recorded set, so the object has to be
 * built before the attempt starts.
 */
#include "ui/design/ContourAttempt.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"

namespace {

// Null means the operation has no contour list at all, which is different from an empty one; the
// result otherwise points at the caller's scratch copy, not at the operation.
std::vector<std::string>* contourList(Paths* path, std::vector<std::string>& scratch)
{
    if (auto* contour = dynamic_cast<Contour3DPath*>(path)) {
        scratch = contour->getContourMeshList();
        return &scratch;
    }
    if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path)) {
        scratch = chamfer->getContourMeshList();
        return &scratch;
    }
    return nullptr;
}

void setContourList(Paths* path, const std::vector<std::string>& ids)
{
    if (auto* contour = dynamic_cast<Contour3DPath*>(path))
        contour->setContourMeshList(ids);
    else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path))
        chamfer->setContourMeshList(ids);
}

std::vector<Mesh*> allMeshes(Scene& scene)
{
    std::vector<Mesh*> meshes;
    for (auto& layer : scene.layers)
        for (Mesh* top : layer.second)
            if (top)
                top->traverse([&meshes](Mesh* mesh) { meshes.push_back(mesh); });
    return meshes;
}

} // namespace

ContourAttempt::ContourAttempt(Paths* path, Interaction* facade) : m_path(path), m_facade(facade)
{
    if (m_path) {
        contourList(m_path, m_contours);
        m_selectedUuids = m_path->getSelectedMeshesUuid();
        m_selectCount = m_path->getSelectObjCount();
    }
    if (Scene* scene = m_facade ? m_facade->getScene() : nullptr) {
        for (Mesh* mesh : allMeshes(*scene))
            m_meshes.insert(mesh);
        m_selection = scene->selectedMeshes;
    }
}

void ContourAttempt::rollBack()
{
    if (m_path) {
        std::vector<std::string> scratch;
        if (contourList(m_path, scratch))
            setContourList(m_path, m_contours);
        m_path->setSelectedMeshesUuid(m_selectedUuids);
        m_path->setSelectObjCount(m_selectCount);
    }
    Scene* scene = m_facade ? m_facade->getScene() : nullptr;
    if (!scene)
        return;
    // Outermost first: a new node takes the new meshes below it along.
    for (Mesh* mesh : allMeshes(*scene)) {
        // With a new group under an old mesh and a new child in that group, only the group is
        // retired, because the child's parent is not in the recorded set. The list is a copy, so
        // retiring does not disturb the loop.
        const bool topOfNew = !mesh->parent || m_meshes.count(mesh->parent) > 0;
        if (!m_meshes.count(mesh) && topOfNew)
            scene->retire(mesh);
    }
    scene->selectMeshes(m_selection, true);
}
