/*
 * Builds the parameter record a run starts from, then deals with the preview meshes it reports.
 * Those meshes are known only by uuid, so each helper looks them up in the scene again and skips
 * uuids that no longer resolve. A run that succeeds ends in storePreview, a failed one in
 * removePreviewMeshes.
 */
#include "workspace/GenerationRun.h"

#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "render/core/GCodeMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/gcode/ContourParamFill.h"

#include <algorithm>

namespace GenerationRun {

double machineMaxFeedRate()
{
    return ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate;
}

ContourParam operationRecord(Paths* path, Tool* tool, bool startPosition)
{
    // The cutter's record is the base the operation's values go over; the two fields below are set
    // last, so they hold whatever the record functions put there.
    ContourParam p = SetContourParam(path, GetContourParam(tool));
    p.enableStartPosition = startPosition;
    p.maxFeedRate = machineMaxFeedRate();
    return p;
}

void showOnlyCuttingMoves(Scene* scene, const PreviewMap& map)
{
    if (!scene)
        return;
    for (const auto& entry : map)
        for (const std::string& uuid : entry.second) {
            Mesh* mesh = scene->getMeshById(uuid);
            if (!mesh)
                continue;
            // The cast also gives null for a mesh without a material, which is then left alone.
            if (auto* material = dynamic_cast<GCodeMaterial*>(mesh->material.get()))
                material->showOnlySlowMove = true;
        }
}

bool drawsAMove(Scene* scene, const PreviewMap& map)
{
    if (!scene)
        return false;
    for (const auto& entry : map)
        for (const std::string& uuid : entry.second)
            if (const Mesh* mesh = scene->getMeshById(uuid))
                if (const auto* line = dynamic_cast<const GCodeGeometry*>(mesh->geometry.get()))
                    if (line->position.data.size() >= 2)
                        return true;
    return false;
}

void removePreviewMeshes(Scene* scene, const PreviewMap& map)
{
    if (!scene)
        return;
    for (const auto& entry : map)
        for (const std::string& uuid : entry.second) {
            Mesh* mesh = scene->getMeshById(uuid);
            if (!mesh)
                continue;
            scene->remove(mesh);
            auto& selected = scene->selectedMeshes;
            // The selection holds raw pointers, so the mesh has to leave it before the delete or a
            // dangling pointer would stay behind.
            selected.erase(std::remove(selected.begin(), selected.end(), mesh), selected.end());
            delete mesh;
        }
}

void storePreview(Paths* path, const PreviewMap& returned, const PreviewMap& kept, double seconds,
                  Scene* scene)
{
    if (returned.empty())
        return;
    path->setMapGcodeMeshesUuid(kept);
    path->setEstimatedProcessingTime(seconds);
    // Works on the reported meshes, not on `kept`, so a mesh listed just in `kept` keeps its look.
    showOnlyCuttingMoves(scene, returned);
}

} // namespace GenerationRun
