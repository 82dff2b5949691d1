#include "workspace/commands/WorkspaceServices.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

namespace {

// Answers every operation with nothing while no workspace is bound.
WorkspaceServices& idleWorkspace()
{
    static WorkspaceServices idle;
    return idle;
}

WorkspaceServices* boundWorkspace = nullptr;

} // namespace

WorkspaceServices::~WorkspaceServices()
{
    // A workspace that forgot to unbind must not be reached once it is gone.
    if (boundWorkspace == this)
        boundWorkspace = nullptr;
}

WorkspaceServices& WorkspaceServices::get()
{
    return boundWorkspace ? *boundWorkspace : idleWorkspace();
}

bool WorkspaceServices::isBound()
{
    return boundWorkspace != nullptr;
}

void WorkspaceServices::bind(WorkspaceServices* services)
{
    boundWorkspace = services;
}

void WorkspaceServices::unbind(WorkspaceServices* services)
{
    if (boundWorkspace == services)
        boundWorkspace = nullptr;
}

glm::AABB WorkspaceServices::gridBox()
{
    Scene* main = scene();
    Mesh* grid = main ? main->getMeshByName("grid") : nullptr;
    return grid ? grid->getWorldBounds() : glm::AABB();
}
