/*
 * Answers which faces are committed on a mesh and which closed holes they touch. Holes are
 * gathered from the mesh's face records, then kept only if one of their faces is committed. The
 * records are brought up to date before they are read.
 */
#include "StepFaceQueries.h"

#include "Mesh.h"
#include "MeshType.h"

#include <algorithm>

namespace StepFaceSelection {

std::vector<int32_t> collectCommittedStepFaceIds(Mesh* mesh)
{
    std::vector<int32_t> ids;
    if (mesh == nullptr)
        return ids;
    for (int32_t id : mesh->selectedFaces)
        if (id >= 1 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    // Tests the raw list, not the filtered ids: a list of {0} yields nothing, even with a face
    // picked.
    if (mesh->selectedFaces.empty() && mesh->pickedFace >= 1)
        ids.push_back(mesh->pickedFace);
    return ids;
}

std::vector<ClosedHoleProcessingUnit>
buildClosedHoleProcessingUnits(const std::vector<Mesh*>& meshes)
{
    std::vector<ClosedHoleProcessingUnit> units;
    for (Mesh* mesh : meshes) {
        if (!ensureCurrentStepFaceSignatures(mesh))
            continue;
        const std::vector<int32_t> committed = collectCommittedStepFaceIds(mesh);
        // Kept per mesh, so equal hole ids on two meshes never merge.
        std::vector<ClosedHoleProcessingUnit> holes;
        for (const StepFaceRecord& record : mesh->stepFaceCache.stepFaceWorldRecords) {
            if (!record.inClosedHole || record.closedHoleId <= 0 || record.faceIndex < 1)
                continue;
            auto hole = std::find_if(holes.begin(), holes.end(), [&](const auto& unit) {
                return unit.closedHoleId == record.closedHoleId;
            });
            if (hole == holes.end()) {
                holes.push_back({mesh, {}, record.closedHoleId});
                // push_back may move the storage, so the iterator is taken afresh.
                hole = holes.end() - 1;
            }
            hole->faceIds.push_back(record.faceIndex);
        }
        for (ClosedHoleProcessingUnit& hole : holes) {
            // unique drops only adjacent repeats, hence the sort: {9, 4, 9} becomes {4, 9}.
            std::sort(hole.faceIds.begin(), hole.faceIds.end());
            hole.faceIds.erase(std::unique(hole.faceIds.begin(), hole.faceIds.end()),
                               hole.faceIds.end());
            // One committed face brings in the whole hole: with 9 committed, a hole of {4, 5, 9}
            // gives a unit of all three.
            const bool touched =
                std::any_of(hole.faceIds.begin(), hole.faceIds.end(), [&](int32_t id) {
                    return std::find(committed.begin(), committed.end(), id) != committed.end();
                });
            if (touched)
                units.push_back(std::move(hole));
        }
    }
    return units;
}

} // namespace StepFaceSelection
