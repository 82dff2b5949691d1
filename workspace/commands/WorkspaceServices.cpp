#include "workspace/commands/WorkspaceServices.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <map>
#include <utility>

namespace {

// Answers every operation with nothing while no workspace is bound.
WorkspaceServices& idleWorkspace()
{
    static WorkspaceServices idle;
    return idle;
}

WorkspaceServices* boundWorkspace = nullptr;

std::map<int, WorkspaceServices::BindListener>& bindListeners()
{
    static std::map<int, WorkspaceServices::BindListener> listeners;
    return listeners;
}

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
    if (!services)
        return;
    // A copy: a listener may add or remove listeners (a removed one is not
    // told any more).
    const std::map<int, BindListener> listeners = bindListeners();
    for (const auto& [id, listener] : listeners)
        if (listener && bindListeners().count(id))
            listener(*services);
}

int WorkspaceServices::addBindListener(BindListener listener)
{
    static int lastId = 0;
    bindListeners()[++lastId] = std::move(listener);
    return lastId;
}

void WorkspaceServices::removeBindListener(int id)
{
    bindListeners().erase(id);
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
