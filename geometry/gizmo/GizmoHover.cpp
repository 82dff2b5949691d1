/*
 * Picks the handle under the mouse by comparing projected handle positions with the mouse in
 * pixels, except for the plane squares, which are tested on their plane in units of the gizmo
 * size. The three queries read the matrices, sizes and screen positions in the shared context, so
 * those must describe the current gizmo before a query runs. Each returns HIT_NONE while Using is
 * set, so a caller has to detect a running handle drag by other means.
 */
#include "geometry/gizmo/GizmoHover.h"

#include "geometry/gizmo/GizmoFrame.h"

#include <cfloat>
#include <cmath>

namespace ImGuizmo {

namespace {

// Pixels within which the mouse takes a handle.
constexpr float kAxisPickDistance = 12.0f;
constexpr float kRingPickDistance = 8.0f;

vec_t asVect(ScreenPoint p)
{
    return makeVect(p.x, p.y);
}

bool insideScreenSquare(const vec_t& mouse)
{
    const GizmoContext& c = Context();
    return mouse.x >= c.ScreenSquareMin[0] && mouse.x <= c.ScreenSquareMax[0] &&
           mouse.y >= c.ScreenSquareMin[1] && mouse.y <= c.ScreenSquareMax[1];
}

} // namespace

// Tests the centre square first, then the axes in order, stopping at the first hit: where handles
// overlap, X wins over Y and Y over Z. The early returns leave `hitProportion` untouched.
HitPart HoverMovePart(OPERATION operation, vec_t* hitProportion)
{
    const GizmoContext& c = Context();
    if (!Intersects(operation, TRANSLATE) || c.Using || !c.MouseOver)
        return HIT_NONE;
    const vec_t mouse = MousePosition();
    if (insideScreenSquare(mouse) && Contains(operation, TRANSLATE))
        return HIT_MOVE_SCREEN;

    int part = HIT_NONE;
    for (int i = 0; i < 3 && part == HIT_NONE; ++i) {
        vec_t dirAxis, dirPlaneX, dirPlaneY;
        bool belowAxisLimit = false, belowPlaneLimit = false;
        ComputeAxisAndVisibility(i, dirAxis, dirPlaneX, dirPlaneY, belowAxisLimit, belowPlaneLimit,
                                 false);
        dirAxis.TransformVector(c.Model);
        dirPlaneX.TransformVector(c.Model);
        dirPlaneY.TransformVector(c.Model);

        const vec_t position = c.Model.position();
        const vec_t hit = RayHitOnPlane(BuildPlan(position, dirAxis));
        // The arrow is picked from 0.1 to 1.0 of the gizmo size, leaving the spot next to the
        // centre free.
        const vec_t start =
            asVect(WorldToScreen(position + dirAxis * c.ScreenFactor * 0.1f, c.ViewProjection));
        const vec_t end =
            asVect(WorldToScreen(position + dirAxis * c.ScreenFactor, c.ViewProjection));
        const vec_t closest = ClosestPointOnSegment(mouse, start, end);
        if ((closest - mouse).Length() < kAxisPickDistance &&
            Intersects(operation, AxisBit(TRANSLATE_X, i)))
            part = HIT_MOVE_X + i;

        // Dividing by ScreenFactor keeps the limits of the square the same at any gizmo size. With
        // ScreenFactor 2, a hit 1.3 along a unit dirPlaneX gives dx 0.65, inside 0.5 to 0.8.
        const float dx = Dot(dirPlaneX, (hit - position) * (1.0f / c.ScreenFactor));
        const float dy = Dot(dirPlaneY, (hit - position) * (1.0f / c.ScreenFactor));
        // Runs after the arrow test and overwrites its result, so a square wins over the arrow of
        // the same axis. The sum relies on the plane parts being declared in the order of their
        // normals X, Y, Z.
        if (belowPlaneLimit && dx >= 0.5f && dx <= 0.8f && dy >= 0.5f && dy <= 0.8f &&
            Contains(operation, PlaneTranslationBits(i)))
            part = HIT_MOVE_YZ + i;
        if (hitProportion)
            *hitProportion = makeVect(dx, dy);
    }
    return static_cast<HitPart>(part);
}

HitPart HoverRotatePart(OPERATION operation)
{
    const GizmoContext& c = Context();
    if (c.Using)
        return HIT_NONE;
    const vec_t mouse = MousePosition();
    const vec_t centre = makeVect(c.ScreenSquareCenter[0], c.ScreenSquareCenter[1]);
    const float distance = (mouse - centre).Length();
    // A radius of 100 accepts distances from 96 up to, but not including, 104. This ring is tested
    // before the axis rings and wins over them.
    if (Intersects(operation, ROTATE_SCREEN) && distance >= c.ScreenCircleRadius - 4.0f &&
        distance < c.ScreenCircleRadius + 4.0f)
        return HIT_ROTATE_SCREEN;

    const vec_t position = c.Model.position();
    vec_t modelViewPosition;
    modelViewPosition.TransformPoint(position, c.View);
    for (int i = 0; i < 3; ++i) {
        if (!Intersects(operation, AxisBit(ROTATE_X, i)))
            continue;
        const vec_t hit = RayHitOnPlane(BuildPlan(position, c.Model.row[i]));
        vec_t hitInView;
        hitInView.TransformPoint(hit, c.View);
        // The far half of a ring, seen through the near half, is not taken.
        if (std::fabs(modelViewPosition.z) - std::fabs(hitInView.z) < -FLT_EPSILON)
            continue;
        // The ray meets the ring's plane at any distance from the centre, so only the direction of
        // the hit is kept. The point of the ring in that direction is then projected and compared
        // with the mouse. It goes back to model space first because MVP starts from there.
        vec_t ideal = Normalized(hit - position);
        ideal.TransformVector(c.ModelInverse);
        const vec_t onScreen =
            asVect(WorldToScreen(ideal * (kRotationRingScale * c.ScreenFactor), c.MVP));
        if ((onScreen - mouse).Length() < kRingPickDistance)
            return static_cast<HitPart>(HIT_ROTATE_X + i);
    }
    return HIT_NONE;
}

// Candidates are tried in the order centre square, axis handles, ring, dots. Dots report the same
// HIT_SCALE_X + i parts as the axis handles.
HitPart HoverScalePart(OPERATION operation)
{
    const GizmoContext& c = Context();
    if (c.Using)
        return HIT_NONE;
    const vec_t mouse = MousePosition();
    if (insideScreenSquare(mouse) && Contains(operation, SCALE))
        return HIT_SCALE_XYZ;

    int part = HIT_NONE;
    for (int i = 0; i < 3 && part == HIT_NONE; ++i) {
        if (!Intersects(operation, AxisBit(SCALE_X, i)))
            continue;
        vec_t dirAxis, dirPlaneX, dirPlaneY;
        bool belowAxisLimit = false, belowPlaneLimit = false;
        ComputeAxisAndVisibility(i, dirAxis, dirPlaneX, dirPlaneY, belowAxisLimit, belowPlaneLimit,
                                 true);
        dirAxis.TransformVector(c.ModelLocal);
        dirPlaneX.TransformVector(c.ModelLocal);
        dirPlaneY.TransformVector(c.ModelLocal);

        const vec_t position = c.ModelLocal.position();
        const vec_t hit = RayHitOnPlane(BuildPlan(position, dirAxis));
        const bool withArrow = Intersects(operation, AxisBit(TRANSLATE_X, i));
        // Where the axis also has a move arrow, the scale handle is picked beyond its tip, from
        // 1.0 to 1.4 gizmo sizes, so the two ranges meet without overlapping.
        const float startOffset = withArrow ? 1.0f : 0.1f;
        const float endOffset = withArrow ? 1.4f : 1.0f;
        const vec_t hitOnScreen = asVect(WorldToScreen(hit, c.ViewProjection));
        const vec_t start = asVect(
            WorldToScreen(position + dirAxis * (c.ScreenFactor * startOffset), c.ViewProjection));
        const vec_t end = asVect(
            WorldToScreen(position + dirAxis * (c.ScreenFactor * endOffset), c.ViewProjection));
        const vec_t closest = ClosestPointOnSegment(hitOnScreen, start, end);
        if ((closest - hitOnScreen).Length() < kAxisPickDistance)
            part = HIT_SCALE_X + i;
    }

    if (Contains(operation, SCALEU)) {
        const vec_t centre = makeVect(c.ScreenSquareCenter[0], c.ScreenSquareCenter[1]);
        const float distance = (mouse - centre).Length();
        // The ring replaces an axis part found above, and the loop below then skips the dots.
        if (distance >= 17.0f && distance < 23.0f)
            part = HIT_SCALE_XYZ;
    }
    for (int i = 0; i < 3 && part == HIT_NONE; ++i) {
        if (!Intersects(operation, AxisBit(SCALE_XU, i)))
            continue;
        vec_t dirAxis, dirPlaneX, dirPlaneY;
        bool belowAxisLimit = false, belowPlaneLimit = false;
        ComputeAxisAndVisibility(i, dirAxis, dirPlaneX, dirPlaneY, belowAxisLimit, belowPlaneLimit,
                                 true);
        if (!belowAxisLimit)
            continue;
        const float marker = Intersects(operation, AxisBit(TRANSLATE_X, i)) ? 1.4f : 1.0f;
        // dirAxis stays untransformed here, unlike in the loop above, because MVPLocal takes it
        // from model space straight to the screen.
        const vec_t dot = asVect(WorldToScreen(dirAxis * (marker * c.ScreenFactor), c.MVPLocal));
        if ((dot - mouse).Length() < kAxisPickDistance)
            part = HIT_SCALE_X + i;
    }
    return static_cast<HitPart>(part);
}

} // namespace ImGuizmo
