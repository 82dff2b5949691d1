/*
 * Splits a list of face ids into edge-connected groups by flood fill, and gathers STEP meshes from
 * a scene subtree. Both groupings first normalize the ids, then keep a set of faces not yet
 * assigned and grow one group at a time from the smallest of them with an explicit stack. The
 * plain grouping follows the neighbour lists alone; the connected one also asks the orientation
 * test and hands over to the plain one when the cache lacks data for it.
 */
#include "cad/step/selection/StepFaceGroups.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceOrientation.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

std::unordered_set<int32_t> remainingFaceSet(const std::vector<int32_t>& ids)
{
    std::unordered_set<int32_t> set;
    // The reserve that follows sizes the buckets by the load factor in force, so the factor has to
    // be set first.
    set.max_load_factor(1.0f);
    set.reserve(ids.size());
    set.insert(ids.begin(), ids.end());
    return set;
}

} // namespace

std::vector<int32_t> normalizeStepFaceIds(const std::vector<int32_t>& faceIds)
{
    std::vector<int32_t> ids;
    ids.reserve(faceIds.size());
    for (int32_t id : faceIds)
        if (id >= 1)
            ids.push_back(id);
    // std::unique drops only adjacent repeats, so the sort must come first: {5, 0, 3, 5} is
    // filtered to {5, 3, 5}, sorted to {3, 5, 5} and ends as {3, 5}.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<std::vector<int32_t>> collectAdjacentStepFaceGroups(Mesh* mesh,
                                                                const std::vector<int32_t>& faceIds)
{
    std::vector<std::vector<int32_t>> groups;
    if (mesh == nullptr || mesh->kind != MeshType::StepModel)
        return groups;
    const std::vector<int32_t> ids = normalizeStepFaceIds(faceIds);
    if (ids.empty())
        return groups;
    const StepFaceCache& cache = *mesh->stepFaceCache;
    if (cache.stepFaceNeighbours.empty()) {
        for (int32_t id : ids)
            groups.push_back({id});
        return groups;
    }
    std::unordered_set<int32_t> remaining = remainingFaceSet(ids);
    for (int32_t start : ids) {
        // The erase both tests and claims the face. With ids {2, 3, 7} and an edge between 2 and
        // 3, the start at 2 also claims 3, the start at 3 is skipped, and the result is {2, 3} and
        // {7}.
        if (remaining.erase(start) == 0)
            continue;
        std::vector<int32_t> group;
        std::vector<int32_t> stack{start};
        while (!stack.empty()) {
            const int32_t u = stack.back();
            stack.pop_back();
            group.push_back(u);
            // A neighbour is claimed when pushed, not when popped, so no face gets onto the stack
            // twice. Faces outside the given ids are not in the set, so they cannot bridge two
            // groups.
            if (const std::vector<int32_t>* neighbours = stepFaceNeighboursOf(cache, u))
                for (int32_t v : *neighbours)
                    if (remaining.erase(v) != 0)
                        stack.push_back(v);
        }
        std::sort(group.begin(), group.end());
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<std::vector<int32_t>>
collectConnectedStepFaceGroups(Mesh* mesh, const std::vector<int32_t>& faceIds)
{
    std::vector<std::vector<int32_t>> groups;
    if (mesh == nullptr || mesh->kind != MeshType::StepModel)
        return groups;
    const std::vector<int32_t> ids = normalizeStepFaceIds(faceIds);
    if (ids.empty())
        return groups;
    const StepFaceCache& cache = *mesh->stepFaceCache;
    const std::vector<StepFaceRecord>& records = cache.stepFaceWorldRecords;
    if (cache.stepFaceNeighbours.empty() || records.empty())
        return collectAdjacentStepFaceGroups(mesh, ids);
    StepFaceSimilarityConfig config = g_step_face_similarity_config();
    // The config is a local copy, so switching the height band off here leaves the process-wide
    // setting alone.
    config.chainWithinSeedHeight = false;
    std::unordered_set<int32_t> remaining = remainingFaceSet(ids);
    for (int32_t start : ids) {
        if (remaining.erase(start) == 0)
            continue;
        // With the height band off, the seed matters only by being there: a start face without a
        // record fails the join test for each neighbour and ends as a group of its own.
        const StepFaceRecord* seed = findStepFaceRecord(records, start);
        std::vector<int32_t> group;
        std::vector<int32_t> stack{start};
        while (!stack.empty()) {
            const int32_t u = stack.back();
            stack.pop_back();
            group.push_back(u);
            const std::vector<int32_t>* neighbours = stepFaceNeighboursOf(cache, u);
            if (neighbours == nullptr)
                continue;
            const StepFaceRecord* current = findStepFaceRecord(records, u);
            for (int32_t v : *neighbours) {
                // A neighbour that fails stays and may join through another face.
                if (remaining.count(v) != 0 &&
                    canJoinStepFaceGroup(seed, current, findStepFaceRecord(records, v), config)) {
                    remaining.erase(v);
                    stack.push_back(v);
                }
            }
        }
        std::sort(group.begin(), group.end());
        groups.push_back(std::move(group));
    }
    return groups;
}

void collectStepMeshesRecursive(Mesh* mesh, std::vector<Mesh*>& out)
{
    if (mesh == nullptr)
        return;
    // A STEP mesh without geometry or enabled face ids is treated like any other node, and its
    // children are still searched.
    if (mesh->kind == MeshType::StepModel && mesh->geometry != nullptr &&
        mesh->geometry->face_id.enabled) {
        out.push_back(mesh);
        return;
    }
    for (Mesh* child : mesh->children)
        collectStepMeshesRecursive(child, out);
}

} // namespace StepFaceSelection
