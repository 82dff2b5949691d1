#include "workspace/ChamferDownLines.h"

#include "commands/WorkspaceServices.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/Interaction.h"

std::vector<Mesh*> collectChamferDownLines(std::vector<glm::AABB>& boxes)
{
    Interaction& facade = *Interaction::getInstance();
    std::vector<Mesh*> lines;
    for (Mesh* mesh : facade.getSelectedMeshes()) {
        if (!mesh || mesh->kind != MeshType::StepModel)
            continue;
        mesh->updateBoundingBox();
        boxes.push_back(mesh->getWorldBounds());
        double size = 0.0; // the projection's size: not needed here
        for (Mesh* line : facade.Get3DModel2DProj_SelectFace_Chamfer3D_AlreadyChamfer(mesh, size))
            lines.push_back(line);
    }
    return lines;
}

void installChamferDownLines(WorkspaceServices& workspace)
{
    if (PathGenerator* generator = workspace.pathGenerator())
        generator->chamferDownLines = collectChamferDownLines;
}
