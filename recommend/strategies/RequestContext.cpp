/*
 * Gathers what a recommendation request needs from outside its card: stock material and chuck
 * diameters from the open project, and the extents of the selected meshes from the current scene.
 * Both strategies fill their requests through the same reader, so they see the same material and
 * chucks. For bounds, mesh ids are merged into one world box, which is then turned into three
 * extents with a validity flag.
 */
#include "recommend/strategies/RequestContext.h"

#include "recommend/ToolRecommendationAPI.h"
#include "recommend/context/RecommendContext.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/strategies/Graph2DToolStrategy.h"

#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <cmath>

RequestProjectFacts readRequestProjectFacts()
{
    const ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    RequestProjectFacts facts;
    facts.materialId = info.stStockInfo.materialobj.materialId;
    facts.materialName = info.stStockInfo.materialobj.materialSubcategoryName;
    // An explicit clamp list wins; the chuck codes stand in only without one.
    facts.chuckDiameters = info.lstClamDiameter;
    // The codes are converted only when the list is empty; the two sources are never mixed.
    if (facts.chuckDiameters.isEmpty())
        facts.chuckDiameters = ToolRecommendationAPI::chuckDiametersFromCodes(info.vecClamDiameter);
    return facts;
}

void Graph2DToolStrategy::fillProjectContext(Graph2DRecommendParams& request)
{
    RequestProjectFacts facts = readRequestProjectFacts();
    request.materialId = facts.materialId;
    request.materialName = facts.materialName;
    request.chuckDiameters = facts.chuckDiameters;
}

void Feature3DToolStrategy::fillProjectContext(Feature3DRecommendParams& request)
{
    RequestProjectFacts facts = readRequestProjectFacts();
    request.materialId = facts.materialId;
    request.materialName = facts.materialName;
    request.chuckDiameters = facts.chuckDiameters;
}

bool Graph2DToolStrategy::mergeSelectedMeshWorldBounds(const std::vector<std::string>& ids,
                                                       glm::AABB& box, bool skipEdgeMeshes)
{
    box = glm::AABB();
    Scene* scene = RecommendContext::currentScene();
    if (ids.empty() || !scene)
        return false;
    // Ids the scene doesn't know are skipped, so a partly stale selection still gives the box of
    // the meshes that remain. If no mesh adds anything, the box stays empty and the result is
    // false.
    for (const std::string& id : ids) {
        Mesh* mesh = scene->getMeshById(id);
        if (!mesh)
            continue;
        if (skipEdgeMeshes && (mesh->kind & MeshType::StepEdges))
            continue;
        // The mesh's box is refreshed before its world bounds are read; the merge relies on this
        // order to see the current geometry.
        mesh->updateBoundingBox();
        box.extend(mesh->getWorldBounds());
    }
    return !box.isEmpty();
}

SelectionBounds Graph2DToolStrategy::computeSelectionBounds(const std::vector<std::string>& ids)
{
    glm::AABB box;
    if (!mergeSelectedMeshWorldBounds(ids, box, false))
        return {};
    SelectionBounds bounds;
    // The corners are widened to double before the subtraction, so the difference isn't rounded to
    // float.
    bounds.extentX = std::fabs(static_cast<double>(box.max.x) - static_cast<double>(box.min.x));
    bounds.extentY = std::fabs(static_cast<double>(box.max.y) - static_cast<double>(box.min.y));
    bounds.extentZ = std::fabs(static_cast<double>(box.max.z) - static_cast<double>(box.min.z));
    // A height of 0 is accepted, a width or depth of 0 is not: a flat 40 x 20 x 0 selection is
    // valid, a line of 40 x 0 x 0 is not, though its extents are still returned.
    bounds.valid = bounds.extentX != 0.0 && bounds.extentY != 0.0;
    return bounds;
}

std::vector<std::string>
Feature3DToolStrategy::resolveMeshIdsForBounds(const Feature3DRecommendParams& request)
{
    // The first list that isn't empty wins and the others are ignored: model meshes, then objects,
    // then the meshes named by the face selection. With nothing selected the result is empty.
    if (!request.modelMeshIds.empty())
        return request.modelMeshIds;
    if (!request.objectIds.empty())
        return request.objectIds;
    std::vector<std::string> ids;
    for (const auto& entry : request.faceSelection)
        if (!entry.first.empty())
            ids.push_back(entry.first);
    return ids;
}
