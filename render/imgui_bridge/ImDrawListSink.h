/*
 * Lets gizmo code draw through the abstract sink while Dear ImGui stays behind a pointer. The
 * owner calls setList before the gizmo draws, and the overrides then write to that list until
 * another one is set.
 */
#pragma once
// The gizmo library's drawing sent to a Dear ImGui draw list.

#include "geometry/gizmo/GizmoDrawSink.h"

// A forward declaration is enough for a pointer member and keeps imgui.h out of this header.
struct ImDrawList;

class ImDrawListSink : public ImGuizmo::DrawSink
{
public:
    void setList(ImDrawList* list) { drawList = list; }
    ImDrawList* list() const { return drawList; }

    void AddLine(ImGuizmo::ScreenPoint a, ImGuizmo::ScreenPoint b, ImGuizmo::PackedColor color,
                 float thickness) override;
    void AddPolyline(const ImGuizmo::ScreenPoint* points, int count, ImGuizmo::PackedColor color,
                     bool closed, float thickness) override;
    void AddConvexPolyFilled(const ImGuizmo::ScreenPoint* points, int count,
                             ImGuizmo::PackedColor color) override;
    void AddTriangleFilled(ImGuizmo::ScreenPoint a, ImGuizmo::ScreenPoint b,
                           ImGuizmo::ScreenPoint c, ImGuizmo::PackedColor color) override;
    void AddCircle(ImGuizmo::ScreenPoint centre, float radius, ImGuizmo::PackedColor color,
                   int segments, float thickness) override;
    void AddCircleFilled(ImGuizmo::ScreenPoint centre, float radius, ImGuizmo::PackedColor color,
                         int segments) override;
    void AddRectFilled(ImGuizmo::ScreenPoint min, ImGuizmo::ScreenPoint max,
                       ImGuizmo::PackedColor color) override;
    void AddText(ImGuizmo::ScreenPoint position, ImGuizmo::PackedColor color,
                 const char* text) override;

private:
    // Not owned: the sink never deletes the list, so it must stay alive while the gizmo draws.
    // Null turns drawing off.
    ImDrawList* drawList = nullptr;
};
