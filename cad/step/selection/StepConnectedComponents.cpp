/*
 * Splits the STEP models under the given objects into edge-connected bodies and counts them. Each
 * mesh found under an object has its neighbour lists turned into components by
 * appendMeshComponents, which leaves the grouping to collectAdjacentStepFaceGroups. A failure
 * anywhere discards what was gathered so far, so the result is never partial.
 */
#include "cad/step/selection/StepConnectedComponents.h"

#include "cad/step/selection/StepFaceGroups.h"
#include "cad/step/selection/StepFaceLookup.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

// The components of one STEP model mesh; false when it cannot be analysed.
bool appendMeshComponents(Mesh* mesh, std::vector<StepConnectedComponent>& out)
{
    const std::vector<std::vector<int32_t>>& neighbours = mesh->stepFaceCache->stepFaceNeighbours;
    // A negative face count is raised to 0 first, as the cast would otherwise make it huge.
    if (mesh->uuid.empty() || neighbours.empty() ||
        static_cast<std::size_t>(std::max(mesh->stepFaceCount, 0)) > neighbours.size())
        return false;
    // Face ids start at 1: four neighbour lists give the ids 1 to 4.
    std::vector<int32_t> all(neighbours.size());
    std::iota(all.begin(), all.end(), 1);
    for (std::vector<int32_t>& group : collectAdjacentStepFaceGroups(mesh, all)) {
        StepConnectedComponent component;
        component.meshUuid = mesh->uuid;
        // Read before the move below empties the group.
        component.seedFaceId = group.front();
        component.faceIds = std::move(group);
        out.push_back(std::move(component));
    }
    return true;
}

} // namespace

StepConnectedComponentsAnalysis
analyzeStepConnectedComponentsFromObjects(const std::vector<std::string>& objectIds)
{
    StepConnectedComponentsAnalysis result;
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || objectIds.empty())
        return result;
    std::unordered_set<std::string> seen;
    for (const std::string& id : objectIds) {
        if (id.empty())
            return {};
        if (!seen.insert(id).second)
            continue;
        Mesh* object = scene->getMeshById(id);
        if (object == nullptr)
            return {};
        // Passed over here because an object that yields no STEP mesh ends the whole analysis
        // below.
        if (object->kind == MeshType::StepEdges)
            continue;
        std::vector<Mesh*> meshes;
        collectStepMeshesRecursive(object, meshes);
        if (meshes.empty())
            return {};
        StepObjectConnectedComponents entry;
        entry.objectId = id;
        for (Mesh* mesh : meshes)
            if (!appendMeshComponents(mesh, entry.components))
                return {};
        // Judged per object: two objects of one body each give componentCount 2 but leave this
        // flag false.
        if (entry.components.size() >= 2)
            result.hasMultipleComponents = true;
        result.componentCount += static_cast<int32_t>(entry.components.size());
        result.objects.push_back(std::move(entry));
    }
    result.analyzed = !result.objects.empty();
    return result;
}

} // namespace StepFaceSelection
