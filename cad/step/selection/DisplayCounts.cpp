/*
 * Turns a face selection and the choose session's state into one number for display. The overload
 * with a mode tries that mode's own count first and hands over to the overload without one when
 * the result is 0. The latter walks a fixed order of fallbacks: thread walls, a changed selection,
 * holes, the session's kept map or object count, then the object counts passed in. Hole and wall
 * counts look meshes up in the main scene by uuid, while the plain face count needs nothing but
 * the map.
 */
#include "cad/step/selection/DisplayCounts.h"

#include "cad/step/selection/Pocket3DUnits.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceGroups.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "cad/step/selection/ThreadWalls.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

// Keeps the first appearance of an id and the input order: {3, 0, 3, 5} gives {3, 5}.
std::vector<int32_t> distinctPositiveIds(const std::vector<int>& ids)
{
    std::vector<int32_t> out;
    std::unordered_set<int32_t> seen;
    for (int id : ids)
        if (id >= 1 && seen.insert(id).second)
            out.push_back(id);
    return out;
}

// Clamps before narrowing, so a size above INT32_MAX becomes INT32_MAX instead of wrapping to a
// negative count.
int32_t countOf(std::size_t n)
{
    return static_cast<int32_t>(std::min<std::size_t>(n, INT32_MAX));
}

} // namespace

// Duplicates are dropped within an entry but not across entries, because face ids are numbered per
// mesh. Ids are not checked against the mesh.
int32_t countSelectedStepFaces(const StepFaceSelectionMap& map)
{
    int32_t total = 0;
    for (const auto& [uuid, ids] : map)
        total += countOf(distinctPositiveIds(ids).size());
    return total;
}

int32_t countCommittedStepFacesOfMeshes(const std::vector<Mesh*>& meshes)
{
    int32_t total = 0;
    // A mesh listed twice adds its faces once.
    std::unordered_set<Mesh*> seen;
    for (Mesh* mesh : meshes)
        if (mesh != nullptr && mesh->kind == MeshType::StepModel && seen.insert(mesh).second)
            total += countOf(collectCommittedStepFaceIds(mesh).size());
    return total;
}

int32_t countStepFaceSelectionDisplayUnits(const StepFaceSelectionMap& map, bool groupByHole)
{
    if (map.empty())
        return 0;
    Scene* scene = stepFaceMainScene();
    if (!groupByHole || scene == nullptr)
        return countSelectedStepFaces(map);
    int32_t total = 0;
    for (const auto& [uuid, faces] : map) {
        if (uuid.empty())
            continue;
        const std::vector<int32_t> ids = distinctPositiveIds(faces);
        if (ids.empty())
            continue;
        Mesh* mesh = scene->getMeshById(uuid);
        // Without usable records the faces cannot be assigned to holes, so each distinct id counts
        // as one unit.
        if (mesh == nullptr || mesh->kind != MeshType::StepModel ||
            !ensureCurrentStepFaceSignatures(mesh)) {
            total += countOf(ids.size());
            continue;
        }
        const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
        // Hole ids belong to one mesh, so the set starts afresh for each entry; hole 1 of two
        // meshes counts twice.
        std::unordered_set<int32_t> holes;
        for (int32_t id : ids) {
            const StepFaceRecord* r = findStepFaceRecord(records, id);
            // With faces 4 and 5 in hole 1 and face 9 loose, 4 adds one, 5 adds nothing and 9 adds
            // one, giving 2. An id with no record counts like a loose face.
            if (r != nullptr && r->inClosedHole && r->closedHoleId >= 1)
                total += holes.insert(r->closedHoleId).second ? 1 : 0;
            else
                ++total;
        }
    }
    return total;
}

