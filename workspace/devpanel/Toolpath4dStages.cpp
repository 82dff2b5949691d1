/*
 * Links a stage index to its operation and mesh. The operation is found by an id built from the
 * system and the stage name, so no pointer has to be kept between frames; the mesh is found by the
 * uuid in the window state. Bad stage indices are turned away before an array is read.
 */
#include "workspace/devpanel/Toolpath4dStages.h"

#include "workspace/devpanel/Toolpath4dWindowState.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/Application.h"

std::string toolpath4dStageName(int stage)
{
    static const char* const names[kToolpath4dStageCount] = {"Rough", "Middle", "Finish"};
    return stage >= 0 && stage < kToolpath4dStageCount ? names[stage] : std::string();
}

std::string toolpath4dPathId(const Coordinates* system, int stage)
{
    if (!system || stage < 0 || stage >= kToolpath4dStageCount)
        return {};
    // A system with uuid "ab12" gives "toolpath4d:ab12:Middle" for stage 1; with an empty uuid and
    // id 7 it is "toolpath4d:7:Middle".
    const std::string key =
        system->getUuid().empty() ? std::to_string(system->getId()) : system->getUuid();
    return "toolpath4d:" + key + ":" + toolpath4dStageName(stage);
}

Paths* findToolpath4dPath(const Coordinates* system, int stage)
{
    if (!system)
        return nullptr;
    const std::string id = toolpath4dPathId(system, stage);
    // An empty id means a bad stage; searching on would match an operation that has no id.
    if (id.empty())
        return nullptr;
    for (Paths* path : system->getPath())
        if (path && path->getId() == id)
            return path;
    return nullptr;
}

void setToolpath4dStageVisible(Application& app, int stage, bool visible)
{
    if (stage < 0 || stage >= kToolpath4dStageCount)
        return;
    const Toolpath4dWindowState& state = toolpath4dWindowState();
    if (app.scene && !state.stageMeshIds[stage].empty())
        if (Mesh* mesh = app.scene->getMeshById(state.stageMeshIds[stage]))
            mesh->show(visible);
    // Independent of the mesh above. The window's own flag is not written here; callers set it
    // themselves.
    if (Paths* path = findToolpath4dPath(ProjectManager::getInstance().getCurCoordinates(), stage))
        path->setShowState(visible);
}
