#pragma once
// The PCB services' scene context: the scheme strategies' port to the 3D
// workspace (schemes/core/SchemeScenePort.h), which the board's strategy
// hands on to the services it calls. The services sit below the workspace,
// so they reach it only through this; the workspace answers it over its
// facade (workspace/WorkspaceScenePort) and the services' callers hand it
// in.

#include "schemes/core/SchemeScenePort.h"

using PcbSceneContext = SchemeScenePort;

// The context's scene; none without a context.
inline Scene* pcbSceneOf(const PcbSceneContext* context)
{
    return context ? context->currentScene() : nullptr;
}
