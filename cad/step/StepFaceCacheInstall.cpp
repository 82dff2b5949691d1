// Installing rebuilt face records on a STEP face mesh, and rebuilding them
// from the mesh's own triangles.

#include "cad/step/StepFaceCacheRebuild.h"

#include "cad/step/StepFaceMeshRecords.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepTopShadedFlagCache.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <utility>

namespace StepFaceSelection {

std::string ownerStepSourcePath(const Mesh* mesh)
{
    if (mesh == nullptr)
        return std::string();
    // The STEP loader names the model's group after its file and lets its
    // parts be picked one by one; that pair marks the source owner.
    const Mesh* parent = mesh->parent;
    if (parent != nullptr && parent->kind == MeshType::StepModel && parent->childPick)
        return parent->name;
    return mesh->name;
}

void resetStepFaceDerivedCaches(Mesh* mesh)
{
    if (mesh == nullptr)
        return;
    mesh->stepFaceCache->stepFaceChainCache = StepTopShadingCache();
    mesh->stepFaceCache->stepFaceFeatureCache = StepTopShadingCache();
    topShadedFlagCache().erase(mesh->uuid);
}

bool installStepFaceCache(Mesh* mesh, std::vector<StepFaceRecord> records,
                          std::vector<std::vector<int32_t>> neighbours)
{
    if (mesh == nullptr)
        return false;
    StepFaceCache& cache = *mesh->stepFaceCache;
    cache.stepFaceRecords = std::move(records);
    cache.stepFaceWorldRecords = cache.stepFaceRecords;
    cache.stepFaceWorldRecordsValid = false;
    cache.stepFaceNeighbours = std::move(neighbours);
    resetStepFaceDerivedCaches(mesh);
    return ensureCurrentStepFaceSignatures(mesh);
}

bool rebuildStepFaceCacheFromMesh(Mesh* mesh)
{
    if (mesh == nullptr || mesh->geometry == nullptr)
        return false;
    const Geometry& g = *mesh->geometry;
    const StepFaceTriangles triangles{g.position.data, g.face_id.data, g.indices.data,
                                      mesh->stepFaceCount};
    std::vector<StepFaceRecord> records;
    std::vector<std::vector<int32_t>> neighbours;
    if (!buildStepFaceRecordsFromTriangles(triangles, records, neighbours))
        return false;
    return installStepFaceCache(mesh, std::move(records), std::move(neighbours));
}

} // namespace StepFaceSelection
