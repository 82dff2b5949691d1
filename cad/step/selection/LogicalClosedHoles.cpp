/*
 * Translates between selected faces and the closed holes they lie in, using the hole numbers in
 * each mesh's face records. The two functions that take a selection find its meshes in the main
 * scene and bring their records up to date before reading a number; the one that takes a mesh
 * reads its records as they stand. Results are sorted before repeats are removed, since only
 * adjacent equal entries are dropped.
 */
#include "cad/step/selection/LogicalClosedHoles.h"

#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>

namespace StepFaceSelection {

namespace {

// The entry's mesh when it is a STEP model whose records could be made
// current.
Mesh* currentStepMeshOf(Scene& scene, const std::string& uuid)
{
    Mesh* mesh = scene.getMeshById(uuid);
    if (mesh == nullptr || mesh->kind != MeshType::StepModel ||
        !ensureCurrentStepFaceSignatures(mesh))
        return nullptr;
    return mesh;
}

// The face's hole number, or 0 when it is unknown or in no hole.
int32_t holeOfFace(const Mesh& mesh, int32_t id)
{
    // Both callers pass a mesh that currentStepMeshOf returned, so the number comes from refreshed
    // records. Real hole numbers start at 1, which leaves 0 free to mean none.
    const StepFaceRecord* r = findStepFaceRecord(mesh.stepFaceCache->stepFaceWorldRecords, id);
    if (r == nullptr || !r->inClosedHole || r->closedHoleId < 1)
        return 0;
    return r->closedHoleId;
}

} // namespace

std::vector<LogicalClosedHoleId>
collectSelectedLogicalClosedHoleIds(const StepFaceSelectionMap& selection)
{
    std::vector<LogicalClosedHoleId> holes;
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || selection.empty())
        return holes;
    for (const auto& [uuid, faces] : selection) {
        if (uuid.empty())
            continue;
        Mesh* mesh = currentStepMeshOf(*scene, uuid);
        if (mesh == nullptr)
            continue;
        for (int32_t id : faces)
            if (const int32_t hole = holeOfFace(*mesh, id); id >= 1 && hole >= 1)
                holes.push_back({uuid, hole});
    }
    // Several faces of one hole each add an entry: faces 3 and 4 of hole 2 give two equal pairs,
    // which become one here.
    std::sort(holes.begin(), holes.end());
    holes.erase(std::unique(holes.begin(), holes.end()), holes.end());
    return holes;
}

StepFaceSelectionMap
excludeLogicalClosedHolesFromSelectionMap(const StepFaceSelectionMap& selection,
                                          const std::vector<LogicalClosedHoleId>& excluded)
{
    Scene* scene = stepFaceMainScene();
    if (selection.empty() || excluded.empty() || scene == nullptr)
        return selection;
    // A sorted copy serves the binary search below and leaves the caller's list as it was.
    std::vector<LogicalClosedHoleId> sorted = excluded;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    StepFaceSelectionMap result;
    for (const auto& [uuid, faces] : selection) {
        Mesh* mesh = currentStepMeshOf(*scene, uuid);
        // Without current records the faces cannot be matched to holes, so the entry is passed on
        // whole instead of losing faces.
        if (mesh == nullptr) {
            result.emplace(uuid, faces);
            continue;
        }
        std::vector<int> kept;
        for (int id : faces) {
            // Ids below 1 count as being in no hole and are kept. From faces 7, 3, 7, 5 with only
            // 5 in an excluded hole, the entry becomes 3, 7.
            const int32_t hole = id >= 1 ? holeOfFace(*mesh, id) : 0;
            if (hole < 1 ||
                !std::binary_search(sorted.begin(), sorted.end(), LogicalClosedHoleId{uuid, hole}))
                kept.push_back(id);
        }
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        if (!kept.empty())
            result.emplace(uuid, std::move(kept));
    }
    return result;
}

std::vector<int32_t> collectClosedHoleFaceIds(Mesh* mesh, int32_t closedHoleId)
{
    std::vector<int32_t> ids;
    if (mesh == nullptr || closedHoleId < 1)
        return ids;
    for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
        if (r.faceIndex >= 1 && r.inClosedHole && r.closedHoleId == closedHoleId)
            ids.push_back(r.faceIndex);
    // Records need not be stored by face index, and an index found in more than one record is to
    // be listed once.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace StepFaceSelection
