/*
 * Turns the caller's matrices and the mouse into the Context fields that the rest of the gizmo
 * reads, and supplies the projection, plane and snapping maths on top of them. ComputeFrameContext
 * has to run before the functions that read those fields, with the rectangle, DisplayRatio and
 * gizmo size already in the Context. Its own steps build on each other, from matrices to camera,
 * ScreenFactor and pick ray. Points are row vectors, so model * view * projection applies the
 * model first.
 */
#include "geometry/gizmo/GizmoFrame.h"

#include "geometry/gizmo/GizmoInput.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace ImGuizmo {

namespace {

vec_t clipPoint(const vec_t& point, const matrix_t& m)
{
    vec_t p;
    p.TransformPoint(point, m);
    if (std::fabs(p.w) > FLT_EPSILON)
        p *= 1.0f / p.w;
    return p;
}

} // namespace

matrix_t MatrixFromFloats(const float* values)
{
    matrix_t m;
    std::memcpy(m.m16, values, sizeof(m.m16));
    return m;
}

void StoreMatrix(float* target, const matrix_t& m)
{
    std::memcpy(target, m.m16, sizeof(m.m16));
}

OPERATION AxisBit(OPERATION first, int axis)
{
    // Works because the X, Y and Z bits of a kind follow one another: axis 2 shifts the X bit by
    // two places.
    return static_cast<OPERATION>(first << axis);
}

vec_t RayHitOnPlane(const vec_t& plane)
{
    const GizmoContext& c = Context();
    // A ray parallel to the plane gives t = -1, hence a point one unit behind the ray's origin.
    const float t = RayPlaneDistance(c.RayOrigin, c.RayVector, plane);
    return c.RayOrigin + c.RayVector * t;
}

void ComputeFrameContext(const float* view, const float* projection, const float* matrix, MODE mode)
{
    GizmoContext& c = Context();
    c.Mode = mode;
    c.View = MatrixFromFloats(view);
    c.Projection = MatrixFromFloats(projection);
    c.MouseOver = GetInput().DrawListWindowHovered;

    c.ModelSource = MatrixFromFloats(matrix);
    // ModelLocal keeps rotation and position but loses scale, which is why the scale below is read
    // from ModelSource.
    c.ModelLocal = c.ModelSource;
    c.ModelLocal.OrthoNormalize();
    if (mode == LOCAL) {
        c.Model = c.ModelLocal;
    } else {
        c.Model.Translation(c.ModelSource.position().x, c.ModelSource.position().y,
                            c.ModelSource.position().z);
    }
    for (int i = 0; i < 3; ++i)
        c.ModelScaleOrigin[i] = c.ModelSource.row[i].Length();
    c.ModelScaleOrigin.w = 0.0f;

    c.ModelInverse.Inverse(c.Model);
    c.ModelSourceInverse.Inverse(c.ModelSource);
    c.ViewProjection = c.View * c.Projection;
    c.MVP = c.Model * c.ViewProjection;
    c.MVPLocal = c.ModelLocal * c.ViewProjection;

    matrix_t viewInverse;
    viewInverse.Inverse(c.View);
    c.CameraRight = viewInverse.right();
    c.CameraUp = viewInverse.up();
    c.CameraDir = viewInverse.dir();
    c.CameraEye = viewInverse.position();

    // The depths at view z 1 and 2 are compared after the division by w; a larger first one makes
    // the pick ray swap its ends.
    vec_t nearPoint, farPoint;
    nearPoint.Transform(makeVect(0.0f, 0.0f, 1.0f, 1.0f), c.Projection);
    farPoint.Transform(makeVect(0.0f, 0.0f, 2.0f, 1.0f), c.Projection);
    c.ReversedDepth = nearPoint.z / nearPoint.w > farPoint.z / farPoint.w;

    // One unit along the camera's right, measured in clip space, tells how many model units give
    // the wanted size: 0.1 wanted over 0.5 measured makes ScreenFactor 0.2. MVP must be ready by
    // now.
    vec_t rightInModel;
    rightInModel.TransformVector(c.CameraRight, c.ModelInverse);
    const float rightLength = SegmentLengthClipSpace(makeVect(0.0f, 0.0f), rightInModel, false);
    c.ScreenFactor = c.GizmoSizeClipSpace / rightLength;

    const ScreenPoint centre = WorldToScreen(makeVect(0.0f, 0.0f), c.MVP);
    c.ScreenSquareCenter[0] = centre.x;
    c.ScreenSquareCenter[1] = centre.y;
    c.ScreenSquareMin[0] = centre.x - 10.0f;
    c.ScreenSquareMin[1] = centre.y - 10.0f;
    c.ScreenSquareMax[0] = centre.x + 10.0f;
    c.ScreenSquareMax[1] = centre.y + 10.0f;

    ComputePickRay({c.RectX, c.RectY}, {c.RectWidth, c.RectHeight});
}

