/*
 * Keeps one process-wide provider function and asks it for the workspace's context on each call;
 * until one is set, the answer is null.
 */
#include "pcb/services/PcbSceneContext.h"

namespace {
PcbSceneContext::Provider& workspaceProvider()
{
    static PcbSceneContext::Provider provider = nullptr;
    return provider;
}
} // namespace

PcbSceneContext* PcbSceneContext::workspace()
{
    const Provider provider = workspaceProvider();
    return provider ? provider() : nullptr;
}

void PcbSceneContext::setWorkspaceProvider(Provider provider)
{
    workspaceProvider() = provider;
}
