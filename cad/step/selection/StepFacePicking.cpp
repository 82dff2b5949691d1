/*
 * Turns a picked face into a selection change: replace, add or remove. The three entry points read
 * the mesh's pickedFace and the choosing session, and handle the cases in a fixed order: a
 * pocket-finishing wall, then the bounds options of a similarity session, then thread sessions,
 * then the plain pick with optional growth. The growth functions work in place on selectedFaces
 * and pickedFace, so callers here save and restore these two fields where a result must be undone
 * or only read. The caller's mesh list is brought in line through syncSelectedMeshList, and a pick
 * handled here ends by marking the bounds dirty and notifying the session.
 */
#include "cad/step/selection/StepFacePicking.h"

#include "cad/step/selection/ChainFeatureGrowth.h"
#include "cad/step/selection/SimilarFaceSelection.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "cad/step/selection/ThreadHolePick.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>

namespace StepFaceSelection {

namespace {

bool hasPickedStepFace(const Mesh* mesh)
{
    return mesh && mesh->kind == MeshType::StepModel && mesh->pickedFace > 0;
}

// A pick that was taken: the choosing card learns that its selection
// changed, when a session runs.
bool pickTaken(Mesh* mesh)
{
    mesh->markBoundsDirty();
    markCurrentChooseFaceSelectionChanged();
    return true;
}

const StepFaceRecord* pickedRecord(Mesh* mesh)
{
    for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
        if (r.faceIndex == mesh->pickedFace)
            return &r;
    return nullptr;
}

// In a pocket-finishing choice a picked vertical wall is taken alone.
bool isPickedPocketFinishingWall(Mesh* mesh)
{
    // The order matters: the signatures are made current before pickedRecord reads the records,
    // and outside the pocket-finishing context neither step runs.
    return stepFaceChooseState().pocketFinishingChooseContext &&
           ensureCurrentStepFaceSignatures(mesh) && isPocketFinishingWallFace(pickedRecord(mesh));
}

bool similarityRuns()
{
    return stepFaceChooseState().chooseSessionKind == StepFaceChooseSessionKind::Similarity &&
           g_step_face_similarity_config().similarityChooseActive;
}

bool boundsOptionSet()
{
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    return config.pocketSameBoundsCenterZ || config.pocketSameBoundsSize;
}

bool isThreadSession(int32_t kind)
{
    return kind == StepFaceChooseSessionKind::ThreadHole ||
           kind == StepFaceChooseSessionKind::ThreadWall;
}

bool isThreadPickFace(Mesh* mesh, int32_t kind, int32_t face)
{
    return kind == StepFaceChooseSessionKind::ThreadHole ? isThreadHolePickFace(mesh, face)
                                                         : isThreadWallPickFace(mesh, face);
}

bool selectSimilarThread(Mesh* mesh, int32_t kind, bool replace, std::vector<Mesh*>* meshes)
{
    return kind == StepFaceChooseSessionKind::ThreadHole
               ? selectSimilarThreadHoles(mesh, replace, meshes)
               : selectSimilarThreadWalls(mesh, replace, meshes);
}

void dropPick(Mesh* mesh, int32_t face)
{
    // -1 means no pick, since hasPickedStepFace accepts only ids above 0.
    mesh->pickedFace = -1;
    std::vector<int32_t>& faces = mesh->selectedFaces;
    faces.erase(std::remove(faces.begin(), faces.end(), face), faces.end());
}

void growBySimilarity(Mesh* mesh)
{
    // The feature growth starts from whatever selection the chain growth has left on the mesh, not
    // from the pick alone.
    stepFaceChainSelection(mesh);
    stepFaceFeatureSelection(mesh);
}

} // namespace

bool selectPickedStepFace(Mesh* mesh, std::vector<Mesh*>& changed)
{
    if (!hasPickedStepFace(mesh))
        return false;
    // Kept as a copy, because the growth calls below work on the mesh and may leave another value
    // in pickedFace.
    const int32_t p = mesh->pickedFace;
    const StepFaceChooseState& state = stepFaceChooseState();
    const int32_t kind = state.chooseSessionKind;
    if (isPickedPocketFinishingWall(mesh)) {
        selectOnlyPickedStepFace(mesh, &changed);
        return pickTaken(mesh);
    }
    // The result is passed on as it is; pickTaken is not called on this path.
    if (similarityRuns() && boundsOptionSet())
        return selectSameBoundsFaces(mesh, StepFacePickMode::Replace, &changed);
    if (isThreadSession(kind)) {
        const bool pickable = isThreadPickFace(mesh, kind, p);
        if (pickable && selectSimilarThread(mesh, kind, true, &changed))
            return pickTaken(mesh);
        // Reached when the face is no thread face or when the growth from it failed. The pick is
        // written back first, since selectOnlyPickedStepFace reads the face from the mesh.
        if (state.allowPlainFacePick) {
            mesh->pickedFace = p;
            selectOnlyPickedStepFace(mesh, &changed);
            return pickTaken(mesh);
        }
        // Only a face that is no thread face is taken out of the selection; after a failed growth
        // from a valid one nothing more is changed here. Both cases report false without notifying
        // the session.
        if (!pickable) {
            removeStepFaceIdsFromSelection(mesh, {p});
            syncSelectedMeshList(mesh, changed);
        }
        return false;
    }
    // The old faces of this mesh are dropped before any growth, so the growth has the pick as its
    // single seed.
    mesh->selectedFaces = {p};
    if (g_step_face_similarity_config().similarityChooseActive)
        growBySimilarity(mesh);
    normalizeMeshStepFaceSelection(mesh);
    syncSelectedMeshList(mesh, changed);
    return pickTaken(mesh);
}

bool expandPickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection)
{
    if (!hasPickedStepFace(mesh))
        return false;
    const int32_t p = mesh->pickedFace;
    const StepFaceChooseState& state = stepFaceChooseState();
    const int32_t kind = state.chooseSessionKind;
    if (isPickedPocketFinishingWall(mesh)) {
        addStepFaceIdsToSelection(mesh, {p});
        syncSelectedMeshList(mesh, selection);
        return pickTaken(mesh);
    }
    if (similarityRuns() && boundsOptionSet())
        return selectSameBoundsFaces(mesh, StepFacePickMode::Add, &selection);
    const bool thread = isThreadSession(kind);
    const bool pickable = thread && isThreadPickFace(mesh, kind, p);
    // A face that cannot be picked in this thread session is deselected rather than added, and the
    // caller learns by false that the pick was not taken.
    if (thread && !pickable && !state.allowPlainFacePick) {
        deselectStepFace(mesh, p);
        syncSelectedMeshList(mesh, selection);
        return false;
    }
    // Saved before the pick is appended, so that a failed thread growth can be rolled back
    // completely. With {4} selected and 9 picked, the growth sees {4, 9}; on failure the list
    // returns to {4}, and 9 is added again only when plain picks are allowed.
    const std::vector<int32_t> savedFaces = mesh->selectedFaces;
    const int32_t savedPicked = mesh->pickedFace;
    std::vector<int32_t>& faces = mesh->selectedFaces;
    if (std::find(faces.begin(), faces.end(), p) == faces.end())
        faces.push_back(p);
    if (pickable) {
        if (selectSimilarThread(mesh, kind, false, &selection)) {
            syncSelectedMeshList(mesh, selection);
            return pickTaken(mesh);
        }
        mesh->selectedFaces = savedFaces;
        mesh->pickedFace = savedPicked;
        if (!state.allowPlainFacePick)
            return false;
        // The reference still names the mesh's own list, so it sees the restored faces here.
        if (std::find(faces.begin(), faces.end(), p) == faces.end())
            faces.push_back(p);
        mesh->pickedFace = p;
        syncSelectedMeshList(mesh, selection);
        return pickTaken(mesh);
    }
    // A thread session gets this far only with a face that is no thread face while plain picks are
    // allowed; such a face is added without growth.
    if (!thread && g_step_face_similarity_config().similarityChooseActive)
        growBySimilarity(mesh);
    syncSelectedMeshList(mesh, selection);
    return pickTaken(mesh);
}

