#include "StepFacePicking.h"

#include "Mesh.h"
#include "MeshType.h"

#include <algorithm>

namespace StepFaceSelection {

namespace {

bool hasPickedStepFace(const Mesh* mesh)
{
    return mesh && mesh->kind == MeshType::StepModel && mesh->pickedFace > 0;
}

void appendOnce(std::vector<Mesh*>& list, Mesh* mesh)
{
    if (std::find(list.begin(), list.end(), mesh) == list.end())
        list.push_back(mesh);
}

} // namespace

bool selectPickedStepFace(Mesh* mesh, std::vector<Mesh*>& changed)
{
    if (!hasPickedStepFace(mesh))
        return false;
    mesh->selectedFaces = {mesh->pickedFace};
    mesh->markBoundsDirty();
    appendOnce(changed, mesh);
    return true;
}

bool expandPickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection)
{
    if (!hasPickedStepFace(mesh))
        return false;
    std::vector<int32_t>& faces = mesh->selectedFaces;
    if (std::find(faces.begin(), faces.end(), mesh->pickedFace) == faces.end())
        faces.push_back(mesh->pickedFace);
    mesh->markBoundsDirty();
    appendOnce(selection, mesh);
    return true;
}

bool removePickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection)
{
    if (!hasPickedStepFace(mesh))
        return false;
    std::vector<int32_t>& faces = mesh->selectedFaces;
    faces.erase(std::remove(faces.begin(), faces.end(), mesh->pickedFace), faces.end());
    if (faces.empty()) {
        mesh->pickedFace = -1;
        selection.erase(std::remove(selection.begin(), selection.end(), mesh), selection.end());
    } else {
        mesh->pickedFace = faces.back();
        appendOnce(selection, mesh);
    }
    mesh->markBoundsDirty();
    return true;
}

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

bool rebuildStepFaceCacheFromSource(Mesh* mesh)
{
    if (!mesh)
        return false;
    bool found = false;
    bool usable = true;
    mesh->traverse([&](Mesh* node) {
        if (node->kind != MeshType::StepModel || node->stepFaceCount <= 0)
            return;
        found = true;
        if (node->stepFaceCache.stepFaceRecords.empty())
            usable = false;
    });
    return found && usable;
}

} // namespace StepFaceSelection
