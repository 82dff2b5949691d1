#include "workspace/ChamferDownLines.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "workspace/FaceUnitProjection.h"
#include "workspace/PickedStepFaceUnits.h"
#include "workspace/WorkspaceView.h"
#include "workspace/commands/WorkspaceServices.h"

#include <algorithm>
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

std::vector<Mesh*> alreadyChamferedRegions(Scene& scene, Mesh* mesh, double& size)
{
    // The chamfer's size: the widest of its faces across from their edge.
    size = 0.0;
    return projectFaceUnits(mesh, [&](Mesh* m) -> std::vector<Mesh*> {
        Pocket3DGenerator generator(&scene);
        Mesh* region = generator.getMeshesFromPolygonList_AllYK_Chamfer3D(m);
        size = std::max(size, static_cast<double>(generator.chamferWidth));
        if (region)
            return {region};
        return {};
    });
}

std::vector<Mesh*> collectChamferDownLines(Scene& scene, std::vector<glm::AABB>& boxes,
                                           std::vector<float>& widths)
{
    std::vector<Mesh*> lines;
    // Read once, before the first projection.
    const std::vector<Mesh*> selection = scene.selectedMeshes;
    for (Mesh* mesh : selection) {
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
            for (Mesh* line : alreadyChamferedRegions(scene, mesh, width)) {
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

std::vector<Mesh*> boundChamferDownLines(std::vector<glm::AABB>& boxes, std::vector<float>& widths)
{
    Scene* scene = WorkspaceServices::get().scene();
    return scene ? collectChamferDownLines(*scene, boxes, widths) : std::vector<Mesh*>();
}

void installChamferDownLines(WorkspaceView& workspace)
{
    if (PathGenerator* generator = workspace.pathGenerator())
        generator->chamferDownLines = boundChamferDownLines;
}