bool removePickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection)
{
    if (!hasPickedStepFace(mesh))
        return false;
    const int32_t p = mesh->pickedFace;
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    const int32_t kind = stepFaceChooseState().chooseSessionKind;
    if (isPickedPocketFinishingWall(mesh)) {
        deselectStepFace(mesh, p);
        syncSelectedMeshList(mesh, selection);
        return pickTaken(mesh);
    }
    if (similarityRuns()) {
        if (boundsOptionSet())
            return selectSameBoundsFaces(mesh, StepFacePickMode::Remove, &selection);
        // Without chain or feature selection there is no group to take back, so only the picked
        // face goes.
        if (config.chainSelection || config.featureSelection)
            removeStepFaceSimilaritySelection(mesh);
        else
            dropPick(mesh, p);
    } else if (kind == StepFaceChooseSessionKind::ThreadHole) {
        // When no group of similar holes could be removed, the pick alone is dropped and the list
        // is synced here, since the thread branches return before the common sync below.
        if (!removeSimilarThreadHoles(mesh, &selection)) {
            dropPick(mesh, p);
            syncSelectedMeshList(mesh, selection);
        }
    } else if (kind == StepFaceChooseSessionKind::ThreadWall) {
        if (!removeSimilarThreadWalls(mesh, &selection)) {
            dropPick(mesh, p);
            syncSelectedMeshList(mesh, selection);
        }
    } else {
        dropPick(mesh, p);
    }
    if (isThreadSession(kind)) {
        mesh->markBoundsDirty();
        markCurrentChooseFaceSelectionChanged();
        return true;
    }
    syncSelectedMeshList(mesh, selection);
    return pickTaken(mesh);
}

