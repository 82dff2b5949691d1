/*
 * Spreads one picked face to similar faces on the visible STEP models of the main scene, or
 * withdraws such a set again. Likeness is judged by bounding box, by closed hole or by thread
 * wall. In each case the matching ids are collected model by model, then added to or removed from
 * the model's selection, and the caller's optional mesh list is brought into line. The two thread
 * variants share one routine for selecting and one for withdrawing and differ in the collector
 * they pass in. The pick is read from the mesh's pickedFace, which clearing a selection resets, so
 * it has to be copied first.
 */
#include "cad/step/selection/SimilarFaceSelection.h"

#include "cad/step/selection/ChainFeatureGrowth.h"
#include "cad/step/selection/ClosedHoleIndex.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "cad/step/selection/ThreadHolePick.h"
#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopViewHoles.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

bool isStepModelMesh(const Mesh* mesh)
{
    return mesh != nullptr && mesh->kind == MeshType::StepModel;
}

// Scans in record order and returns the first hit. The pointer leads into the vector, so it is
// good only until the records are rebuilt.
const StepFaceRecord* firstRecordWithId(const std::vector<StepFaceRecord>& records, int32_t id)
{
    for (const StepFaceRecord& r : records)
        if (r.faceIndex == id)
            return &r;
    return nullptr;
}

// Callers must test usable before comparing: the sizes of an unusable box are all 0, so two such
// boxes would match each other.
struct BoundsBox
{
    bool usable = false;
    double centreZ = 0.0, dx = 0.0, dy = 0.0, dz = 0.0;
};

BoundsBox boxOf(const StepFaceRecord* r)
{
    BoundsBox box;
    if (r == nullptr || !r->worldBoxValid)
        return box;
    // Infinite, NaN or reversed bounds make the box unusable. Equal bounds are accepted, since a
    // horizontal plane has no height.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(r->worldBoxMin[k]) || !std::isfinite(r->worldBoxMax[k]) ||
            !(r->worldBoxMin[k] <= r->worldBoxMax[k]))
            return box;
    box.usable = true;
    box.centreZ = r->worldBoxMin[2] + 0.5 * (r->worldBoxMax[2] - r->worldBoxMin[2]);
    box.dx = r->worldBoxMax[0] - r->worldBoxMin[0];
    box.dy = r->worldBoxMax[1] - r->worldBoxMin[1];
    box.dz = r->worldBoxMax[2] - r->worldBoxMin[2];
    return box;
}

// Compares only what the two flags ask for, within 0.001. With both flags off any two boxes match,
// so the caller has to rule that case out.
bool sameBounds(const BoundsBox& p, const BoundsBox& r, bool centreZ, bool size)
{
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.001; };
    if (centreZ && !near(p.centreZ, r.centreZ))
        return false;
    // The footprint may be turned by a quarter: 10 x 4 x 2 matches 4 x 10 x 2, but not 10 x 2 x 4,
    // because the height has to agree by itself.
    if (size && !(near(p.dz, r.dz) && ((near(p.dx, r.dx) && near(p.dy, r.dy)) ||
                                       (near(p.dx, r.dy) && near(p.dy, r.dx)))))
        return false;
    return true;
}

void clearSelection(Mesh* mesh)
{
    mesh->selectedFaces.clear();
    mesh->pickedFace = -1;
}

// Takes the ids out of the mesh's selection; whether it became shorter.
bool withdraw(Mesh* mesh, const std::vector<int32_t>& ids)
{
    const std::size_t before = mesh->selectedFaces.size();
    removeStepFaceIdsFromSelection(mesh, ids);
    return mesh->selectedFaces.size() < before;
}

// Whether the hole has records and none is shaded, with the feature
// shading made valid first.
bool isUnshadedHole(Mesh* mesh, int32_t closedHoleId)
{
    return closedHoleId >= 1 && ensureTopShading(mesh, TopShadingSlot::Feature, true, 1.0, 1.0) &&
           !isClosedHoleTopShaded(mesh->stepFaceCache->stepFaceWorldRecords, closedHoleId);
}

