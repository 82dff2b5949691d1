/*
 * Stores draw calls as data instead of painting them. Each override passes its points and colour
 * to one private helper, which appends a record to a public vector, and then fills in the extra
 * values that its kind of primitive has. The vector keeps drawing order and grows until its user
 * clears it, as the test rig does at the start of a frame. Points and text are copied, so the
 * caller's buffers need not outlive the call.
 */
#pragma once
// A draw sink that keeps every primitive the gizmo library draws, for
// tests to count and inspect.

#include "geometry/gizmo/GizmoDrawSink.h"

#include <string>
#include <vector>

// Fields that a kind does not use keep their defaults, so a Disc has thickness 0 and a Line has
// radius 0.
struct RecordedPrimitive
{
    enum Kind { Line, Polyline, ConvexFill, Triangle, Circle, Disc, Rect, Text };
    Kind kind = Line;
    // Line and Rect hold two points, the Rect's being its min and max corners. Triangle holds
    // three, Circle, Disc and Text one, and the other kinds as many as were passed.
    std::vector<ImGuizmo::ScreenPoint> points;
    ImGuizmo::PackedColor color = 0;
    float thickness = 0.0f;
    float radius = 0.0f;
    int segments = 0;
    bool closed = false;
    std::string text;
};

class RecordingDrawSink : public ImGuizmo::DrawSink
{
public:
    std::vector<RecordedPrimitive> primitives;

    // Returns copies in drawing order, which stay valid after the recorded list is cleared.
    std::vector<RecordedPrimitive> ofKind(RecordedPrimitive::Kind kind) const
    {
        std::vector<RecordedPrimitive> found;
        for (const RecordedPrimitive& p : primitives)
            if (p.kind == kind)
                found.push_back(p);
        return found;
    }

    void AddLine(ImGuizmo::ScreenPoint a, ImGuizmo::ScreenPoint b, ImGuizmo::PackedColor color,
                 float thickness) override
    {
        add(RecordedPrimitive::Line, {a, b}, color).thickness = thickness;
    }
    void AddPolyline(const ImGuizmo::ScreenPoint* points, int count, ImGuizmo::PackedColor color,
                     bool closed, float thickness) override
    {
        // Two pointers in braces select the vector's range constructor, so this copies count
        // points; a count of 0 gives an empty list.
        RecordedPrimitive& p = add(RecordedPrimitive::Polyline, {points, points + count}, color);
        p.closed = closed;
        p.thickness = thickness;
    }
    void AddConvexPolyFilled(const ImGuizmo::ScreenPoint* points, int count,
                             ImGuizmo::PackedColor color) override
    {
        add(RecordedPrimitive::ConvexFill, {points, points + count}, color);
    }
    void AddTriangleFilled(ImGuizmo::ScreenPoint a, ImGuizmo::ScreenPoint b,
                           ImGuizmo::ScreenPoint c, ImGuizmo::PackedColor color) override
    {
        add(RecordedPrimitive::Triangle, {a, b, c}, color);
    }
    void AddCircle(ImGuizmo::ScreenPoint centre, float radius, ImGuizmo::PackedColor color,
                   int segments, float thickness) override
    {
        RecordedPrimitive& p = add(RecordedPrimitive::Circle, {centre}, color);
        p.radius = radius;
        p.segments = segments;
        p.thickness = thickness;
    }
    void AddCircleFilled(ImGuizmo::ScreenPoint centre, float radius, ImGuizmo::PackedColor color,
                         int segments) override
    {
        RecordedPrimitive& p = add(RecordedPrimitive::Disc, {centre}, color);
        p.radius = radius;
        p.segments = segments;
    }
    void AddRectFilled(ImGuizmo::ScreenPoint min, ImGuizmo::ScreenPoint max,
                       ImGuizmo::PackedColor color) override
    {
        add(RecordedPrimitive::Rect, {min, max}, color);
    }
    void AddText(ImGuizmo::ScreenPoint position, ImGuizmo::PackedColor color,
                 const char* text) override
    {
        // The text must be a terminated string, since it is copied up to its end.
        add(RecordedPrimitive::Text, {position}, color).text = text;
    }

private:
    RecordedPrimitive& add(RecordedPrimitive::Kind kind, std::vector<ImGuizmo::ScreenPoint> points,
                           ImGuizmo::PackedColor color)
    {
        RecordedPrimitive p;
        p.kind = kind;
        p.points = std::move(points);
        p.color = color;
        primitives.push_back(std::move(p));
        // The reference lasts only until the vector next grows or is cleared, so the overrides use
        // it at once and never keep it.
        return primitives.back();
    }
};
