/*
 * Swaps an operation's STEP face choice into the scene meshes and later puts back what they held.
 * The backup is keyed by raw mesh pointers, so the meshes must live until the restore. When two
 * loans overlap on a mesh, the later backup holds the earlier loan's faces, so they must be
 * restored in reverse order.
 */
#include "workspace/StepFaceLoan.h"

#include "model/Paths.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Application.h"

#include <algorithm>
#include <string>

StepFaceSelectionBackup applyPathStepFaceSelection(Paths* path, WholePickedModels whole)
{
    StepFaceSelectionBackup backup;
    Application* app = Application::this_instance;
    if (!path || !app || !app->getScene())
        return backup;
    Scene* scene = app->getScene();
    // A copy, so the entries added below do not reach the operation; emplace leaves a model that
    // already has an entry unchanged.
    Paths::FaceSelectionMap lent = path->getStepMeshFaceSelectionMap();
    // A model picked whole is kept out of the map; its selection in the view
    // is then another card's pick.
    if (whole == WholePickedModels::SelectNoFace)
        for (const std::string& uuid : path->getSelectedMeshesUuid())
            lent.emplace(uuid, std::vector<int32_t>());
    for (const auto& [uuid, ids] : lent) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (!mesh || mesh->kind != MeshType::StepModel)
            continue;
        const Mesh& held = *mesh;
        backup[mesh] = MeshFaceSelectionState{held.selectedFaces, held.pickedFace,
                                              *held.savedSelectedFaces, held.savedPickedFace};
        // For ids 7, 0, 3, 7 the mesh gets faces 7, 3 and current face 3.
        std::vector<int32_t> faces;
        for (int32_t id : ids) {
            if (id > 0 && std::find(faces.begin(), faces.end(), id) == faces.end())
                faces.push_back(id);
        }
        const int32_t current = faces.empty() ? -1 : faces.back();
        mesh->selectedFaces = faces;
        mesh->savedSelectedFaces = faces;
        mesh->pickedFace = current;
        mesh->savedPickedFace = current;
    }
    return backup;
}

void restoreStepFaceSelectionBackup(StepFaceSelectionBackup& backup)
{
    for (auto& [mesh, state] : backup) {
        if (!mesh)
            continue;
        mesh->selectedFaces = state.selectedFaces;
        mesh->pickedFace = state.pickedFace;
        mesh->savedSelectedFaces = state.savedSelectedFaces;
        mesh->savedPickedFace = state.savedPickedFace;
    }
    // Emptied so that a second restore does nothing and cannot overwrite a newer selection.
    backup.clear();
}