bool findWallOf(Mesh* mesh, int32_t faceId, ThreadWallFeature& wall)
{
    for (ThreadWallFeature& w : collectThreadWallFeatures(mesh))
        if (std::find(w.faceIds.begin(), w.faceIds.end(), faceId) != w.faceIds.end()) {
            // The features live only as long as this loop, so the match is moved out rather than
            // pointed to. Without a match the caller's object is left untouched.
            wall = std::move(w);
            return true;
        }
    return false;
}

bool isUsableWall(Mesh* mesh, const ThreadWallFeature& wall)
{
    if (wall.faceIds.empty())
        return false;
    // Shading matters only for closed holes; any other wall with faces is usable as it is.
    return !wall.isClosedHole || isUnshadedHole(mesh, wall.closedHoleId);
}

// Steps 4 to 6 of a thread group pick: every visible model takes the ids
// `collect` finds on it; false (pick withdrawn) when none does.
template <typename Collect>
bool selectThreadGroup(Mesh* mesh, int32_t picked, bool replace, std::vector<Mesh*>* meshes,
                       Collect&& collect)
{
    std::vector<Mesh*> touched;
    for (Mesh* m : collectVisibleStepMeshesInScene()) {
        const std::vector<int32_t> ids = collect(m);
        // With replace every visible model is cleared, also one without a match, so that no
        // earlier faces survive beside the new group.
        if (replace)
            clearSelection(m);
        if (ids.empty())
            continue;
        addStepFaceIdsToSelection(m, ids);
        normalizeMeshStepFaceSelection(m);
        touched.push_back(m);
    }
    // Nothing matched anywhere, so the picked face is given up as well. With replace, the visible
    // models have already been cleared at this point.
    if (touched.empty()) {
        deselectStepFace(mesh, picked);
        return false;
    }
    if (meshes != nullptr) {
        // Replace makes the list exactly the models that took faces; otherwise only those models
        // are synced into the existing list.
        if (replace)
            *meshes = touched;
        else
            for (Mesh* m : touched)
                syncSelectedMeshList(m, *meshes);
    }
    return true;
}

template <typename Collect> bool withdrawThreadGroup(std::vector<Mesh*>* meshes, Collect&& collect)
{
    bool shorter = false;
    for (Mesh* m : collectVisibleStepMeshesInScene()) {
        const std::vector<int32_t> ids = collect(m);
        if (ids.empty())
            continue;
        // The call has to stand to the left of the ||. The other way round it would be skipped as
        // soon as one model had become shorter, and later models would keep their faces.
        shorter = withdraw(m, ids) || shorter;
        if (meshes != nullptr)
            syncSelectedMeshList(m, *meshes);
    }
    return shorter;
}

} // namespace

std::vector<Mesh*> collectVisibleStepMeshesInScene()
{
    std::vector<Mesh*> found;
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr)
        return found;
    std::unordered_set<Mesh*> seen;
    for (const auto& [name, roots] : scene->layers)
        for (Mesh* root : roots) {
            if (root == nullptr)
                continue;
            root->traverse([&](Mesh* m) {
                // The seen test comes first, so a mesh reachable through several layers or roots
                // is listed once. Each mesh listed has passed the refresh, which lets callers read
                // its stepFaceCache directly.
                if (m != nullptr && seen.insert(m).second && isStepModelMesh(m) &&
                    m->visibility() && ensureCurrentStepFaceSignatures(m))
                    found.push_back(m);
            });
        }
    return found;
}

