#pragma once
// The bound workspace's transform gizmo as the board wizard's alignment
// controller drives it, for tests that make the controller over a headless
// application.

#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "workspace/commands/WorkspaceServices.h"

inline PCBPinGizmo boundPinGizmo()
{
    PCBPinGizmo gizmo;
    gizmo.bind = [](const std::vector<Mesh*>& meshes) {
        WorkspaceServices::get().bindGizmo(meshes);
    };
    gizmo.dragging = [] { return WorkspaceServices::get().gizmoDragging(); };
    return gizmo;
}