ScreenPoint WorldToScreen(const vec_t& point, const matrix_t& m)
{
    const GizmoContext& c = Context();
    return WorldToScreen(point, m, {c.RectX, c.RectY}, {c.RectWidth, c.RectHeight});
}

ScreenPoint WorldToScreen(const vec_t& point, const matrix_t& m, ScreenPoint position,
                          ScreenPoint size)
{
    vec_t q;
    q.TransformPoint(point, m);
    // Maps clip -1..1 to 0..1 and flips y. For x = y = 1 and w = 2, in an 800 by 600 rectangle at
    // (0, 0), that is 0.75 and 0.25, or pixel (600, 150).
    const float half = 0.5f / q.w;
    const float x = q.x * half + 0.5f;
    const float y = 1.0f - (q.y * half + 0.5f);
    return {x * size.x + position.x, y * size.y + position.y};
}

void ComputePickRay(ScreenPoint position, ScreenPoint size)
{
    GizmoContext& c = Context();
    const GizmoInput& input = GetInput();
    matrix_t inverse;
    inverse.Inverse(c.View * c.Projection);
    // The reverse of WorldToScreen: pixel (600, 150) of an 800 by 600 rectangle at (0, 0) becomes
    // 0.5, 0.5 in clip space.
    const float mx = ((input.MouseX - position.x) / size.x) * 2.0f - 1.0f;
    const float my = (1.0f - ((input.MouseY - position.y) / size.y)) * 2.0f - 1.0f;
    const float zNear = c.ReversedDepth ? 1.0f - FLT_EPSILON : 0.0f;
    const float zFar = c.ReversedDepth ? 0.0f : 1.0f - FLT_EPSILON;

    c.RayOrigin.Transform(makeVect(mx, my, zNear, 1.0f), inverse);
    // The inverse projection leaves a homogeneous point, so w must be divided out before the two
    // ends are subtracted.
    c.RayOrigin *= 1.0f / c.RayOrigin.w;
    vec_t rayEnd;
    rayEnd.Transform(makeVect(mx, my, zFar, 1.0f), inverse);
    rayEnd *= 1.0f / rayEnd.w;
    c.RayVector = Normalized(rayEnd - c.RayOrigin);
}

