#include "workspace/ChamferDownLines.h"

#include "commands/WorkspaceServices.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/Interaction.h"
#include "workspace/PickedStepFaceUnits.h"

#include <cstdint>

namespace {

// The world box of a STEP model's faces in `group` (its world bounds follow
// the picked face), or of the whole model for an empty group.
glm::AABB chamferFacesBox(Mesh& mesh, const std::vector<int32_t>& group)
{
    if (group.empty()) {
        mesh.updateBoundingBox();
        return mesh.getWorldBounds();
    }
    glm::AABB box;
    for (int32_t face : group) {
        mesh.pickedFace = face;
        mesh.updateBoundingBox();
        box.extend(mesh.getWorldBounds());
    }
    return box;
}

} // namespace

std::vector<Mesh*> collectChamferDownLines(std::vector<glm::AABB>& boxes,
                                           std::vector<float>& widths)
{
    Interaction& facade = *Interaction::getInstance();
    std::vector<Mesh*> lines;
    for (Mesh* mesh : facade.getSelectedMeshes()) {
        if (!mesh || mesh->kind != MeshType::StepModel)
            continue;
        // One unit per picked face (or closed hole), each with its own box
        // and its own lower edge; the whole model when no face is picked.
        std::vector<std::vector<int32_t>> groups;
        if (!collectSelectedStepFaceIds(mesh).empty())
            groups = groupSelectedStepFaces(mesh);
        if (groups.empty())
            groups.push_back({});
        const std::vector<int32_t> selected = mesh->selectedFaces;
        const int32_t picked = mesh->pickedFace;
        for (const std::vector<int32_t>& group : groups) {
            const glm::AABB box = chamferFacesBox(*mesh, group);
            if (!group.empty()) {
                mesh->selectedFaces = group;
                mesh->pickedFace = group.back();
            }
            double width = 0.0; // the unit's chamfer width across from its edge
            for (Mesh* line :
                 facade.Get3DModel2DProj_SelectFace_Chamfer3D_AlreadyChamfer(mesh, width)) {
                boxes.push_back(box);
                widths.push_back(static_cast<float>(width));
                lines.push_back(line);
            }
        }
        mesh->selectedFaces = selected;
        mesh->pickedFace = picked;
        mesh->updateBoundingBox();
    }
    return lines;
}

void installChamferDownLines(WorkspaceServices& workspace)
{
    if (PathGenerator* generator = workspace.pathGenerator())
        generator->chamferDownLines = collectChamferDownLines;
}
