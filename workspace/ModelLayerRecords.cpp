/*
 * Notes which 3D-model layers of the project a mesh belongs to and lists the noted colours in id
 * order. A layer matches when its uuid list holds the mesh or an ancestor below the coordinate
 * node, and it is then entered under its id in all four maps. One record can collect several
 * meshes over repeated calls; the first mesh to reach a layer settles its entry.
 */
#include "workspace/ModelLayerRecords.h"

#include "model/Graphics.h"
#include "project/ProjectInfo.h"
#include "render/core/Material.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>

std::vector<glm::vec3> ModelLayerRecord::coloursInIdOrder() const
{
    std::vector<glm::vec3> ordered;
    for (const auto& entry : names) {
        const auto found = colours.find(entry.first);
        // The list is read by position, so a layer without a colour gets white rather than being
        // skipped, which would shift the colours after it.
        ordered.push_back(found != colours.end() ? found->second : glm::vec3(1.0f));
    }
    return ordered;
}

void recordModelLayers(const ProjectInfo& project, const Mesh& mesh, ModelLayerRecord& record)
{
    // The mesh and its ancestors up to, not including, the coordinate node.
    std::vector<std::string> chain;
    for (const Mesh* node = &mesh; node && node->kind != MeshType::Coordinate; node = node->parent)
        chain.push_back(node->uuid);
    const glm::vec3 colour = mesh.material ? mesh.material->color : glm::vec3(1.0f);
    for (const Graphics* layer : project.lst3DModels) {
        if (!layer || record.names.count(layer->getId()))
            continue;
        const std::vector<std::string> uuids = layer->getMeshesUuidList();
        const bool holds = std::any_of(chain.begin(), chain.end(), [&uuids](const std::string& id) {
            return std::find(uuids.begin(), uuids.end(), id) != uuids.end();
        });
        if (!holds)
            continue;
        const int id = layer->getId();
        record.names[id] = layer->getName().toStdString();
        record.firstUuids[id] = uuids.empty() ? std::string() : uuids.front();
        record.colours[id] = colour;
        record.uuidLists[id] = uuids;
    }
}
