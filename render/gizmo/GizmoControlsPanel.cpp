/*
 * Edits the gizmo's pose and the display settings through one overlay window. Mode, switches, size
 * and line width go straight into GizmoController's static fields, so every controller sees them,
 * while translation, rotation and scale go into the gizmoTransform of the controller passed in.
 * The bound meshes are not moved here; the return value tells the caller about an edited number.
 */
#include "render/gizmo/GizmoControlsPanel.h"

#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/GizmoController.h"

#include <glm/gtc/quaternion.hpp>
#include <imgui.h>
#include <imgui_internal.h>

namespace Gizmo {

glm::vec3 gizmoRotationDegrees(const Object::Transform& transform)
{
    // The middle angle comes from an arcsine and stays within -90 to 90, so a turn of 120 degrees
    // about Y reads as (180, 60, 180), the same rotation in other numbers.
    return glm::degrees(glm::eulerAngles(transform.rotation));
}

bool showGizmoControlsPanel(GizmoController& c)
{
    // Outside an overlay frame there is nothing to show into.
    if (!ImGui::GetCurrentContext() || !ImGui::GetCurrentContext()->WithinFrameScope)
        return false;
    bool changed = false;
    bool open = GizmoController::showGizmoControls;
    if (ImGui::Begin("Gizmo Controls", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("Mode:");
        int& choice = GizmoController::gizmoModeChoice;
        ImGui::RadioButton("Translate", &choice, 0);
        ImGui::SameLine();
        ImGui::RadioButton("Rotate", &choice, 1);
        ImGui::SameLine();
        ImGui::RadioButton("Scale", &choice, 2);
        ImGui::SameLine();
        ImGui::RadioButton("All", &choice, 3);
        ImGui::Checkbox("Local", &GizmoController::gizmoLocal);
        ImGui::Checkbox("View", &GizmoController::gizmoView);
        ImGui::SliderFloat("Size", &GizmoController::gizmoSizeSetting, 0.1f, 5.0f, "%.3f");
        ImGui::SliderFloat("Line Width", &GizmoController::gizmoLineWidthSetting, 0.5f, 10.0f,
                           "%.3f");
        ImGui::Text("Active: %s", IsGizmoActivate() ? "Yes" : "No");
        ImGui::Separator();
        ImGui::Text("Target Transform:");
        Object::Transform& t = c.gizmoTransform;
        // Equal limits of 0 mean no clamping in ImGui.
        if (ImGui::DragFloat3("Translation", &t.position.x, 0.1f, 0.0f, 0.0f, "%.3f"))
            changed = true;
        glm::vec3& degrees = GizmoController::rotationDegrees;
        if (ImGui::InputFloat3("Rotation (deg)", &degrees.x, "%.2f")) {
            const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
            const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
            const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
            // Applied right to left: roll, then pitch, then yaw. With (90, 90, 0) the +Z axis is
            // pitched to -Y, and the yaw about Y then leaves it there.
            t.rotation = yaw * pitch * roll;
            changed = true;
        }
        if (ImGui::DragFloat3("Scale", &t.scale.x, 0.1f, 0.0f, 0.0f, "%.3f"))
            changed = true;
        if (ImGui::Button("Reset Transform")) {
            t = Object::Transform();
            t.scale = glm::vec3(0.1f);
        }
    }
    // ImGui needs End even when Begin returned false for a collapsed window.
    ImGui::End();
    GizmoController::showGizmoControls = open;
    return changed;
}

} // namespace Gizmo