int32_t countThreadWallProcessingUnits(const StepFaceSelectionMap& map)
{
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr)
        return 0;
    int32_t total = 0;
    std::unordered_set<Mesh*> counted;
    for (const auto& [uuid, faces] : map) {
        Mesh* mesh = scene->getMeshById(uuid);
        const std::vector<int32_t> ids =
            normalizeStepFaceIds(std::vector<int32_t>(faces.begin(), faces.end()));
        // The insert stands last, so only STEP meshes with ids are marked as counted. If another
        // entry resolves to the same mesh, its faces are counted singly instead of matching the
        // walls again.
        if (mesh == nullptr || ids.empty() || mesh->kind != MeshType::StepModel ||
            !counted.insert(mesh).second) {
            total += countOf(ids.size());
            continue;
        }
        const std::unordered_set<int32_t> selected(ids.begin(), ids.end());
        std::unordered_set<int32_t> covered;
        for (const ThreadWallFeature& wall : collectThreadWallFeatures(mesh)) {
            std::vector<int32_t> matched;
            for (int32_t id : wall.faceIds)
                if (selected.count(id))
                    matched.push_back(id);
            if (matched.empty())
                continue;
            // A closed hole selected in part counts as the pieces its selected faces split into,
            // and covers just those faces. Other walls count once and cover all their faces, even
            // when only some are selected.
            if (wall.isClosedHole && matched.size() < wall.faceIds.size()) {
                total += countOf(splitSelectedThreadWallFaces(mesh, wall, selected).size());
                covered.insert(matched.begin(), matched.end());
            } else {
                ++total;
                covered.insert(wall.faceIds.begin(), wall.faceIds.end());
            }
        }
        // Selected faces that no wall covered count one each. For ids {1, 2, 7} and an open wall
        // {1, 2, 3}, the wall adds one and face 7 another, giving 2.
        for (int32_t id : ids)
            total += covered.count(id) ? 0 : 1;
    }
    return total;
}

int32_t getStepFaceDisplayCount(StepFaceDisplayCountMode mode, const std::vector<Mesh*>& meshes,
                                const StepFaceSelectionMap& map, int32_t selectedObjectCount,
                                int32_t storedObjectCount)
{
    int32_t n = 0;
    using Mode = StepFaceDisplayCountMode;
    if (mode == Mode::HoleFeatures || mode == Mode::ThreadWalls) {
        // Only the hole and wall modes replace an empty map with the meshes' current selection;
        // the face and pocket modes below leave n at 0 and so fall through.
        const StepFaceSelectionMap m = map.empty() ? captureStepFaceSelectionMap(meshes) : map;
        n = mode == Mode::HoleFeatures ? countStepFaceSelectionDisplayUnits(m, true)
                                       : countThreadWallProcessingUnits(m);
    } else if ((mode == Mode::Faces || mode == Mode::ChooseTypeFaces ||
                mode == Mode::Pocket3DUnits) &&
               !map.empty()) {
        n = mode == Mode::Pocket3DUnits ? countPocket3DProcessingUnits(map)
                                        : countSelectedStepFaces(map);
    }
    if (n > 0)
        return n;
    return getStepFaceDisplayCount(meshes, selectedObjectCount, storedObjectCount);
}

int32_t getStepFaceDisplayCount(const std::vector<Mesh*>& meshes, int32_t selectedObjectCount,
                                int32_t storedObjectCount)
{
    const StepFaceChooseState& state = stepFaceChooseState();
    const bool threadHole = state.chooseSessionKind == StepFaceChooseSessionKind::ThreadHole;
    if (state.chooseSessionKind == StepFaceChooseSessionKind::ThreadWall) {
        const int32_t walls = countThreadWallProcessingUnits(captureStepFaceSelectionMap(meshes));
        // A wall session with no walls found goes on to the general fallbacks instead of showing
        // 0.
        if (walls > 0)
            return walls;
    }
    // Returns even when the count is 0, so a selection the user has emptied shows 0 and not an
    // older stored count.
    if (state.chooseSelectionChanged)
        return threadHole
                   ? countStepFaceSelectionDisplayUnits(captureStepFaceSelectionMap(meshes), true)
                   : countCommittedStepFacesOfMeshes(meshes);
    if (threadHole) {
        const int32_t committed = countCommittedStepFacesOfMeshes(meshes);
        if (committed > 0) {
            const int32_t holes =
                countStepFaceSelectionDisplayUnits(captureStepFaceSelectionMap(meshes), true);
            // Committed faces without a hole count still show as a face count, so the number does
            // not drop to 0.
            return holes > 0 ? holes : committed;
        }
    }
    if (state.hasCurrentChooseFaceSelectionContext) {
        const int32_t faces = countSelectedStepFaces(state.currentChooseFaceSelectionMap);
        if (faces > 0)
            return faces;
        if (state.currentChooseObjectCount > 0)
            return state.currentChooseObjectCount;
    }
    return storedObjectCount > 0 ? storedObjectCount : selectedObjectCount;
}

} // namespace StepFaceSelection
