#pragma once
// The facade's transform gizmo as the board wizard's alignment controller
// drives it, for tests that make the controller over a headless
// application.

#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceView.h"

inline PCBPinGizmo boundPinGizmo(Interaction& facade)
{
    PCBPinGizmo gizmo;
    gizmo.bind = [&facade](const std::vector<Mesh*>& meshes) { facade.view().bindGizmo(meshes); };
    gizmo.dragging = [&facade] { return facade.view().gizmoDragging(); };
    return gizmo;
}
