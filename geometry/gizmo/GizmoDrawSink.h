#pragma once
// Where the gizmo library draws: screen-space primitives in display pixels
// (y down) with packed colours (red in the low byte, alpha in the high
// byte). The overlay passes a sink over its draw list; tests record.

#include <cstdint>

namespace ImGuizmo {

struct ScreenPoint
{
    float x, y;
};

using PackedColor = std::uint32_t;

class DrawSink
{
public:
    virtual ~DrawSink() = default;

    virtual void AddLine(ScreenPoint a, ScreenPoint b, PackedColor color, float thickness) = 0;
    virtual void AddPolyline(const ScreenPoint* points, int count, PackedColor color, bool closed,
                             float thickness) = 0;
    virtual void AddConvexPolyFilled(const ScreenPoint* points, int count, PackedColor color) = 0;
    virtual void AddTriangleFilled(ScreenPoint a, ScreenPoint b, ScreenPoint c,
                                   PackedColor color) = 0;
    virtual void AddCircle(ScreenPoint centre, float radius, PackedColor color, int segments,
                           float thickness) = 0;
    virtual void AddCircleFilled(ScreenPoint centre, float radius, PackedColor color,
                                 int segments) = 0;
    virtual void AddRectFilled(ScreenPoint min, ScreenPoint max, PackedColor color) = 0;
    virtual void AddText(ScreenPoint position, PackedColor color, const char* text) = 0;
};

} // namespace ImGuizmo
