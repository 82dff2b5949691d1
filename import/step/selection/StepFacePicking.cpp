/*
 * Applies a click on a STEP face to the mesh's committed faces. Select, expand and remove share
 * one path: check the pick, edit selectedFaces, bring the caller's mesh list in step, then mark
 * the bounds dirty and report the change. A refused pick returns before anything is touched.
 */
#include "StepFacePicking.h"

#include "StepFaceSelectionMaps.h"

#include "Mesh.h"
#include "MeshType.h"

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

} // namespace

bool selectPickedStepFace(Mesh* mesh, std::vector<Mesh*>& changed)
{
    if (!hasPickedStepFace(mesh))
        return false;
    // Replaces the whole list, so {2, 5} with face 7 picked becomes {7}.
    mesh->selectedFaces = {mesh->pickedFace};
    normalizeMeshStepFaceSelection(mesh);
    syncSelectedMeshList(mesh, changed);
    return pickTaken(mesh);
}

bool expandPickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection)
{
    if (!hasPickedStepFace(mesh))
        return false;
    std::vector<int32_t>& faces = mesh->selectedFaces;
    // The search keeps ids unique: picking 5 again in {2, 5} adds nothing, yet still counts as a
    // pick taken.
    if (std::find(faces.begin(), faces.end(), mesh->pickedFace) == faces.end())
        faces.push_back(mesh->pickedFace);
    syncSelectedMeshList(mesh, selection);
    return pickTaken(mesh);
}

bool removePickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection)
{
    if (!hasPickedStepFace(mesh))
        return false;
    // Copied first, since pickedFace is cleared before the id is erased from the list.
    const int32_t picked = mesh->pickedFace;
    mesh->pickedFace = -1;
    std::vector<int32_t>& faces = mesh->selectedFaces;
    faces.erase(std::remove(faces.begin(), faces.end(), picked), faces.end());
    // A mesh keeping faces makes its largest one the picked face.
    syncSelectedMeshList(mesh, selection);
    return pickTaken(mesh);
}

void normalizeSelectedMeshes(std::vector<Mesh*>& meshes)
{
    // Built aside because meshes is being iterated: {A, null, B, A} ends as {A, B}.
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
