/*
 * Turns the faces a user committed on STEP models into units of drilling work. The committed ids
 * of a mesh are gathered first, then looked up in its face records to decide whether a face stands
 * for its closed hole or for itself. Faces of one hole collapse into a single unit, and an object
 * that yields no unit of its own gets a whole-object one.
 */
#include "cad/step/selection/StepFaceQueries.h"

#include "cad/step/selection/LogicalClosedHoles.h"
#include "cad/step/selection/StepFaceLookup.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <unordered_set>

namespace StepFaceSelection {

std::vector<int32_t> collectCommittedStepFaceIds(Mesh* mesh)
{
    std::vector<int32_t> ids;
    if (mesh == nullptr)
        return ids;
    for (int32_t id : mesh->selectedFaces)
        if (id >= 1 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    // The picked face counts only when the selected list itself is empty; a list holding nothing
    // but ids below 1 gives an empty result.
    if (mesh->selectedFaces.empty() && mesh->pickedFace >= 1)
        ids.push_back(mesh->pickedFace);
    return ids;
}

std::vector<StepFaceProcessingUnit> buildClosedHoleProcessingUnits(const std::vector<Mesh*>& meshes)
{
    std::vector<StepFaceProcessingUnit> units;
    std::unordered_set<Mesh*> handledMeshes;
    for (Mesh* mesh : meshes) {
        if (mesh == nullptr || !handledMeshes.insert(mesh).second)
            continue;
        const std::size_t before = units.size();
        if (mesh->kind == MeshType::StepModel) {
            // Records that cannot be made current are read as they stand.
            ensureCurrentStepFaceSignatures(mesh);
            const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
            std::unordered_set<int32_t> handledFaces;
            std::unordered_set<int32_t> handledHoles;
            for (int32_t id : collectCommittedStepFaceIds(mesh)) {
                if (id <= 0 || !handledFaces.insert(id).second)
                    continue;
                const StepFaceRecord* r = findStepFaceRecord(records, id);
                StepFaceProcessingUnit unit;
                unit.mesh = mesh;
                if (r == nullptr || !r->inClosedHole || r->closedHoleId < 1) {
                    unit.faceIds = {id};
                } else {
                    // Committed ids 4, 5 and 9, with 4 and 5 in hole 2 and 9 in none, give two
                    // units: hole 2 when 4 is met, nothing for 5, then {9}.
                    if (!handledHoles.insert(r->closedHoleId).second)
                        continue;
                    unit.faceIds = collectClosedHoleFaceIds(mesh, r->closedHoleId);
                    if (unit.faceIds.empty())
                        unit.faceIds = {id};
                }
                units.push_back(std::move(unit));
            }
        }
        // Comparing with the count taken before this mesh shows that it added nothing, whatever
        // earlier meshes added.
        if (units.size() == before) {
            StepFaceProcessingUnit whole;
            whole.mesh = mesh;
            units.push_back(std::move(whole));
        }
    }
    return units;
}

} // namespace StepFaceSelection
