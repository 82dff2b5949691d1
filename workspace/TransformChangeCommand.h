#pragma once
// A change of the transform gizmo's operation, kept with the operation the
// gizmo had and the gizmo itself. Redo and undo change nothing. It lives
// beside the facade rather than with the other commands because it needs
// the renderer's gizmo controller.

#include "workspace/commands/Command.h"

#include "geometry/GizmoMath.h"

namespace Gizmo {
class GizmoController;
}

class TransformChangeCommand : public Command
{
public:
    TransformChangeCommand(Gizmo::GizmoController* controller, ImGuizmo::OPERATION operation);

    void redo() override {}
    void undo() override {}

    ImGuizmo::OPERATION operation;
    // The controller's operation when the command was made (0 without one).
    int previousOperation = 0;
    Gizmo::GizmoController* controller = nullptr;
};
