/*
 * Walks mesh trees, takes the faces of one category on every visible STEP model and returns them
 * keyed by mesh uuid. The overload for ids only resolves them in the main scene and hands the
 * meshes to the other overload, which does the work. For each model the records are refreshed
 * first, then faces are chosen by surface kind and orientation, and the normalized id list is
 * passed through the filters that shorten it. A model whose list ends up empty gets no entry in
 * the map.
 */
#include "cad/step/selection/Pocket3DAutoSelection.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/SmallFeatureFilters.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceGroups.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceOrientation.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/TopShadingFilter.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <unordered_set>

namespace StepFaceSelection {

namespace {

bool selectsFace(const StepFaceRecord& r, Pocket3DAutoFaceSelectionKind kind, double theta)
{
    const FaceOrientationClass c = growthOrientationClass(r, theta);
    const int32_t s = r.surfaceKind;
    const bool curved = s == StepSurfaceKind::Cylinder || s == StepSurfaceKind::Sphere ||
                        s == StepSurfaceKind::Cone || s == StepSurfaceKind::Other ||
                        s == StepSurfaceKind::Torus;
    switch (kind) {
    case CurvedFaces:
        return curved && c != verticalWall;
    case SlopedPlanes:
        return s == StepSurfaceKind::Plane && c == otherOrientation;
    case HorizontalPlanes:
        return s == StepSurfaceKind::Plane && c == horizontalPlane;
    case AllButWalls:
        // Asks only that the face has a surface kind and is no wall, so a kind missing from the
        // curved list above would still be taken here.
        return s != StepSurfaceKind::None && c != verticalWall;
    default:
        return false;
    }
}

} // namespace

StepFaceSelectionMap collectPocket3DAutoFaceSelectionMap(const std::vector<Mesh*>& meshes,
                                                         Pocket3DAutoFaceSelectionKind kind,
                                                         bool applyTopShading)
{
    StepFaceSelectionMap map;
    std::vector<Mesh*> stack;
    for (Mesh* mesh : meshes)
        if (mesh != nullptr)
            stack.push_back(mesh);
    // Meshes are marked when popped, not when pushed: one that is listed twice, or listed together
    // with its parent, may wait on the stack twice but is handled once.
    std::unordered_set<const Mesh*> popped;
    const double theta = g_step_face_similarity_config().verticalAngleThreshold;
    while (!stack.empty()) {
        Mesh* mesh = stack.back();
        stack.pop_back();
        if (!popped.insert(mesh).second)
            continue;
        // Children are pushed before the tests below, so a parent that is hidden or no STEP model
        // does not end the walk.
        for (Mesh* child : mesh->children)
            if (child != nullptr)
                stack.push_back(child);
        // The refresh stands last so that only visible STEP models pay for it, and the cache is
        // read only where it succeeded.
        if (mesh->kind != MeshType::StepModel || !mesh->visibility() ||
            !ensureCurrentStepFaceSignatures(mesh))
            continue;
        std::vector<int32_t> ids;
        for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
            if (r.faceIndex >= 1 && selectsFace(r, kind, theta))
                ids.push_back(r.faceIndex);
        ids = normalizeStepFaceIds(ids);
        // Only these two kinds can hold horizontal planes, which is what both size filters look
        // for.
        if (kind == HorizontalPlanes || kind == AllButWalls) {
            filterSmallEnclosedHorizontalPlaneGroupsBy2DBounds(mesh, ids, 3.2, 0.001);
            filterSmallBlindHoleBottomHorizontalPlanes(mesh, ids, 3.2);
        }
        if (applyTopShading)
            filterBatchSelectedFacesByTopShading(mesh, ids);
        if (!ids.empty())
            map[mesh->uuid] = std::move(ids);
    }
    return map;
}

StepFaceSelectionMap collectPocket3DAutoFaceSelectionMap(const std::vector<std::string>& objectIds,
                                                         Pocket3DAutoFaceSelectionKind kind,
                                                         bool applyTopShading)
{
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr)
        return {};
    std::vector<Mesh*> meshes;
    std::unordered_set<std::string> seen;
    for (const std::string& id : objectIds) {
        if (id.empty() || !seen.insert(id).second)
            continue;
        if (Mesh* mesh = scene->getMeshById(id))
            meshes.push_back(mesh);
    }
    return collectPocket3DAutoFaceSelectionMap(meshes, kind, applyTopShading);
}

} // namespace StepFaceSelection
