#pragma once
// The bound workspace's transform gizmo as the board wizard's alignment
// controller drives it, for tests that make the controller over a headless
// application.

#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "workspace/FacadeReach.h"
#include "workspace/WorkspaceView.h"

inline PCBPinGizmo boundPinGizmo()
{
    PCBPinGizmo gizmo;
    gizmo.bind = [](const std::vector<Mesh*>& meshes) {
        if (WorkspaceView* view = facadereach::view())
            view->bindGizmo(meshes);
    };
    gizmo.dragging = [] {
        WorkspaceView* view = facadereach::view();
        return view && view->gizmoDragging();
    };
    return gizmo;
}
