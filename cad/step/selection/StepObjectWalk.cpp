/*
 * Visits the visible STEP models below a list of scene objects and readies their face records for
 * queries. One set of seen ids and one of seen meshes last for a whole walk, so an object listed
 * together with its own parent does not have its models visited twice.
 */
#include "cad/step/selection/StepObjectWalk.h"

#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <unordered_set>

namespace StepFaceSelection {

void forEachStepModelUnderObjects(const std::vector<std::string>& objectIds,
                                  const std::function<void(Mesh*)>& visit,
                                  const std::function<bool()>& done)
{
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || objectIds.empty())
        return;
    std::unordered_set<std::string> seenIds;
    std::unordered_set<Mesh*> seen;
    for (const std::string& id : objectIds) {
        if (done && done())
            return;
        if (id.empty() || !seenIds.insert(id).second)
            continue;
        Mesh* object = scene->getMeshById(id);
        if (object == nullptr)
            continue;
        // The traversal itself is not cut short: once done answers true, the remaining meshes of
        // this subtree are passed over without a visit.
        object->traverse([&](Mesh* mesh) {
            if (mesh == nullptr || (done && done()) || !seen.insert(mesh).second ||
                mesh->kind != MeshType::StepModel || !mesh->visibility())
                return;
            visit(mesh);
        });
    }
}

bool prepareStepModelRecords(Mesh* mesh)
{
    if (mesh == nullptr)
        return false;
    // Source data is read again only when both record lists are empty; the final call alone
    // decides the result.
    const StepFaceCache& cache = *mesh->stepFaceCache;
    if (cache.stepFaceWorldRecords.empty() && cache.stepFaceRecords.empty())
        rebuildStepFaceCacheFromSource(mesh);
    return ensureCurrentStepFaceSignatures(mesh);
}

} // namespace StepFaceSelection
