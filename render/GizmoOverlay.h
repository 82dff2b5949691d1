#pragma once
// The immediate-mode state the 3D view shares with the gizmos: the gizmo
// library (its frame starts with ImGuizmo::BeginFrame, ImGuizmo::IsOver
// answers hovers), the transform gizmo's viewport and drag state and the
// batch renderer, from their own libraries. Main thread only.

#include "geometry/gizmo/GizmoContext.h"
#include "geometry/gizmo/GizmoManipulate.h"
#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/ImRender.h"
#include "render/imgui_bridge/ImGuizmoBridge.h"