bool selectSameBoundsFaces(Mesh* mesh, StepFacePickMode mode, std::vector<Mesh*>* meshes)
{
    if (mesh == nullptr || mesh->pickedFace < 1 || !ensureCurrentStepFaceSignatures(mesh))
        return false;
    // Copied because clearing the selection in Replace mode sets pickedFace to -1.
    const int32_t p = mesh->pickedFace;
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    const bool centreZ = config.pocketSameBoundsCenterZ;
    const bool size = config.pocketSameBoundsSize;
    const StepFaceRecord* picked = firstRecordWithId(mesh->stepFaceCache->stepFaceWorldRecords, p);
    // This flag and the reference box are taken before the scene is walked, since refreshing
    // records there could leave the picked pointer dangling.
    const bool wallOnly = picked != nullptr && isPocketFinishingWallFace(picked);
    const BoundsBox reference = boxOf(picked);
    std::vector<Mesh*> models = collectVisibleStepMeshesInScene();
    // The picked mesh may be missing from the visible models, for example when it is hidden. It is
    // added so that its own pick is still handled.
    if (std::find(models.begin(), models.end(), mesh) == models.end())
        models.push_back(mesh);

    std::vector<std::pair<Mesh*, std::vector<int32_t>>> groups;
    for (Mesh* m : models) {
        std::vector<int32_t> ids;
        // A picked wall, a pick without usable bounds, or a configuration with both comparisons
        // off spreads to no other face; only the picked face itself is then taken, by the push
        // below.
        if (!wallOnly && reference.usable && (centreZ || size))
            for (const StepFaceRecord& r : m->stepFaceCache->stepFaceWorldRecords) {
                if (r.faceIndex < 1 || isPocketFinishingWallFace(&r))
                    continue;
                const BoundsBox box = boxOf(&r);
                if (box.usable && sameBounds(reference, box, centreZ, size))
                    ids.push_back(r.faceIndex);
            }
        if (m == mesh && std::find(ids.begin(), ids.end(), p) == ids.end())
            ids.push_back(p);
        groups.emplace_back(m, std::move(ids));
    }
    if (mode == StepFacePickMode::Replace) {
        if (meshes != nullptr) {
            // The list can hold meshes that are not among the visible models. They are cleared
            // here, before the list is emptied, as the loop after it would not reach them.
            for (Mesh* m : *meshes)
                if (isStepModelMesh(m))
                    clearSelection(m);
            meshes->clear();
        }
        for (Mesh* m : models)
            clearSelection(m);
    }
    for (auto& [m, ids] : groups) {
        if (mode == StepFacePickMode::Remove) {
            if (!ids.empty())
                removeStepFaceIdsFromSelection(m, ids);
        } else {
            addStepFaceIdsToSelection(m, ids);
        }
        // Runs for models without a match too, so that a model just cleared is also brought into
        // line with the list.
        normalizeMeshStepFaceSelection(m);
        if (meshes != nullptr)
            syncSelectedMeshList(m, *meshes);
    }
    markCurrentChooseFaceSelectionChanged();
    // True means that the pick was handled, not that a selection has changed.
    return true;
}

bool isThreadHoleChooseExcluded(const std::string& meshUuid, int32_t closedHoleId)
{
    const std::vector<LogicalClosedHoleId>& excluded =
        stepFaceChooseState().threadHoleExcludedLogicalHoleIds;
    if (closedHoleId < 1 || meshUuid.empty() || excluded.empty())
        return false;
    // Relies on the exclusion list being sorted by the ordering of LogicalClosedHoleId; in an
    // unsorted list, excluded holes could be missed.
    return std::binary_search(excluded.begin(), excluded.end(),
                              LogicalClosedHoleId{meshUuid, closedHoleId});
}

