/*
 * Works on the lists of mesh ids that layer and model entries keep, and on the scene tree those
 * ids point into. The functions hold no state: the two that edit an entry change a copy of its
 * list and write it back only when something changed, so their result tells the caller whether
 * there is anything to refresh.
 */
#include "ui/design/DesignLayerRules.h"

#include "model/Graphics.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <vector>

namespace DesignLayers {

Graphics* findById(const QList<Graphics*>& entries, int id)
{
    for (Graphics* entry : entries)
        if (entry && entry->getId() == id)
            return entry;
    return nullptr;
}

bool isInsideLayerNode(const Mesh* mesh, const std::string& nodeId)
{
    if (!mesh)
        return false;
    if (mesh->uuid == nodeId)
        return true;
    // The walk stops before the coordinate-system node. For a mesh in layer L under system C, the
    // id of L matches and that of C does not, unless the mesh itself is C.
    for (const Mesh* up = mesh->parent; up && up->kind != MeshType::Coordinate; up = up->parent)
        if (up->uuid == nodeId)
            return true;
    return false;
}

bool removeMeshIds(Graphics& entry, const std::set<std::string>& ids)
{
    std::vector<std::string> list = entry.getMeshesUuidList();
    const auto kept = std::remove_if(list.begin(), list.end(),
                                     [&ids](const std::string& id) { return ids.count(id) != 0; });
    if (kept == list.end())
        return false;
    list.erase(kept, list.end());
    entry.setMeshesUuidList(std::move(list));
    return true;
}

bool appendMissingMeshIds(Graphics& entry, const std::set<std::string>& ids)
{
    std::vector<std::string> list = entry.getMeshesUuidList();
    bool added = false;
    // The set is sorted, so new ids are appended in that order: a list of c with the set a, b, c
    // becomes c, a, b.
    for (const std::string& id : ids) {
        if (std::find(list.begin(), list.end(), id) != list.end())
            continue;
        list.push_back(id);
        added = true;
    }
    if (added)
        entry.setMeshesUuidList(std::move(list));
    return added;
}

bool holdsObject(const Graphics& entry, Scene& scene)
{
    for (const std::string& id : entry.getMeshesUuidList()) {
        const Mesh* mesh = scene.getMeshById(id);
        if (!mesh)
            continue;
        // A layer node with children counts as an object without a look at what they are. Ids that
        // no longer resolve are passed over.
        if (mesh->kind == MeshType::ModelLayer && mesh->children.empty())
            continue;
        return true;
    }
    return false;
}

} // namespace DesignLayers
