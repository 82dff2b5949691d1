// Clean-up of coordinate-system contents and the model uuid queries.

#include "scene/Scene.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

// Used as a mask: a mesh qualifies when its kind shares at least one bit with it.
const int32_t kObjectKinds =
    MeshType::Model | MeshType::Vector2D | MeshType::Image | MeshType::StepModel; // 0x423
const int32_t kStepKinds = MeshType::StepModel | MeshType::StepEdges;             // 0xC00

std::vector<std::string> sortedUnique(std::vector<std::string> ids)
{
    // std::unique drops only adjacent repeats, so sorting must come first: b, a, b becomes a, b, b
    // and then a, b.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

void Scene::clearSupportFromMeshes(const std::vector<std::string>& ids)
{
    for (const std::string& id : ids)
        if (Mesh* mesh = getMeshById(id))
            remove(mesh);
}

void Scene::clearGcodeMeshes()
{
    // Retired, not only dropped: the scene destroys them once nothing that
    // was recorded before can reach them.
    for (Mesh* entry : coordinateLayer())
        if (auto* node = dynamic_cast<AxisNodeMesh*>(entry)) {
            // A copy, because retire removes each preview from the scene and may so change the
            // list being walked.
            const std::vector<Mesh*> previews = node->attached;
            for (Mesh* preview : previews)
                retire(preview);
        }
}

std::vector<std::string> Scene::getAllModelUUIDs()
{
    std::vector<std::string> ids;
    std::function<void(Mesh*)> visit = [&](Mesh* mesh) {
        if (!mesh)
            return;
        // Visibility is tested per mesh and does not stop the descent: a visible model below a
        // hidden parent is still listed.
        if (mesh->visibility() && (mesh->kind & kObjectKinds))
            ids.push_back(mesh->uuid);
        for (Mesh* child : mesh->children)
            visit(child);
    };
    // The walk starts at the children, so the coordinate nodes' own ids are not reported.
    for (AxisNodeMesh* node : getCoordinates())
        if (node)
            for (Mesh* child : node->children)
                visit(child);
    return sortedUnique(std::move(ids));
}

std::vector<std::string> Scene::getRelatedStepMeshesUuid(const std::vector<std::string>& ids)
{
    std::vector<std::string> related;
    // Several ids under one parent expand that parent's children only once.
    std::set<Mesh*> parentsTaken;
    for (const std::string& id : ids) {
        Mesh* mesh = getMeshById(id);
        if (!mesh)
            continue;
        // An id that is not a STEP part passes through unchanged. A STEP part stands for all
        // children of its parent, itself included: asking for one of three siblings returns three
        // ids.
        if (!(mesh->kind & kStepKinds)) {
            related.push_back(id);
            continue;
        }
        Mesh* parent = mesh->parent;
        if (!parent || !parentsTaken.insert(parent).second)
            continue;
        for (Mesh* sibling : parent->children)
            if (sibling)
                related.push_back(sibling->uuid);
    }
    return sortedUnique(std::move(related));
}
