/*
 * The constructor reads the gizmo's current operation as the previous one, so it must run before
 * the gizmo is switched.
 */
#include "workspace/TransformChangeCommand.h"

#include "render/gizmo/GizmoController.h"

TransformChangeCommand::TransformChangeCommand(Gizmo::GizmoController* gizmo,
                                               ImGuizmo::OPERATION newOperation)
    : operation(newOperation), previousOperation(gizmo ? gizmo->operation : 0), controller(gizmo)
{
}
