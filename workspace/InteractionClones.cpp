// Clones of a layer's meshes and of meshes by uuid, and mesh groups.
#include "workspace/Interaction.h"

#include "model/Graphics.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QColor>

#include <algorithm>
#include <functional>

namespace {

// Walks source and clone side by side, child i with child i as far as the
// shorter child list goes.
void walkPairs(Mesh* source, Mesh* clone, const std::function<void(Mesh*, Mesh*)>& visit)
{
    visit(source, clone);
    const std::size_t n = std::min(source->children.size(), clone->children.size());
    for (std::size_t i = 0; i < n; ++i)
        if (source->children[i] && clone->children[i])
            walkPairs(source->children[i], clone->children[i], visit);
}

} // namespace

void Interaction::cloneModelMeshes(Graphics* from, Graphics* to)
{
    Scene* scene = getScene();
    if (!scene || !from || !to)
        return;
    Mesh* system = scene->getCoordinateById(scene->currentCoordinateId);
    std::vector<std::string> cloned;
    for (const std::string& uuid : from->getMeshesUuidList()) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (!mesh || !system)
            continue;
        Mesh* clone = mesh->clone();
        system->add(clone);
        cloned.push_back(clone->uuid);
    }
    if (cloned.empty())
        return;
    to->setMeshesUuidList(cloned);
    setMeshColor(cloned, to->getColor());
}

std::map<std::string, std::string>
Interaction::cloneMeshesByUuids(const std::vector<std::string>& uuids)
{
    std::map<std::string, std::string> clones;
    Scene* scene = getScene();
    if (!scene || uuids.empty())
        return clones;
    for (const std::string& uuid : uuids) {
        if (uuid.empty() || clones.count(uuid))
            continue;
        Mesh* source = scene->getMeshById(uuid);
        if (!source)
            continue;
        // Beside the source, under its parent's clone when that was made
        // first; a top-level source's clone goes to the work system, and
        // without one nothing is cloned.
        Mesh* parent = source->parent;
        if (!parent) {
            parent = scene->getCoordinateById(scene->currentCoordinateId);
            if (!parent)
                continue;
        } else {
            const auto parentClone = clones.find(parent->uuid);
            if (parentClone != clones.end())
                if (Mesh* cloneOfParent = scene->getMeshById(parentClone->second))
                    parent = cloneOfParent;
        }
        Mesh* clone = source->clone();
        walkPairs(source, clone, [&clones](Mesh* from, Mesh* to) {
            to->show(false);
            clones.emplace(from->uuid, to->uuid);
        });
        parent->add(clone);
    }
    return clones;
}

int Interaction::makeMeshGroup(const std::vector<std::string>& uuids)
{
    Scene* scene = getScene();
    if (!scene || uuids.empty())
        return -1;
    std::vector<Mesh*> members;
    for (const std::string& uuid : uuids)
        if (Mesh* mesh = scene->getMeshById(uuid))
            members.push_back(mesh);
    if (members.empty())
        return -1;
    return scene->makeGroup(members, -1);
}
