/*
 * Mirrors the Bottom root meshes about a vertical plane and keeps the project's Bottom state in
 * step. redo() and undo() share apply(), which mirrors the meshes, records the flag, resets the
 * alignment, invalidates the Bottom operations and marks the project changed. A file-wide epoch,
 * copied into each command at construction, decides whether a command may still act.
 */
#include "pcb/services/source/PCBBottomMirrorCommand.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

int g_mirrorEpoch = 0;

// Bottom operations cut the layers where they stood before.
void invalidateBottomOperations(ProjectInfo& project, Scene* scene)
{
    Coordinates* bottom = project.lstCoordinate.value(1, nullptr);
    if (!bottom)
        return;
    // Without a scene the paths still lose their generated state; only hiding the toolpath meshes
    // is left out.
    for (Paths* path : bottom->getPath()) {
        if (!path)
            continue;
        path->setPathState(PathState::None);
        if (!scene)
            continue;
        for (const auto& entry : path->getMapGcodeMeshesUuid())
            for (const std::string& uuid : entry.second)
                if (Mesh* toolpath = scene->getMeshById(uuid))
                    toolpath->show(false);
    }
}

} // namespace

PCBBottomMirrorCommand::PCBBottomMirrorCommand(ProjectRecord project, Scene* scene,
                                               std::vector<std::string> rootUuids, double planeX)
    : m_project(std::move(project)), m_scene(scene), m_roots(std::move(rootUuids)),
      m_planeX(planeX), m_epoch(g_mirrorEpoch)
{
    name = "PCB Bottom mirror";
}

bool PCBBottomMirrorCommand::isInert() const
{
    // Any increase of the epoch after construction makes the command inert for good, as the
    // counter only goes up.
    return m_epoch != g_mirrorEpoch;
}

void PCBBottomMirrorCommand::invalidateRecorded()
{
    ++g_mirrorEpoch;
}

int PCBBottomMirrorCommand::mirrorRoots(Scene* scene, const std::vector<std::string>& rootUuids,
                                        double planeX)
{
    if (!scene)
        return 0;
    const float cx = float(planeX);
    // Read from right to left: move the plane to x = 0, negate x, move back. With planeX 50, x =
    // 30 goes to -20, then 20, then 70.
    const glm::mat4 mirror = glm::translate(glm::mat4(1.0f), glm::vec3(cx, 0.0f, 0.0f)) *
                             glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) *
                             glm::translate(glm::mat4(1.0f), glm::vec3(-cx, 0.0f, 0.0f));
    int mirrored = 0;
    for (const std::string& uuid : rootUuids) {
        Mesh* mesh = scene->getMeshById(uuid);
        // Uuids that no longer resolve are skipped, so the result can be smaller than the list.
        if (!mesh)
            continue;
        PCBSourceService::syncMeshHierarchy(mesh);
        mesh->setTransform(mirror * mesh->worldMatrix, true);
        PCBSourceService::syncMeshHierarchy(mesh);
        mesh->updateBoundingBox();
        ++mirrored;
    }
    return mirrored;
}

void PCBBottomMirrorCommand::apply(bool mirrored)
{
    if (isInert())
        return;
    // A mirror is its own inverse, so undo and redo run the same transform and differ only in the
    // flag recorded below.
    mirrorRoots(m_scene, m_roots, m_planeX);
    ProjectInfo& project = m_project.info();
    PCBFaceState& face = project.SchemeInfoPCB.bottomFace;
    face.manualMirrorApplied = mirrored;
    // The earlier alignment result described the layers' former position, so its version and
    // message go with it.
    face.alignmentState = PCBAlignmentState::NotChecked;
    face.alignmentAlgorithmVersion.clear();
    face.alignmentMessage.clear();
    invalidateBottomOperations(project, m_scene);
    m_project.markChanged();
}

void PCBBottomMirrorCommand::redo()
{
    apply(true);
}

void PCBBottomMirrorCommand::undo()
{
    apply(false);
}
