/*
 * Turns the faces picked on a STEP mesh into groups to be handled one at a time. The ids are
 * collected first, then the face records tell whether one of them belongs to a closed hole. If so,
 * the hole units built from the mesh become the groups; otherwise, or when no unit has faces, each
 * id forms its own.
 */
#include "workspace/PickedStepFaceUnits.h"

#include "cad/step/selection/StepFaceQueries.h"
#include "scene/Mesh.h"

#include <algorithm>

std::vector<int32_t> collectSelectedStepFaceIds(Mesh* mesh)
{
    std::vector<int32_t> ids;
    if (!mesh)
        return ids;
    // Selected faces 3, 0, 3, 7 with current face 7 give 3, 7.
    auto add = [&](int32_t id) {
        if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    for (int32_t id : mesh->selectedFaces)
        add(id);
    add(mesh->pickedFace);
    return ids;
}

bool isClosedHoleStepFace(Mesh* mesh, int32_t id)
{
    if (!mesh || id < 1)
        return false;
    const auto& records = mesh->stepFaceCache->stepFaceWorldRecords;
    const StepFaceRecord* record = nullptr;
    // Ids start at 1, so face 5 is expected at index 4; the id stored there is compared before the
    // record is used.
    const std::size_t at = static_cast<std::size_t>(id - 1);
    if (at < records.size() && records[at].faceIndex == id) {
        record = &records[at];
    } else {
        auto found = std::find_if(records.begin(), records.end(),
                                  [&](const StepFaceRecord& r) { return r.faceIndex == id; });
        if (found != records.end())
            record = &*found;
    }
    return record && record->inClosedHole && record->closedHoleId > 0;
}

std::vector<std::vector<int32_t>> groupSelectedStepFaces(Mesh* mesh)
{
    std::vector<std::vector<int32_t>> groups;
    const std::vector<int32_t> ids = collectSelectedStepFaceIds(mesh);
    if (ids.empty())
        return groups;
    // The signatures come first: when they cannot be ensured, && keeps isClosedHoleStepFace from
    // reading the records.
    const bool holes = StepFaceSelection::ensureCurrentStepFaceSignatures(mesh) &&
                       std::any_of(ids.begin(), ids.end(),
                                   [&](int32_t id) { return isClosedHoleStepFace(mesh, id); });
    if (holes) {
        for (const auto& unit : StepFaceSelection::buildClosedHoleProcessingUnits({mesh}))
            if (!unit.faceIds.empty())
                groups.push_back(unit.faceIds);
        if (!groups.empty())
            return groups;
    }
    for (int32_t id : ids)
        groups.push_back({id});
    return groups;
}