void removeStepFaceSimilaritySelection(Mesh* mesh)
{
    if (!hasPickedStepFace(mesh))
        return;
    const int32_t p = mesh->pickedFace;
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    std::vector<int32_t> ids;
    if (stepFaceChooseState().chooseSessionKind == StepFaceChooseSessionKind::ThreadHole) {
        ids = collectGrowthFromPickedFace(mesh, stepFaceThreadHoleSelection);
    } else if (config.similarityChooseActive) {
        // Each growth is run from the pick alone, unlike when adding, where the second continues
        // from the first. The results are united: a chain of {2, 5} and a feature of {5, 8} remove
        // {2, 5, 8}.
        if (config.chainSelection)
            ids = collectGrowthFromPickedFace(mesh, stepFaceChainSelection);
        if (config.featureSelection) {
            const std::vector<int32_t> feature =
                collectGrowthFromPickedFace(mesh, stepFaceFeatureSelection);
            ids.insert(ids.end(), feature.begin(), feature.end());
        }
    }
    // When no growth ran or none returned a face, the removal still covers the picked face itself.
    if (ids.empty())
        ids = {p};
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    removeStepFaceIdsFromSelection(mesh, ids);
}

// Runs a growth as a query: the selection is replaced by the pick alone, the growth edits it in
// place, and the outcome is copied out before the old state returns. Only the two fields saved
// here are restored, so whatever else a growth changes stays changed.
std::vector<int32_t> collectGrowthFromPickedFace(Mesh* mesh,
                                                 const std::function<void(Mesh*)>& growth)
{
    if (!growth || mesh == nullptr || mesh->pickedFace < 1)
        return {};
    const std::vector<int32_t> savedFaces = mesh->selectedFaces;
    const int32_t savedPicked = mesh->pickedFace;
    mesh->selectedFaces = {savedPicked};
    growth(mesh);
    std::vector<int32_t> grown = mesh->selectedFaces;
    mesh->selectedFaces = savedFaces;
    mesh->pickedFace = savedPicked;
    return grown;
}

void selectOnlyPickedStepFace(Mesh* mesh, std::vector<Mesh*>* meshes)
{
    if (mesh == nullptr)
        return;
    // Read before the loop, because the mesh may itself be among the visible ones and would then
    // have its pick reset to -1.
    const int32_t p = mesh->pickedFace;
    for (Mesh* m : collectVisibleStepMeshesInScene()) {
        m->selectedFaces.clear();
        m->pickedFace = -1;
    }
    mesh->selectedFaces = {p};
    mesh->pickedFace = p;
    normalizeMeshStepFaceSelection(mesh);
    if (meshes != nullptr) {
        // Emptied before the sync so that no mesh from an earlier selection stays listed.
        meshes->clear();
        syncSelectedMeshList(mesh, *meshes);
    }
}

// Drops null entries and repeats while keeping the order of first appearance: A, null, B, A
// becomes A, B. The search is linear for each entry, so the cost grows with the square of the
// list's length.
void normalizeSelectedMeshes(std::vector<Mesh*>& meshes)
{
    std::vector<Mesh*> seen;
    seen.reserve(meshes.size());
    for (Mesh* mesh : meshes)
        if (mesh && std::find(seen.begin(), seen.end(), mesh) == seen.end())
            seen.push_back(mesh);
    meshes.swap(seen);
}

void logStepHoverFaceIfChanged(int32_t)
{
}

} // namespace StepFaceSelection
