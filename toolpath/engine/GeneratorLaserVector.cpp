// The older laser vector entry, which offsets the selected outlines group by
// group and shows each group's passes, and the developer check of the
// contour service over the selection.

#include "toolpath/engine/GenerationFrame.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <algorithm>

void PathGenerator::getVectorLaser(int type, double angle, double stepover, double offset)
{
    if (scene == nullptr || selectedMeshes.empty())
        return;
    const auto groups = groupMeshesForOffset(selectedMeshes, true);
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    clear();
    for (const std::string& id : meshesUuids) {
        Mesh* mesh = scene->getMeshById(id);
        if (mesh == nullptr)
            continue;
        scene->remove(mesh);
        auto& selected = scene->selectedMeshes;
        selected.erase(std::remove(selected.begin(), selected.end(), mesh), selected.end());
        delete mesh;
    }
    meshesUuids.clear();

    for (const auto& group : groups) {
        polygons.clear();
        for (Mesh* mesh : group) {
            glm::polygon outline = getLineClipper(mesh, true);
            if (!outline.points.empty())
                polygons.push_back(std::move(outline));
        }
        if (polygons.empty())
            break;
        ContourParam laser;
        laser.toolType = -1;
        // Each group's preview holds its own passes, not the groups' before.
        clear();
        pathHelper->genOffsetPathVertex(polygons, type, 0, false, angle, stepover, offset, 0.0,
                                        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, KeepOrder);
        genGCodeGeometryToScene(laser);
    }
}

void PathGenerator::testForClipper()
{
    if (selectedMeshes.empty())
        return;
    getPolys(selectedMeshes);
    for (const glm::polygon& polygon : polygons) {
        Utility::ContourDef contour;
        contour.points = polygon.points;
        contour.flag = Utility::EdgeFlagPositive;
        (void)clipperHelper->generateContour(contour, 1, 10.0);
    }
}
