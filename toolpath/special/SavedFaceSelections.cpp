/*
 * Keeps a copy of each STEP mesh's selection for the lifetime of the object and writes it back at
 * the end.
 */
#include "toolpath/special/SavedFaceSelections.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

namespace SpecialPaths {

SavedFaceSelections::SavedFaceSelections(const std::vector<Mesh*>& meshes)
{
    for (Mesh* mesh : meshes)
        if (mesh != nullptr && mesh->kind == MeshType::StepModel)
            saved.emplace(mesh, std::make_pair(mesh->selectedFaces, mesh->pickedFace));
}

SavedFaceSelections::~SavedFaceSelections()
{
    // The keys are plain pointers that are written through here, so the saved meshes must outlive
    // this object.
    for (auto& entry : saved) {
        entry.first->selectedFaces = entry.second.first;
        entry.first->pickedFace = entry.second.second;
    }
}

void SavedFaceSelections::select(Mesh* mesh, const std::vector<int32_t>& faceIds)
{
    if (faceIds.empty() || saved.count(mesh) == 0)
        return;
    mesh->selectedFaces = faceIds;
    mesh->pickedFace = faceIds.back();
}

} // namespace SpecialPaths