bool isThreadHolePickFace(Mesh* mesh, int32_t faceId)
{
    if (!isStepModelMesh(mesh) || faceId < 1 || !ensureCurrentStepFaceSignatures(mesh) ||
        !ensureTopShading(mesh, TopShadingSlot::Feature, true, 1.0, 1.0))
        return false;
    // Looked up only after the records and the shading are current, so that the flags read below
    // are up to date.
    const StepFaceRecord* s = firstRecordWithId(mesh->stepFaceCache->stepFaceWorldRecords, faceId);
    return s != nullptr && s->inClosedHole && s->closedHoleId >= 1 &&
           !isThreadHoleChooseExcluded(mesh->uuid, s->closedHoleId) &&
           !isClosedHoleTopShaded(mesh->stepFaceCache->stepFaceWorldRecords, s->closedHoleId);
}

std::vector<int32_t> collectSimilarThreadHoleFaceIds(Mesh* mesh, const StepFaceRecord& reference,
                                                     bool isPickedMesh, bool skipExcluded)
{
    std::vector<int32_t> ids;
    if (!isStepModelMesh(mesh) || !mesh->visibility() || !ensureCurrentStepFaceSignatures(mesh) ||
        !ensureTopShading(mesh, TopShadingSlot::Feature, true, 1.0, 1.0))
        return ids;
    const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
    const ClosedHoleIndex index = buildClosedHoleIndex(*mesh);
    // Each hole is judged once, by its first record. If hole 5 has faces 11, 12 and 13 in that
    // order, record 11 decides, all three ids are appended together, and 12 and 13 are then passed
    // over. A refused hole is not tried again either.
    std::unordered_set<int32_t> met;
    for (const StepFaceRecord& r : records) {
        const int32_t h = r.closedHoleId;
        if (!r.inClosedHole || h < 1 || !met.insert(h).second)
            continue;
        if ((skipExcluded && isThreadHoleChooseExcluded(mesh->uuid, h)) ||
            !isClosedHoleUnshaded(index.find(h)) ||
            !matchesThreadHoleChooseOptions(r, reference, isPickedMesh))
            continue;
        appendClosedHoleFaceIds(records, h, ids);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool selectSimilarThreadHoles(Mesh* mesh, bool replace, std::vector<Mesh*>* meshes)
{
    if (!isStepModelMesh(mesh) || mesh->pickedFace < 1 || !ensureCurrentStepFaceSignatures(mesh))
        return false;
    const int32_t p = mesh->pickedFace;
    const bool shading = ensureTopShading(mesh, TopShadingSlot::Feature, true, 1.0, 1.0);
    const StepFaceRecord* found = firstRecordWithId(mesh->stepFaceCache->stepFaceWorldRecords, p);
    // A pick that cannot stand for a thread hole is taken back, so no lone face stays selected
    // from a failed pick.
    if (!shading || found == nullptr || !found->inClosedHole || found->closedHoleId < 1) {
        deselectStepFace(mesh, p);
        return false;
    }
    // The records may be remade while other models are visited: keep a copy.
    const StepFaceRecord picked = *found;
    if (isThreadHoleChooseExcluded(mesh->uuid, picked.closedHoleId) ||
        isClosedHoleTopShaded(mesh->stepFaceCache->stepFaceWorldRecords, picked.closedHoleId)) {
        deselectStepFace(mesh, p);
        return false;
    }
    return selectThreadGroup(mesh, p, replace, meshes, [&](Mesh* m) {
        return collectSimilarThreadHoleFaceIds(m, picked, m == mesh, true);
    });
}

bool removeSimilarThreadHoles(Mesh* mesh, std::vector<Mesh*>* meshes)
{
    if (!isStepModelMesh(mesh) || mesh->pickedFace < 1 || !ensureCurrentStepFaceSignatures(mesh))
        return false;
    const StepFaceRecord* found =
        firstRecordWithId(mesh->stepFaceCache->stepFaceWorldRecords, mesh->pickedFace);
    if (found == nullptr || !found->inClosedHole || found->closedHoleId < 1)
        return false;
    const StepFaceRecord picked = *found;
    // Excluded holes are collected here as well, so a hole that was excluded after being selected
    // can still be withdrawn.
    return withdrawThreadGroup(meshes, [&](Mesh* m) {
        return collectSimilarThreadHoleFaceIds(m, picked, m == mesh, false);
    });
}

bool isThreadWallPickFace(Mesh* mesh, int32_t faceId)
{
    ThreadWallFeature wall;
    return mesh != nullptr && findWallOf(mesh, faceId, wall) && isUsableWall(mesh, wall);
}

std::vector<int32_t> collectSimilarThreadWallFaceIds(Mesh* mesh, const ThreadWallFeature& reference,
                                                     int32_t pickedFaceId, bool isPickedMesh)
{
    std::vector<int32_t> ids;
    if (!isStepModelMesh(mesh) || !mesh->visibility())
        return ids;
    const StepFaceChooseState& state = stepFaceChooseState();
    for (const ThreadWallFeature& f : collectThreadWallFeatures(mesh)) {
        // Closed holes are compared only with closed holes, and other walls only with other walls,
        // whatever the options say.
        if (f.faceIds.empty() || f.isClosedHole != reference.isClosedHole)
            continue;
        if (f.isClosedHole && !isUnshadedHole(mesh, f.closedHoleId))
            continue;
        bool taken = true;
        // Same diameter and same depth must both hold when both are on, and either one makes
        // threadMatchAnyHole irrelevant. With neither on, threadMatchAnyHole takes every wall that
        // got this far; with all three off, only the picked wall itself is taken, and only on its
        // own mesh.
        if (state.threadMatchSameDiameter || state.threadMatchSameDepth) {
            // The tolerance of 0.1 applies to the diameter: radii 3.00 and 3.04 differ by 0.08 and
            // match, 3.00 and 3.06 differ by 0.12 and do not. The negated <= also refuses NaN.
            if (state.threadMatchSameDiameter &&
                !(std::abs(2.0 * (f.radius - reference.radius)) <= 0.1))
                taken = false;
            // Only the length counts, not the position: a wall from 0 to 12 matches one from 5 to
            // 17.
            if (state.threadMatchSameDepth &&
                !(std::abs((f.zMax - f.zMin) - (reference.zMax - reference.zMin)) <= 0.1))
                taken = false;
        } else if (!state.threadMatchAnyHole) {
            taken = isPickedMesh &&
                    std::find(f.faceIds.begin(), f.faceIds.end(), pickedFaceId) != f.faceIds.end();
        }
        if (taken)
            ids.insert(ids.end(), f.faceIds.begin(), f.faceIds.end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool selectSimilarThreadWalls(Mesh* mesh, bool replace, std::vector<Mesh*>* meshes)
{
    if (!isStepModelMesh(mesh) || mesh->pickedFace < 1)
        return false;
    // The collector below needs this copy: with replace, the mesh's own pickedFace may already be
    // cleared while later models are visited.
    const int32_t p = mesh->pickedFace;
    ThreadWallFeature wall;
    if (!findWallOf(mesh, p, wall) || !isUsableWall(mesh, wall)) {
        deselectStepFace(mesh, p);
        return false;
    }
    return selectThreadGroup(mesh, p, replace, meshes, [&](Mesh* m) {
        return collectSimilarThreadWallFaceIds(m, wall, p, m == mesh);
    });
}

bool removeSimilarThreadWalls(Mesh* mesh, std::vector<Mesh*>* meshes)
{
    if (mesh == nullptr)
        return false;
    const int32_t p = mesh->pickedFace;
    ThreadWallFeature wall;
    // Withdrawing needs the wall only as a reference, so unlike selecting it neither asks whether
    // the wall is usable nor deselects the pick on failure.
    if (!findWallOf(mesh, p, wall))
        return false;
    return withdrawThreadGroup(
        meshes, [&](Mesh* m) { return collectSimilarThreadWallFaceIds(m, wall, p, m == mesh); });
}

} // namespace StepFaceSelection
