/*
 * Draws the move, rotate and scale handles on the Context's draw list, plus the feedback of a
 * running drag: the swept fan, the travelled line and the number texts. The handle functions get
 * their colours from ComputePartColors, place points in model space scaled by ScreenFactor and
 * project them to pixels. The Context must hold the current matrices, and `part` the hovered or
 * dragged handle. Drawing also writes back: the rings set ScreenCircleRadius, and the arrows and
 * scale handles refresh the flip and visibility values through ComputeAxisAndVisibility.
 */
#include "geometry/gizmo/GizmoHandleDrawing.h"

#include "geometry/MathConstants.h"
#include "geometry/gizmo/GizmoColors.h"
#include "geometry/gizmo/GizmoFrame.h"
#include "geometry/gizmo/GizmoText.h"

#include <cmath>

namespace ImGuizmo {

namespace {

constexpr int kHalfRingSegments = 64;
constexpr int kFanPoints = 65;
constexpr PackedColor kWhite = 0xFFFFFFFF;

// Indexed by part - HIT_MOVE_X, in step with the component table below, so both must change
// together.
const char* const kTranslationInfo[] = {"X : %5.3f",
                                        "Y : %5.3f",
                                        "Z : %5.3f",
                                        "Y : %5.3f Z : %5.3f",
                                        "X : %5.3f Z : %5.3f",
                                        "X : %5.3f Y : %5.3f",
                                        "X : %5.3f Y : %5.3f Z : %5.3f"};
// Which components of the move each text shows, by part.
const int kTranslationInfoComponents[7][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 2, 0},
                                              {0, 2, 0}, {0, 1, 0}, {0, 1, 2}};
const char* const kRotationInfo[] = {"X : %5.2f deg %5.2f rad", "Y : %5.2f deg %5.2f rad",
                                     "Z : %5.2f deg %5.2f rad", "Screen : %5.2f deg %5.2f rad"};
const char* const kScaleInfo[] = {"X : %5.2f", "Y : %5.2f", "Z : %5.2f", "XYZ : %5.2f"};
// The scale component each text shows, by part.
const int kScaleInfoComponent[4] = {0, 1, 2, 1};

ScreenPoint centreOnScreen()
{
    const GizmoContext& c = Context();
    return {c.ScreenSquareCenter[0], c.ScreenSquareCenter[1]};
}

void drawScaleInfo(HitPart part, const vec_t& displayed)
{
    const GizmoContext& c = Context();
    // The centre handle shows y, which equals x and z because DragScale sets and snaps the three
    // alike. part indexes both tables, so it must be a scale part; the callers test isScalePart
    // first.
    const double value = displayed[kScaleInfoComponent[part - HIT_SCALE_X]];
    char text[kInfoTextSize];
    FormatInfoText(text, kScaleInfo[part - HIT_SCALE_X], &value, 1);
    DrawInfoText(WorldToScreen(c.Model.position(), c.ViewProjection), text);
}

bool isScalePart(HitPart part)
{
    return part >= HIT_SCALE_X && part <= HIT_SCALE_XYZ;
}

// The scale factors shown: the dragged ones while this gizmo scales.
vec_t displayedScale()
{
    return IsDraggingThisGizmo() ? Context().Scale : makeVect(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace

// Slot 0 is the centre or view ring, 1 to 3 the axes, 4 to 6 the plane squares. group is compared
// for equality, so it takes one whole group such as TRANSLATE, not the caller's combined
// operation.
void ComputePartColors(PackedColor colors[7], HitPart part, OPERATION group)
{
    const GizmoContext& c = Context();
    if (!c.Enabled) {
        for (int i = 0; i < 7; ++i)
            colors[i] = StyleColorPacked(COLOR_INACTIVE);
        return;
    }
    const PackedColor selection = StyleColorPacked(COLOR_SELECTION);
    // Slots that a group leaves out, such as 4 to 6 for rotation, still need a defined value.
    for (int i = 0; i < 7; ++i)
        colors[i] = kWhite;
    auto axisColor = [&](int i) { return StyleColorPacked(static_cast<COLOR>(COLOR_AXIS_X + i)); };
    if (group == TRANSLATE) {
        colors[0] = part == HIT_MOVE_SCREEN ? selection : kWhite;
        for (int i = 0; i < 3; ++i) {
            colors[i + 1] = part == HIT_MOVE_X + i ? selection : axisColor(i);
            colors[i + 4] = part == HIT_MOVE_YZ + i
                                ? selection
                                : StyleColorPacked(static_cast<COLOR>(COLOR_PLANE_X + i));
        }
    } else if (group == ROTATE) {
        colors[0] = part == HIT_ROTATE_SCREEN ? selection : kWhite;
        for (int i = 0; i < 3; ++i)
            colors[i + 1] = part == HIT_ROTATE_X + i ? selection : axisColor(i);
    } else if (group == SCALE || group == SCALEU) {
        colors[0] = part == HIT_SCALE_XYZ ? selection : kWhite;
        for (int i = 0; i < 3; ++i)
            colors[i + 1] = part == HIT_SCALE_X + i ? selection : axisColor(i);
    }
}

void DrawNegativeAxisHatch(const vec_t& axis)
{
    const GizmoContext& c = Context();
    DrawSink* sink = c.DrawList;
    if (!sink || c.Style.HatchLineThickness <= 0.0f)
        return;
    const PackedColor color = StyleColorPacked(COLOR_HATCH);
    // Nine dashes along the handle: the first covers 0.10 to 0.15 of its length, the last 0.90 to
    // 0.95.
    for (int j = 1; j < 10; ++j) {
        const ScreenPoint base =
            WorldToScreen(axis * (0.05f * float(j * 2) * c.ScreenFactor), c.MVP);
        const ScreenPoint end =
            WorldToScreen(axis * (0.05f * float(j * 2 + 1) * c.ScreenFactor), c.MVP);
        sink->AddLine(base, end, color, c.Style.HatchLineThickness);
    }
}

void DrawRotationHandles(OPERATION operation, HitPart part)
{
    GizmoContext& c = Context();
    DrawSink* sink = c.DrawList;
    if (!sink || !Intersects(operation, ROTATE))
        return;
    PackedColor colors[7];
    ComputePartColors(colors, part, ROTATE);

    vec_t viewer;
    // In perspective the viewing direction runs from the eye to the model; in an orthographic view
    // it is the same everywhere, so the camera's own axis is used.
    if (c.Orthographic) {
        matrix_t viewInverse;
        viewInverse.Inverse(c.View);
        viewer = -viewInverse.dir();
    } else {
        viewer = Normalized(c.Model.position() - c.CameraEye);
    }
    // The rings are built in model space, so the direction is needed there too.
    viewer.TransformVector(c.ModelInverse);

    // A lower bound that the loop raises to the widest ring, so that the view ring encloses the
    // others: at a rectangle height of 1000 it starts at 60 pixels.
    c.ScreenCircleRadius = 0.06f * c.RectHeight;
    const bool screenRing = Intersects(operation, ROTATE_SCREEN);
    const ScreenPoint centre = centreOnScreen();
    for (int axis = 0; axis < 3; ++axis) {
        // The loop counts backwards from Z: axis 0 is Z, 1 is Y and 2 is X. The shifted operation
        // bit, HIT_ROTATE_Z - axis and colors[3 - axis] follow the same order.
        if (!Intersects(operation, static_cast<OPERATION>(ROTATE_Z >> axis)))
            continue;
        const bool dragged = c.Using && part == HIT_ROTATE_Z - axis;
        // Half a ring facing the viewer when the view ring is there too.
        const int multiple = screenRing && !dragged ? 1 : 2;
        const int segments = kHalfRingSegments * multiple;
        // atan2 finds the viewing direction within the ring's plane. Starting 90 degrees past it,
        // a half ring runs to 270 degrees, so its middle lies opposite the direction from eye to
        // model, on the near side.
        const float start =
            std::atan2(viewer[(4 - axis) % 3], viewer[(3 - axis) % 3]) + Math::kHalfPiF;
        ScreenPoint ring[2 * kHalfRingSegments + 1];
        for (int i = 0; i <= segments; ++i) {
            const float angle = start + float(multiple) * Math::kPiF * (float(i) / float(segments));
            const vec_t onCircle = makeVect(std::cos(angle), std::sin(angle), 0.0f);
            // Rotating the components turns the flat circle into the ring's plane: axis 0 gives
            // (cos, sin, 0), axis 1 (sin, 0, cos) and axis 2 (0, cos, sin).
            const vec_t point =
                makeVect(onCircle[axis], onCircle[(axis + 1) % 3], onCircle[(axis + 2) % 3]) *
                (c.ScreenFactor * kRotationRingScale);
            ring[i] = WorldToScreen(point, c.MVP);
        }
        // During a drag the other rings stay hidden, but their points are still computed for the
        // radius below.
        if (!c.Using || dragged)
            sink->AddPolyline(ring, segments + 1, colors[3 - axis], false,
                              c.Style.RotationLineThickness);
        // ring[0] is at right angles to the viewing direction, where a ring shows about its full
        // radius.
        const float radius = DistanceOnScreen(centre, ring[0]);
        if (radius > c.ScreenCircleRadius)
            c.ScreenCircleRadius = radius;
    }
    // Has to follow the loop, as the radius is final only then.
    if (screenRing && (!c.Using || part == HIT_ROTATE_SCREEN))
        sink->AddCircle(WorldToScreen(c.Model.position(), c.ViewProjection), c.ScreenCircleRadius,
                        colors[0], kHalfRingSegments, c.Style.RotationOuterLineThickness);

    if (IsDraggingThisGizmo() && part >= HIT_ROTATE_X && part <= HIT_ROTATE_SCREEN) {
        ScreenPoint fan[kFanPoints];
        fan[0] = WorldToScreen(c.Model.position(), c.ViewProjection);
        for (int i = 1; i < kFanPoints; ++i) {
            // Point 1 has angle 0, the grab direction, and point 64 has 63 / 63 of the turn, the
            // current direction.
            const float angle = c.RotationAngle * (float(i - 1) / float(kFanPoints - 2));
            matrix_t turn;
            // Turns about the drag plane's normal in world space, hence ViewProjection below
            // instead of MVP. The source direction has length 1, so the scaling that follows puts
            // the arc at the rings' radius.
            turn.RotationAxis(c.DragPlane, angle);
            vec_t point;
            point.TransformPoint(c.RotationVectorSource, turn);
            point *= c.ScreenFactor * kRotationRingScale;
            fan[i] = WorldToScreen(point + c.Model.position(), c.ViewProjection);
        }
        sink->AddConvexPolyFilled(fan, kFanPoints, StyleColorPacked(COLOR_ROTATION_FILL));
        sink->AddPolyline(fan, kFanPoints, StyleColorPacked(COLOR_ROTATION_BORDER), true,
                          c.Style.RotationLineThickness);
        const double values[2] = {c.RotationAngle / Math::kPiF * 180.0f, c.RotationAngle};
        char text[kInfoTextSize];
        FormatInfoText(text, kRotationInfo[part - HIT_ROTATE_X], values, 2);
        DrawInfoText(fan[1], text);
    }
}

void DrawTranslationHandles(OPERATION operation, HitPart part)
{
    const GizmoContext& c = Context();
    DrawSink* sink = c.DrawList;
    if (!sink || !Intersects(operation, TRANSLATE))
        return;
    PackedColor colors[7];
    ComputePartColors(colors, part, TRANSLATE);
    const ScreenPoint origin = WorldToScreen(c.Model.position(), c.ViewProjection);

    for (int i = 0; i < 3; ++i) {
        vec_t dirAxis, dirPlaneX, dirPlaneY;
        bool belowAxisLimit = false, belowPlaneLimit = false;
        // Runs for axes that won't be drawn as well, because it also stores the flip and
        // visibility values that a later drag relies on.
        ComputeAxisAndVisibility(i, dirAxis, dirPlaneX, dirPlaneY, belowAxisLimit, belowPlaneLimit,
                                 false);
        if ((!c.Using || part == HIT_MOVE_X + i) && belowAxisLimit &&
            Intersects(operation, AxisBit(TRANSLATE_X, i))) {
            const ScreenPoint base = WorldToScreen(dirAxis * (0.1f * c.ScreenFactor), c.MVP);
            const ScreenPoint tip = WorldToScreen(dirAxis * c.ScreenFactor, c.MVP);
            sink->AddLine(base, tip, colors[i + 1], c.Style.MoveLineThickness);

            float dx = origin.x - tip.x;
            float dy = origin.y - tip.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // (dx, dy) points from the tip back to the origin, as long as the arrow size. With
            // size 6, the tip at (100, 50) and the origin to its left it is (-6, 0): the head's
            // point is at (106, 50) and its base runs from (94, 56) to (94, 44).
            dx = dx / length * c.Style.MoveArrowSize;
            dy = dy / length * c.Style.MoveArrowSize;
            const ScreenPoint back{tip.x + dx, tip.y + dy};
            sink->AddTriangleFilled({tip.x - dx, tip.y - dy}, {back.x + dy, back.y - dx},
                                    {back.x - dy, back.y + dx}, colors[i + 1]);
            if (c.AxisFactor[i] < 0.0f)
                DrawNegativeAxisHatch(dirAxis);
        }
        // A square needs all the bits of its plane, so Contains is used, where an arrow needs just
        // its own bit.
        if ((!c.Using || part == HIT_MOVE_YZ + i) && belowPlaneLimit &&
            Contains(operation, PlaneTranslationBits(i))) {
            static const float corners[4][2] = {
                {0.5f, 0.5f}, {0.5f, 0.8f}, {0.8f, 0.8f}, {0.8f, 0.5f}};
            ScreenPoint square[4];
            for (int j = 0; j < 4; ++j)
                square[j] = WorldToScreen((dirPlaneX * corners[j][0] + dirPlaneY * corners[j][1]) *
                                              c.ScreenFactor,
                                          c.MVP);
            sink->AddPolyline(square, 4, StyleColorPacked(static_cast<COLOR>(COLOR_AXIS_X + i)),
                              true, 1.0f);
            sink->AddConvexPolyFilled(square, 4, colors[i + 4]);
        }
    }
    sink->AddCircleFilled(centreOnScreen(), c.Style.CenterCircleSize, colors[0], 32);

    if (IsDraggingThisGizmo() && part >= HIT_MOVE_X && part <= HIT_MOVE_SCREEN) {
        const PackedColor color = StyleColorPacked(COLOR_TRANSLATION_LINE);
        const ScreenPoint from = WorldToScreen(c.MatrixOrigin, c.ViewProjection);
        const ScreenPoint to = WorldToScreen(c.Model.position(), c.ViewProjection);
        // The line starts and stops 5 pixels from the two centres, just inside the 6 pixel
        // circles.
        vec_t shorten = Normalized(makeVect(to.x - from.x, to.y - from.y)) * 5.0f;
        sink->AddCircle(from, 6.0f, color, 0, 1.0f);
        sink->AddCircle(to, 6.0f, color, 0, 1.0f);
        sink->AddLine({from.x + shorten.x, from.y + shorten.y},
                      {to.x - shorten.x, to.y - shorten.y}, color, 2.0f);

        const vec_t moved = c.Model.position() - c.MatrixOrigin;
        // Index 4 selects components 0 and 2, so a move of (1.5, 0, -2) reads X 1.500 and Z
        // -2.000; the spare third value repeats component 0.
        const int* components = kTranslationInfoComponents[part - HIT_MOVE_X];
        const double values[3] = {moved[components[0]], moved[components[1]], moved[components[2]]};
        char text[kInfoTextSize];
        FormatInfoText(text, kTranslationInfo[part - HIT_MOVE_X], values, 3);
        DrawInfoText(to, text);
    }
}

void DrawScaleHandles(OPERATION operation, HitPart part)
{
    const GizmoContext& c = Context();
    DrawSink* sink = c.DrawList;
    if (!sink || !Intersects(operation, SCALE))
        return;
    PackedColor colors[7];
    ComputePartColors(colors, part, SCALE);
    const vec_t displayed = displayedScale();
    const bool dragging = IsDraggingThisGizmo();

    for (int i = 0; i < 3; ++i) {
        if (!Intersects(operation, AxisBit(SCALE_X, i)))
            continue;
        // Dragging the centre handle hides the three axis handles, as part is then HIT_SCALE_XYZ.
        if (c.Using && part != HIT_SCALE_X + i)
            continue;
        vec_t dirAxis, dirPlaneX, dirPlaneY;
        bool belowAxisLimit = false, belowPlaneLimit = false;
        ComputeAxisAndVisibility(i, dirAxis, dirPlaneX, dirPlaneY, belowAxisLimit, belowPlaneLimit,
                                 true);
        if (!belowAxisLimit)
            continue;
        // An axis that also has a move arrow gets its scale dot at 1.4 lengths, past the arrow's
        // tip at 1.0. Outside a drag it draws no line of its own, since the arrow's shaft is
        // there.
        const bool withArrow = Intersects(operation, AxisBit(TRANSLATE_X, i));
        const float marker = withArrow ? 1.4f : 1.0f;
        const ScreenPoint base = WorldToScreen(dirAxis * (0.1f * c.ScreenFactor), c.MVP);
        const ScreenPoint rest = WorldToScreen(dirAxis * (marker * c.ScreenFactor), c.MVP);
        // The dot follows the dragged factor: at 1.5 it sits half as far out again as the rest
        // mark.
        const ScreenPoint end =
            WorldToScreen(dirAxis * (marker * displayed[i] * c.ScreenFactor), c.MVP);
        if (dragging) {
            const PackedColor line = StyleColorPacked(COLOR_SCALE_LINE);
            sink->AddLine(base, rest, line, c.Style.ScaleLineThickness);
            sink->AddCircleFilled(rest, c.Style.ScaleCircleSize, line, 0);
        }
        if (!withArrow || c.Using)
            sink->AddLine(base, end, colors[i + 1], c.Style.ScaleLineThickness);
        sink->AddCircleFilled(end, c.Style.ScaleCircleSize, colors[i + 1], 0);
        if (c.AxisFactor[i] < 0.0f)
            DrawNegativeAxisHatch(dirAxis * displayed[i]);
    }
    sink->AddCircleFilled(centreOnScreen(), c.Style.CenterCircleSize, colors[0], 32);
    if (dragging && isScalePart(part))
        drawScaleInfo(part, displayed);
}

// Draws dots without shafts for the SCALEU bits, but shares the HIT_SCALE parts with the plain
// scale handles, so DragScale serves both sets.
void DrawUniversalScaleHandles(OPERATION operation, HitPart part)
{
    const GizmoContext& c = Context();
    DrawSink* sink = c.DrawList;
    if (!sink || !Intersects(operation, SCALEU))
        return;
    PackedColor colors[7];
    ComputePartColors(colors, part, SCALEU);
    const vec_t displayed = displayedScale();

    for (int i = 0; i < 3; ++i) {
        if (!Intersects(operation, AxisBit(SCALE_XU, i)))
            continue;
        if (c.Using && part != HIT_SCALE_X + i)
            continue;
        vec_t dirAxis, dirPlaneX, dirPlaneY;
        bool belowAxisLimit = false, belowPlaneLimit = false;
        ComputeAxisAndVisibility(i, dirAxis, dirPlaneX, dirPlaneY, belowAxisLimit, belowPlaneLimit,
                                 true);
        if (!belowAxisLimit)
            continue;
        const float marker = Intersects(operation, AxisBit(TRANSLATE_X, i)) ? 1.4f : 1.0f;
        const ScreenPoint dot =
            WorldToScreen(dirAxis * (marker * displayed[i] * c.ScreenFactor), c.MVPLocal);
        sink->AddCircleFilled(dot, 12.0f, colors[i + 1], 0);
    }
    // The centre is an open ring rather than a disc, which leaves room for the filled centre
    // circle of the move handles.
    sink->AddCircle(centreOnScreen(), 20.0f, colors[0], 32, c.Style.CenterCircleSize);
    if (IsDraggingThisGizmo() && isScalePart(part))
        drawScaleInfo(part, displayed);
}

} // namespace ImGuizmo
