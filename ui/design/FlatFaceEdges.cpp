#include "ui/design/FlatFaceEdges.h"

#include "model/Chamfer3DPath.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "workspace/Interaction.h"
#include "workspace/StepFaceLoan.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The choose type of an operation working on contours.
constexpr int kContoursChosen = 2;

// Below this a face box has no height: the STEP faces are triangulated in
// single precision.
constexpr float kFlat = 1e-3f;

} // namespace

namespace FlatFaceEdges {

bool allFlat(const std::vector<glm::AABB>& faces)
{
    return !faces.empty() && std::all_of(faces.begin(), faces.end(), [](const glm::AABB& box) {
        return !box.isEmpty() && box.max.z - box.min.z < kFlat;
    });
}

bool takeOutlines(Interaction& facade, Chamfer3DPath& chamfer)
{
    std::vector<std::string> models = chamfer.getModelMeshList();
    if (models.empty())
        models = chamfer.getSelectedMeshesUuid();
    std::vector<std::string> contours;
    // The meshes hold the operation's own faces while they are projected.
    const StepFaceSelectionLoan loan(&chamfer);
    for (Mesh* mesh : facade.getMeshesByIds(models)) {
        if (!mesh || mesh->kind != MeshType::StepModel)
            continue;
        for (Mesh* contour : facade.Get3DModel2DProj_SelectFace_Chamfer3D(mesh)) {
            if (!contour)
                continue;
            // Only the face's own outlines are placed in the scene; what
            // stands on a face is handed over alone and is no edge of it.
            if (facade.getMeshesByIds({contour->uuid}).empty()) {
                delete contour;
                continue;
            }
            contours.push_back(contour->uuid);
        }
    }
    if (contours.empty())
        return false;
    chamfer.setModelMeshList(models);
    chamfer.setContourMeshList(contours);
    chamfer.setSelectedMeshesUuid(contours);
    chamfer.setSelectObjCount(static_cast<int>(contours.size()));
    chamfer.alreadyChamfer = false;
    chamfer.selectModel = false;
    chamfer.setChooseType(kContoursChosen);
    return true;
}

} // namespace FlatFaceEdges
