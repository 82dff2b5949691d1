/*
 * Converts face choices between the fields of the meshes and a map keyed by mesh uuid, and edits
 * one mesh's choice in place. Capturing reads the committed ids; restoring overwrites the mesh
 * fields, then selects those meshes and sends the selection signal. The edit helpers share
 * selectedFaces and pickedFace: adding ids leaves the picked face alone, and normalizing brings
 * the two back into agreement, which syncing a mesh list does before it looks at the faces.
 */
#include "cad/step/selection/StepFaceSelectionMaps.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "scene/Sigs.h"

#include <algorithm>
#include <set>

namespace StepFaceSelection {

namespace {

Scene* mainScene()
{
    SceneView* view = SceneView::current();
    return view ? view->mainScene : nullptr;
}

bool isStepModel(const Mesh* mesh)
{
    return mesh && mesh->kind == MeshType::StepModel;
}

} // namespace

StepFaceSelectionMap captureStepFaceSelectionMap(const std::vector<Mesh*>& meshes)
{
    StepFaceSelectionMap map;
    std::set<const Mesh*> visited;
    for (Mesh* mesh : meshes) {
        if (!isStepModel(mesh) || !visited.insert(mesh).second)
            continue;
        std::vector<int32_t> ids = collectCommittedStepFaceIds(mesh);
        if (!ids.empty())
            map[mesh->uuid] = std::move(ids);
    }
    return map;
}

StepFaceSelectionMap captureCurrentStepFaceSelectionMap()
{
    Scene* scene = mainScene();
    return scene ? captureStepFaceSelectionMap(scene->selectedMeshes) : StepFaceSelectionMap{};
}

int32_t restoreStepFaceSelectionMapToScene(const StepFaceSelectionMap& map)
{
    Scene* scene = mainScene();
    if (!scene || map.empty())
        return 0;
    std::vector<Mesh*> restored;
    int32_t count = 0;
    for (const auto& [uuid, ids] : map) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (!isStepModel(mesh) || !mesh->visibility())
            continue;
        std::vector<int32_t>& faces = mesh->selectedFaces;
        faces.clear();
        for (int32_t id : ids)
            if (id >= 1 && std::find(faces.begin(), faces.end(), id) == faces.end())
                faces.push_back(id);
        // An entry without a usable id clears both the live and the saved choice of the mesh, and
        // the mesh stays out of the list to be selected.
        if (faces.empty()) {
            mesh->pickedFace = -1;
            mesh->savedPickedFace = -1;
            mesh->savedSelectedFaces.reset();
            continue;
        }
        // The last id in map order becomes the picked face, not the largest: {7, 3, 7, 0} is
        // stored as {7, 3} with 3 picked.
        mesh->pickedFace = faces.back();
        mesh->savedSelectedFaces = faces;
        mesh->savedPickedFace = mesh->pickedFace;
        restored.push_back(mesh);
        count += static_cast<int32_t>(faces.size());
    }
    // With no face restored, the scene's own selection is not replaced and no signal goes out.
    if (count > 0) {
        markCurrentChooseFaceSelectionChanged();
        scene->selectMeshes(restored, true);
        Sigs::get()->sigSelectionChanged(scene->selectedMeshes, false);
    }
    return count;
}

void addStepFaceIdsToSelection(Mesh* mesh, const std::vector<int32_t>& ids)
{
    if (!mesh)
        return;
    std::vector<int32_t>& faces = mesh->selectedFaces;
    // The ids must come from another list, because a vector may not insert a range of itself. Ids
    // below 1 are not filtered here; normalizing does that.
    faces.insert(faces.end(), ids.begin(), ids.end());
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
}

void removeStepFaceIdsFromSelection(Mesh* mesh, const std::vector<int32_t>& ids)
{
    if (!mesh || ids.empty())
        return;
    std::vector<int32_t>& faces = mesh->selectedFaces;
    faces.erase(std::remove_if(
                    faces.begin(), faces.end(),
                    [&](int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }),
                faces.end());
    // Clearing the pick matters when the list has just become empty: normalizing would otherwise
    // refill it from the picked face and bring the removed face back.
    if (std::find(ids.begin(), ids.end(), mesh->pickedFace) != ids.end())
        mesh->pickedFace = -1;
}

void deselectStepFace(Mesh* mesh, int32_t id)
{
    removeStepFaceIdsFromSelection(mesh, {id});
}

void normalizeMeshStepFaceSelection(Mesh* mesh)
{
    if (!isStepModel(mesh))
        return;
    // The refill from the picked face comes first, so that a lone pick survives as a selection of
    // one.
    std::vector<int32_t>& faces = mesh->selectedFaces;
    if (mesh->pickedFace >= 1 && faces.empty())
        faces = {mesh->pickedFace};
    faces.erase(std::remove_if(faces.begin(), faces.end(), [](int32_t id) { return id < 1; }),
                faces.end());
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    // The sort above is what allows the binary search. For example, {4, 0, 2, 4} with 9 picked
    // becomes {2, 4} with 4 picked.
    if (faces.empty())
        mesh->pickedFace = -1;
    else if (mesh->pickedFace < 1 ||
             !std::binary_search(faces.begin(), faces.end(), mesh->pickedFace))
        mesh->pickedFace = faces.back();
}

void syncSelectedMeshList(Mesh* mesh, std::vector<Mesh*>& meshes)
{
    if (!isStepModel(mesh))
        return;
    normalizeMeshStepFaceSelection(mesh);
    const auto it = std::find(meshes.begin(), meshes.end(), mesh);
    if (mesh->selectedFaces.empty()) {
        mesh->pickedFace = -1;
        if (it != meshes.end())
            meshes.erase(it);
    } else if (it == meshes.end()) {
        meshes.push_back(mesh);
    }
}

} // namespace StepFaceSelection
