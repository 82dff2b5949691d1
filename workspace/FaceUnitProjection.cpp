/*
 * Runs the caller's projection over a mesh, once per face group when a STEP model has a closed
 * hole or several faces picked, and once on the mesh as it stands otherwise. The projection
 * receives nothing but the mesh, so each group reaches it through the mesh's own face selection,
 * overwritten before each run.
 */
#include "workspace/FaceUnitProjection.h"

#include "cad/step/selection/StepFaceQueries.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "workspace/PickedStepFaceUnits.h"

#include <algorithm>

namespace {

// Gives a STEP mesh its own face selection back however the projection
// ends.
class FaceSelectionKeeper
{
public:
    explicit FaceSelectionKeeper(Mesh* mesh)
        : mesh(mesh), selected(mesh->selectedFaces), picked(mesh->pickedFace)
    {
    }
    // A copy would write the selection back a second time when it is destroyed.
    FaceSelectionKeeper(const FaceSelectionKeeper&) = delete;
    FaceSelectionKeeper& operator=(const FaceSelectionKeeper&) = delete;
    ~FaceSelectionKeeper()
    {
        mesh->selectedFaces = selected;
        mesh->pickedFace = picked;
    }

private:
    Mesh* mesh;
    std::vector<int32_t> selected;
    int32_t picked;
};

} // namespace

std::vector<Mesh*> projectFaceUnits(Mesh* mesh, const FaceProjection& project)
{
    std::vector<Mesh*> result;
    if (!mesh)
        return result;
    if (mesh->kind == MeshType::StepModel) {
        const std::vector<int32_t> ids = collectSelectedStepFaceIds(mesh);
        // The signatures are ensured before the hole test. If that fails, a lone face is projected
        // as it stands, while two or more still go group by group.
        const bool holeFace =
            !ids.empty() && StepFaceSelection::ensureCurrentStepFaceSignatures(mesh) &&
            std::any_of(ids.begin(), ids.end(),
                        [&](int32_t id) { return isClosedHoleStepFace(mesh, id); });
        if (holeFace || ids.size() >= 2) {
            FaceSelectionKeeper keeper(mesh);
            for (const std::vector<int32_t>& group : groupSelectedStepFaces(mesh)) {
                if (group.empty())
                    continue;
                mesh->selectedFaces = group;
                mesh->pickedFace = group.back();
                const std::vector<Mesh*> regions = project(mesh);
                result.insert(result.end(), regions.begin(), regions.end());
            }
            return result;
        }
    }
    return project(mesh);
}
