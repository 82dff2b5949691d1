/*
 * Forwards the gizmo's drawing calls to a Dear ImGui draw list, turning points into ImVec2 and
 * passing colours, widths and segment counts on unchanged. While no list is set, each drawing call
 * does nothing. The polyline and filled-polygon calls first copy their points into a fixed array
 * on the stack; the others convert their points one by one.
 */
#include "render/imgui_bridge/ImDrawListSink.h"

#include <imgui.h>

namespace {

ImVec2 toImVec(ImGuizmo::ScreenPoint p)
{
    return ImVec2(p.x, p.y);
}

// The points as Dear ImGui's vectors, on the stack: the gizmo never hands
// more than a ring of 129 points.
constexpr int kMaxPoints = 256;

// Points past the limit are cut off without a report: 300 points in gives 256 back. Callers must
// therefore pass on the returned count and not their own. A count of zero or less copies nothing
// and is returned as it is.
int copyPoints(const ImGuizmo::ScreenPoint* points, int count, ImVec2* out)
{
    const int n = count < kMaxPoints ? count : kMaxPoints;
    for (int i = 0; i < n; ++i)
        out[i] = toImVec(points[i]);
    return n;
}

} // namespace

void ImDrawListSink::AddLine(ImGuizmo::ScreenPoint a, ImGuizmo::ScreenPoint b,
                             ImGuizmo::PackedColor color, float thickness)
{
    if (drawList)
        drawList->AddLine(toImVec(a), toImVec(b), color, thickness);
}

void ImDrawListSink::AddPolyline(const ImGuizmo::ScreenPoint* points, int count,
                                 ImGuizmo::PackedColor color, bool closed, float thickness)
{
    if (!drawList)
        return;
    ImVec2 copy[kMaxPoints];
    // copyPoints fills the array while the arguments are evaluated, which is complete before
    // AddPolyline reads it. The closed flag makes Dear ImGui join the last point to the first, so
    // the first need not be repeated.
    drawList->AddPolyline(copy, copyPoints(points, count, copy), color,
                          closed ? ImDrawFlags_Closed : ImDrawFlags_None, thickness);
}

// Dear ImGui assumes a convex outline here and does not check it; a concave one would be filled
// wrongly.
void ImDrawListSink::AddConvexPolyFilled(const ImGuizmo::ScreenPoint* points, int count,
                                         ImGuizmo::PackedColor color)
{
    if (!drawList)
        return;
    ImVec2 copy[kMaxPoints];
    drawList->AddConvexPolyFilled(copy, copyPoints(points, count, copy), color);
}

void ImDrawListSink::AddTriangleFilled(ImGuizmo::ScreenPoint a, ImGuizmo::ScreenPoint b,
                                       ImGuizmo::ScreenPoint c, ImGuizmo::PackedColor color)
{
    if (drawList)
        drawList->AddTriangleFilled(toImVec(a), toImVec(b), toImVec(c), color);
}

void ImDrawListSink::AddCircle(ImGuizmo::ScreenPoint centre, float radius,
                               ImGuizmo::PackedColor color, int segments, float thickness)
{
    if (drawList)
        drawList->AddCircle(toImVec(centre), radius, color, segments, thickness);
}

void ImDrawListSink::AddCircleFilled(ImGuizmo::ScreenPoint centre, float radius,
                                     ImGuizmo::PackedColor color, int segments)
{
    if (drawList)
        drawList->AddCircleFilled(toImVec(centre), radius, color, segments);
}

void ImDrawListSink::AddRectFilled(ImGuizmo::ScreenPoint min, ImGuizmo::ScreenPoint max,
                                   ImGuizmo::PackedColor color)
{
    if (drawList)
        drawList->AddRectFilled(toImVec(min), toImVec(max), color);
}

void ImDrawListSink::AddText(ImGuizmo::ScreenPoint position, ImGuizmo::PackedColor color,
                             const char* text)
{
    if (drawList)
        drawList->AddText(toImVec(position), color, text);
}