float SegmentLengthClipSpace(const vec_t& start, const vec_t& end, bool local)
{
    const GizmoContext& c = Context();
    const matrix_t& m = local ? c.MVPLocal : c.MVP;
    vec_t d = clipPoint(end, m) - clipPoint(start, m);
    // The correction shrinks one direction rather than stretching the other: at ratio 2 a y of 0.4
    // counts as 0.2, at ratio 0.5 an x of 0.4 does.
    if (c.DisplayRatio < 1.0f)
        d.x *= c.DisplayRatio;
    else
        d.y /= c.DisplayRatio;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

float ParallelogramArea(const vec_t& origin, const vec_t& a, const vec_t& b)
{
    const GizmoContext& c = Context();
    const vec_t o = clipPoint(origin, c.MVP);
    vec_t sa = clipPoint(a, c.MVP) - o;
    vec_t sb = clipPoint(b, c.MVP) - o;
    sa = makeVect(sa.x, sa.y / c.DisplayRatio);
    sb = makeVect(sb.x, sb.y / c.DisplayRatio);
    // Base times height: sa = (0.2, 0) and sb = (0.1, 0.3) give a normal of (0, 1) and an area of
    // 0.2 * 0.3 = 0.06.
    const vec_t normal = Normalized(makeVect(-sa.y, sa.x));
    return sa.Length() * std::fabs(Dot(normal, sb));
}

void ComputeAxisAndVisibility(int axis, vec_t& dirAxis, vec_t& dirPlaneX, vec_t& dirPlaneY,
                              bool& belowAxisLimit, bool& belowPlaneLimit, bool local)
{
    GizmoContext& c = Context();
    const int axisX = (axis + 1) % 3;
    const int axisY = (axis + 2) % 3;
    dirAxis = UnitDirection(axis);
    dirPlaneX = UnitDirection(axisX);
    dirPlaneY = UnitDirection(axisY);
    const float sign = static_cast<float>(c.XAxisSign);

    if (IsDraggingThisGizmo()) {
        // A dragged gizmo keeps the sides it had when the drag began.
        belowAxisLimit = c.BelowAxisLimit[axis];
        belowPlaneLimit = c.BelowPlaneLimit[axis];
        dirAxis *= c.AxisFactor[axis];
        dirPlaneX *= c.AxisFactor[axisX];
        dirPlaneY *= c.AxisFactor[axisY];
        dirAxis.x *= sign;
        dirAxis.z *= sign;
        dirPlaneX *= sign;
        dirPlaneY *= sign;
        return;
    }

    const vec_t origin = makeVect(0.0f, 0.0f);
    // Points a handle to whichever side looks longer on screen: 0.08 forwards against 0.1
    // backwards gives -1. Equal lengths keep +1, so rounding noise doesn't flip the handle.
    auto factor = [&](const vec_t& direction) {
        const float positive = SegmentLengthClipSpace(origin, direction, local);
        const float negative = SegmentLengthClipSpace(origin, -direction, local);
        return c.AllowAxisFlip && negative - positive > FLT_EPSILON ? -1.0f : 1.0f;
    };
    const float factorAxis = factor(dirAxis);
    const float factorX = factor(dirPlaneX);
    const float factorY = factor(dirPlaneY);
    dirAxis *= factorAxis;
    dirPlaneX *= factorX;
    dirPlaneY *= factorY;
    dirAxis.x *= sign;
    dirAxis.z *= sign;
    dirPlaneX *= sign;

    const float axisLength = SegmentLengthClipSpace(origin, dirAxis * c.ScreenFactor, local);
    const float area =
        ParallelogramArea(origin, dirPlaneX * c.ScreenFactor, dirPlaneY * c.ScreenFactor);
    // The axis limit bounds the square's area and the plane limit the
    // arrow's length: the names are crossed, the defaults fit that way.
    belowPlaneLimit = area > c.AxisLimit;
    belowAxisLimit = axisLength > c.PlaneLimit;

    // Kept for the branch above, which replays these values while a drag runs.
    c.AxisFactor[axis] = factorAxis;
    c.AxisFactor[axisX] = factorX;
    c.AxisFactor[axisY] = factorY;
    c.BelowAxisLimit[axis] = belowAxisLimit;
    c.BelowPlaneLimit[axis] = belowPlaneLimit;
}

// The plane holds a normal and an offset w with Dot(normal, p) = w. From (0, 5, 0) along (0, -1,
// 0) to plane (0, 1, 0, 2) the result is -(3 / -1) = 3, a hit at y = 2. A negative result lies
// behind the origin.
float RayPlaneDistance(const vec_t& origin, const vec_t& direction, const vec_t& plane)
{
    const float numerator = Dot(plane, origin) - plane.w;
    const float denominator = Dot(plane, direction);
    if (std::fabs(denominator) < FLT_EPSILON)
        return -1.0f;
    return -(numerator / denominator);
}

vec_t ClosestPointOnSegment(const vec_t& p, const vec_t& a, const vec_t& b)
{
    const vec_t toPoint = p - a;
    const vec_t direction = Normalized(b - a);
    const float length = (b - a).Length();
    // t is a length along the unit direction, so it is compared with 0 and the segment's length:
    // on a segment 10 long, t = 12 returns b.
    const float t = Dot(direction, toPoint);
    if (t < 0.0f)
        return a;
    if (t > length)
        return b;
    return a + direction * t;
}

float SnapValue(float value, float step)
{
    if (step <= FLT_EPSILON)
        return value;
    // fmod keeps the sign of value, so the added step follows that sign: with step 2, 7.3 has
    // remainder 1.3 and goes to 8, -7.3 goes to -8, and 7 stays.
    const float modulo = std::fmod(value, step);
    const float ratio = std::fabs(modulo) / step;
    if (ratio < 0.5f)
        return value - modulo;
    if (ratio > 0.5f)
        return value - modulo + step * (value < 0.0f ? -1.0f : 1.0f);
    return value;
}

void SnapVector(vec_t& value, const float* steps)
{
    for (int i = 0; i < 3; ++i)
        value[i] = SnapValue(value[i], steps[i]);
}

bool IsDraggingThisGizmo()
{
    const GizmoContext& c = Context();
    return c.Using && (c.ActualID == -1 || c.ActualID == c.EditingID);
}

bool CanStartDrag()
{
    const GizmoInput& input = GetInput();
    return input.MouseClicked && !input.AnyItemHovered && !input.AnyItemActive;
}

void CaptureMouse()
{
    // The callback is optional, so an empty one is skipped.
    if (GetInput().CaptureMouse)
        GetInput().CaptureMouse();
}

vec_t MousePosition()
{
    return makeVect(GetInput().MouseX, GetInput().MouseY);
}

float DistanceOnScreen(ScreenPoint a, ScreenPoint b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace ImGuizmo
