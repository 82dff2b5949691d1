/*
 * Holds the single state record that the gizmo calls share, and the setters and queries on it.
 * Setters write straight into the record, so a value lasts until it is set again. The drag queries
 * combine the handle and box flags with the current and editing ids.
 */
#include "geometry/gizmo/GizmoContext.h"

namespace ImGuizmo {

GizmoContext& Context()
{
    static GizmoContext context;
    return context;
}

const vec_t& UnitDirection(int axis)
{
    static const vec_t directions[3] = {
        {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
    return directions[axis];
}

OPERATION PlaneTranslationBits(int axis)
{
    static const OPERATION bits[3] = {TRANSLATE_Y | TRANSLATE_Z, TRANSLATE_X | TRANSLATE_Z,
                                      TRANSLATE_X | TRANSLATE_Y};
    return bits[axis];
}

void SetDrawSink(DrawSink* sink)
{
    Context().DrawList = sink;
}

void SetRect(float x, float y, float width, float height)
{
    GizmoContext& c = Context();
    c.RectX = x;
    c.RectY = y;
    c.RectWidth = width;
    c.RectHeight = height;
    c.RectXMax = x + width;
    c.RectYMax = y + height;
    // Edges and ratio are derived only here, so changing a rect field directly would leave them
    // stale.
    c.DisplayRatio = width / height;
}

void SetOrthographic(bool orthographic)
{
    Context().Orthographic = orthographic;
}

void Enable(bool enable)
{
    GizmoContext& c = Context();
    c.Enabled = enable;
    // Enabling again does not resume a drag, as both flags stay cleared.
    if (!enable) {
        c.Using = false;
        c.UsingBounds = false;
    }
}

void SetID(int id)
{
    Context().ActualID = id;
}

void AllowAxisFlip(bool value)
{
    Context().AllowAxisFlip = value;
}

void SetAxisXFlip(bool positive)
{
    GizmoContext& c = Context();
    // Automatic flipping must go off, or it could override the chosen sign.
    c.AllowAxisFlip = false;
    c.XAxisSign = positive ? 1 : -1;
}

void SetAxisLimit(float value)
{
    Context().AxisLimit = value;
}

void SetPlaneLimit(float value)
{
    Context().PlaneLimit = value;
}

void SetGizmoSizeClipSpace(float value)
{
    Context().GizmoSizeClipSpace = value;
}

Style& GetStyle()
{
    return Context().Style;
}

bool IsUsing()
{
    const GizmoContext& c = Context();
    return (c.Using && (c.ActualID == -1 || c.ActualID == c.EditingID)) || c.UsingBounds;
}

bool IsUsingAny()
{
    const GizmoContext& c = Context();
    return c.Using || c.UsingBounds;
}

} // namespace ImGuizmo
