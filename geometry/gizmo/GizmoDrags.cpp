/*
 * Turns mouse movement into matrix edits for the move, scale and rotate handles, keeping the
 * drag's state in the shared Context between calls. Each Drag function has two halves: while its
 * own drag runs it recomputes the matrix from the mouse, otherwise it looks for a hovered handle
 * and, on a click, records the start. The press call leaves the matrix alone, and the call that
 * finds the button up still applies the last position before clearing Using. The ray and the model
 * matrices in the Context must already belong to the current call.
 */
#include "geometry/gizmo/GizmoDrags.h"

#include "geometry/gizmo/GizmoFrame.h"
#include "geometry/gizmo/GizmoHover.h"
#include "geometry/gizmo/GizmoInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ImGuizmo {

namespace {

// Uniform scale per pixel of horizontal mouse travel.
constexpr float kScalePerPixel = 0.01f;

// The drag start every handle shares: the plane, the grab point and the
// model position at the press.
void beginDrag(HitPart part, const vec_t& planeNormal)
{
    GizmoContext& c = Context();
    c.Using = true;
    c.EditingID = c.ActualID;
    c.CurrentPart = part;
    c.DragPlane = BuildPlan(c.Model.position(), planeNormal);
    c.DragPlaneOrigin = RayHitOnPlane(c.DragPlane);
    c.MatrixOrigin = c.Model.position();
    // The grab offset is kept in gizmo sizes, so the grabbed spot stays under the mouse when the
    // gizmo's world size changes: an offset of 2 at factor 4 is stored as 0.5 and becomes 3 at
    // factor 6.
    c.RelativeOrigin = (c.DragPlaneOrigin - c.Model.position()) * (1.0f / c.ScreenFactor);
}

bool sameXYZ(const vec_t& a, const vec_t& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

bool DragTranslation(OPERATION operation, HitPart& part, float* matrix, float* deltaMatrix,
                     const float* snap)
{
    GizmoContext& c = Context();
    if (!Intersects(operation, TRANSLATE) || part != HIT_NONE)
        return false;
    bool modified = false;

    if (IsDraggingThisGizmo() && c.CurrentPart >= HIT_MOVE_X && c.CurrentPart <= HIT_MOVE_SCREEN) {
        CaptureMouse();
        const float t = std::fabs(RayPlaneDistance(c.RayOrigin, c.RayVector, c.DragPlane));
        const vec_t newOrigin = c.RayOrigin + c.RayVector * t - c.RelativeOrigin * c.ScreenFactor;
        vec_t delta = newOrigin - c.Model.position();
        // An arrow keeps just the part of the move along its unit axis, so (3, 4, 0) on X becomes
        // (3, 0, 0); the other handles keep the whole move within the drag plane.
        if (c.CurrentPart <= HIT_MOVE_Z) {
            const vec_t& axis = c.Model.row[c.CurrentPart - HIT_MOVE_X];
            delta = axis * Dot(axis, delta);
        }
        if (snap) {
            // Snapping works on the whole move since the press, as small moves per call would
            // round to nothing. With step 1, a start at 0, the model at 1 and a raw delta of 0.7,
            // the total 1.7 snaps to 2 and the delta becomes 1.
            vec_t cumulative = c.Model.position() + delta - c.MatrixOrigin;
            if (c.Mode == LOCAL) {
                // The steps count along the object's own axes here. They are orthonormalized
                // first, or the object's scale would stretch the steps.
                matrix_t sourceAxes = c.ModelSource;
                sourceAxes.OrthoNormalize();
                matrix_t sourceAxesInverse;
                sourceAxesInverse.Inverse(sourceAxes);
                cumulative.TransformVector(sourceAxesInverse);
                SnapVector(cumulative, snap);
                cumulative.TransformVector(sourceAxes);
            } else {
                SnapVector(cumulative, snap);
            }
            delta = c.MatrixOrigin + cumulative - c.Model.position();
        }
        modified = !sameXYZ(delta, c.LastTranslationDelta);
        c.LastTranslationDelta = delta;

        matrix_t translation;
        translation.Translation(delta);
        if (deltaMatrix)
            StoreMatrix(deltaMatrix, translation);
        StoreMatrix(matrix, c.ModelSource * translation);
        if (!GetInput().MouseDown)
            c.Using = false;
        part = c.CurrentPart;
        return modified;
    }

    part = HoverMovePart(operation);
    if (part != HIT_NONE)
        CaptureMouse();
    if (part != HIT_NONE && CanStartDrag()) {
        vec_t normals[7] = {c.Model.right(), c.Model.up(),  c.Model.dir(), c.Model.right(),
                            c.Model.up(),    c.Model.dir(), -c.CameraDir};
        // An arrow drags on the plane through its axis that faces the camera.
        const vec_t towardsModel = Normalized(c.Model.position() - c.CameraEye);
        // The double cross product is perpendicular to the axis and lies in the plane of axis and
        // view direction: axis (1, 0, 0) seen along (0, 0, 1) gives (0, 0, -1).
        for (int i = 0; i < 3; ++i)
            normals[i] = Normalized(Cross(normals[i], Cross(normals[i], towardsModel)));
        beginDrag(part, normals[part - HIT_MOVE_X]);
    }
    return false;
}

bool DragScale(OPERATION operation, HitPart& part, float* matrix, float* deltaMatrix,
               const float* snap, bool uniformScale)
{
    GizmoContext& c = Context();
    if ((!Intersects(operation, SCALE) && !Intersects(operation, SCALEU)) || part != HIT_NONE ||
        !c.MouseOver)
        return false;

    if (IsDraggingThisGizmo() && c.CurrentPart >= HIT_SCALE_X && c.CurrentPart <= HIT_SCALE_XYZ) {
        CaptureMouse();
        if (uniformScale)
            c.CurrentPart = HIT_SCALE_XYZ;
        if (c.CurrentPart <= HIT_SCALE_Z) {
            const int axisIndex = c.CurrentPart - HIT_SCALE_X;
            // The factor is the pointer's distance along the axis over the grab point's: grabbed 2
            // units out and pulled 1 further, (2 + 1) / 2 gives 1.5.
            const vec_t newOrigin = RayHitOnPlane(c.DragPlane) - c.RelativeOrigin * c.ScreenFactor;
            const vec_t& axis = c.ModelLocal.row[axisIndex];
            const vec_t delta = axis * Dot(axis, newOrigin - c.Model.position());
            const vec_t base = c.DragPlaneOrigin - c.Model.position();
            const float ratio = Dot(axis, base + delta) / Dot(axis, base);
            c.Scale[axisIndex] = std::max(ratio, kGizmoScaleFloor);
        } else {
            // The centre handle reads horizontal pixels since the press: 50 to the right give 1.5,
            // while 200 to the left would give -1 and are held at the floor.
            const float factor = std::max(
                1.0f + (GetInput().MouseX - c.SavedMouseX) * kScalePerPixel, kGizmoScaleFloor);
            c.Scale.Set(factor);
        }
        if (snap) {
            const float steps[3] = {snap[0], snap[0], snap[0]};
            SnapVector(c.Scale, steps);
        }
        // Snapping can round a small factor to 0, for instance 0.2 with step 0.5, so the floor is
        // applied again.
        for (int i = 0; i < 3; ++i)
            c.Scale[i] = std::max(c.Scale[i], kGizmoScaleFloor);
        const bool modified = !sameXYZ(c.Scale, c.ScaleLast);
        c.ScaleLast = c.Scale;

        matrix_t scaling;
        // The factor is relative to the scale at the press and is applied to the unscaled
        // ModelLocal, so repeated calls don't compound: 1.5 on a starting scale of 2 gives 3.
        scaling.Scale(c.Scale * c.ScaleValueOrigin);
        StoreMatrix(matrix, scaling * c.ModelLocal);
        if (deltaMatrix) {
            matrix_t change;
            // The delta covers this call alone, so it divides by the scale the matrix came in
            // with: a target of 3 from 2.5 gives 1.2.
            change.Scale(c.Scale.x * c.ScaleValueOrigin.x / c.ModelScaleOrigin.x,
                         c.Scale.y * c.ScaleValueOrigin.y / c.ModelScaleOrigin.y,
                         c.Scale.z * c.ScaleValueOrigin.z / c.ModelScaleOrigin.z);
            StoreMatrix(deltaMatrix, change);
        }
        if (!GetInput().MouseDown) {
            c.Using = false;
            c.Scale.Set(1.0f, 1.0f, 1.0f, 0.0f);
        }
        part = c.CurrentPart;
        return modified;
    }

    part = HoverScalePart(operation);
    if (part != HIT_NONE)
        CaptureMouse();
    if (part != HIT_NONE && CanStartDrag()) {
        const vec_t normals[4] = {c.Model.up(), c.Model.dir(), c.Model.right(), c.Model.dir()};
        beginDrag(part, normals[part - HIT_SCALE_X]);
        c.Scale.Set(1.0f, 1.0f, 1.0f, 0.0f);
        for (int i = 0; i < 3; ++i)
            c.ScaleValueOrigin[i] = c.ModelSource.row[i].Length();
        c.ScaleValueOrigin.w = 0.0f;
        c.SavedMouseX = GetInput().MouseX;
    }
    return false;
}

// RotationVectorSource and DragPlane must be set first. acos gives no sign, so the side of the
// perpendicular supplies it: with source (1, 0, 0) and plane normal (0, 0, 1) the perpendicular is
// (0, -1, 0), and a mouse towards +Y gives +90 degrees.
float AngleOnPlane()
{
    const GizmoContext& c = Context();
    const vec_t toMouse = Normalized(RayHitOnPlane(c.DragPlane) - c.Model.position());
    const vec_t perpendicular = Normalized(Cross(c.RotationVectorSource, c.DragPlane));
    // Rounding can push the dot product of unit vectors past 1, where acos returns NaN.
    const float cosine = std::min(std::max(Dot(toMouse, c.RotationVectorSource), -1.0f), 1.0f);
    const float angle = std::acos(cosine);
    return Dot(toMouse, perpendicular) < 0.0f ? angle : -angle;
}

bool DragRotation(OPERATION operation, HitPart& part, float* matrix, float* deltaMatrix,
                  const float* snap)
{
    GizmoContext& c = Context();
    if (!Intersects(operation, ROTATE) || part != HIT_NONE || !c.MouseOver)
        return false;

    if (!c.Using) {
        part = HoverRotatePart(operation);
        if (part != HIT_NONE)
            CaptureMouse();
        if (part != HIT_NONE && CanStartDrag()) {
            c.Using = true;
            c.EditingID = c.ActualID;
            c.CurrentPart = part;
            const bool local = c.Mode == LOCAL || part == HIT_ROTATE_SCREEN;
            const vec_t normals[4] = {c.Model.right(), c.Model.up(), c.Model.dir(), -c.CameraDir};
            // The view ring has index 3, past the three unit axes, so it takes the first branch in
            // either mode.
            if (local)
                c.DragPlane = BuildPlan(c.Model.position(), normals[part - HIT_ROTATE_X]);
            else
                c.DragPlane =
                    BuildPlan(c.ModelSource.position(), UnitDirection(part - HIT_ROTATE_X));
            c.RotationVectorSource = Normalized(RayHitOnPlane(c.DragPlane) - c.Model.position());
            c.RotationAngleOrigin = AngleOnPlane();
        }
        return false;
    }

    if (!IsDraggingThisGizmo() || c.CurrentPart < HIT_ROTATE_X || c.CurrentPart > HIT_ROTATE_SCREEN)
        return false;
    CaptureMouse();
    c.RotationAngle = AngleOnPlane();
    if (snap)
        c.RotationAngle = SnapValue(c.RotationAngle, snap[0] * kGizmoDegreesToRadians);

    vec_t axis;
    // The rotation is applied in Model's frame, so the world-space plane normal is taken there; in
    // world mode Model is a plain translation and the axis keeps its direction.
    axis.TransformVector(makeVect(c.DragPlane.x, c.DragPlane.y, c.DragPlane.z), c.ModelInverse);
    axis.Normalize();
    matrix_t rotation;
    // The incoming matrix already holds the earlier turn, so just the change is applied: from 10
    // to 15 degrees it is 5.
    rotation.RotationAxis(axis, c.RotationAngle - c.RotationAngleOrigin);
    const bool modified = c.RotationAngle != c.RotationAngleOrigin;
    c.RotationAngleOrigin = c.RotationAngle;

    if (c.Mode == LOCAL || c.CurrentPart == HIT_ROTATE_SCREEN) {
        matrix_t scaleOrigin;
        scaleOrigin.Scale(c.ModelScaleOrigin);
        // Scale comes first, then the turn, then the unscaled axes and position, so an uneven
        // scale isn't sheared.
        StoreMatrix(matrix, scaleOrigin * rotation * c.ModelLocal);
    } else {
        matrix_t result = c.ModelSource;
        // With the position at zero the turn pivots on the object's own origin rather than the
        // world's; the position is put back afterwards.
        result.position() = makeVect(0.0f, 0.0f, 0.0f, 1.0f);
        result = result * rotation;
        result.position() = c.ModelSource.position();
        StoreMatrix(matrix, result);
    }
    if (deltaMatrix)
        StoreMatrix(deltaMatrix, c.ModelInverse * rotation * c.Model);
    if (!GetInput().MouseDown) {
        c.Using = false;
        c.EditingID = -1;
    }
    part = c.CurrentPart;
    return modified;
}

} // namespace ImGuizmo
