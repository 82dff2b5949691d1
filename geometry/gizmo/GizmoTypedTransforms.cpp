/*
 * Turns typed numbers into a finished change of the caller's matrix, through the same context
 * fields a drag uses. An entry point settles the mode, beginTyped refreshes the shared context
 * from `matrix` and resets the delta, and the move, turn or scale step then writes the results.
 * That order matters, because the steps read ModelSource, ModelLocal and the scale origins from
 * the context and not from `matrix`. Points are row vectors, so in every matrix product here the
 * left factor acts first.
 */
#include "geometry/gizmo/GizmoTypedTransforms.h"

#include "geometry/gizmo/GizmoFrame.h"
#include "geometry/gizmo/GizmoInput.h"

#include <algorithm>
#include <cstring>

namespace ImGuizmo {

namespace {

void setIdentity(float* deltaMatrix)
{
    // The delta is optional, so each place that writes it tests the pointer first.
    if (!deltaMatrix)
        return;
    matrix_t identity;
    identity.SetToIdentity();
    StoreMatrix(deltaMatrix, identity);
}

// The frame fields now describe a typed change, not a gizmo on screen.
void beginTyped(const float* view, const float* projection, const float* matrix, MODE mode,
                float* deltaMatrix)
{
    ComputeFrameContext(view, projection, matrix, mode);
    Context().ManipulateFrame = -1;
    setIdentity(deltaMatrix);
}

void applyTranslation(float* matrix, float* deltaMatrix, float x, float y, float z)
{
    GizmoContext& c = Context();
    c.LastTranslationDelta = makeVect(x, y, z);
    matrix_t translation;
    translation.Translation(x, y, z);
    if (deltaMatrix)
        StoreMatrix(deltaMatrix, translation);
    // With the translation on the right, the offset is added to the position while axis rows with
    // w 0 stay as they are: position (1, 2, 3) moved by (5, 0, 0) becomes (6, 2, 3).
    StoreMatrix(matrix, c.ModelSource * translation);
}

void applyScale(float* matrix, float* deltaMatrix, float x, float y, float z)
{
    GizmoContext& c = Context();
    // Recorded as the start of a uniform scale drag, so the state after a
    // typed scale reads like that of a finished drag.
    c.CurrentPart = HIT_SCALE_XYZ;
    c.EditingID = c.ActualID;
    c.DragPlane = BuildPlan(c.Model.position(), c.Model.dir());
    c.DragPlaneOrigin = RayHitOnPlane(c.DragPlane);
    c.MatrixOrigin = c.Model.position();
    c.RelativeOrigin = (c.DragPlaneOrigin - c.Model.position()) * (1.0f / c.ScreenFactor);
    // The length of an axis row is the scale already in the matrix; the typed factor multiplies it
    // and does not replace it.
    for (int i = 0; i < 3; ++i)
        c.ScaleValueOrigin[i] = c.ModelSource.row[i].Length();
    c.ScaleValueOrigin.w = 0.0f;
    c.SavedMouseX = GetInput().MouseX;

    // A typed 0.5 gives the factor 1.5. A typed -2 would give -1 and is raised to the floor, so no
    // typed value can mirror an axis or flatten it to zero.
    c.Scale = makeVect(std::max(1.0f + x, kGizmoScaleFloor), std::max(1.0f + y, kGizmoScaleFloor),
                       std::max(1.0f + z, kGizmoScaleFloor));
    c.ScaleLast = c.Scale;
    matrix_t scaling;
    scaling.Scale(c.Scale * c.ScaleValueOrigin);
    // For an axis row of length 2 and a typed 0.5 the diagonal holds 1.5 * 2 = 3. Scaling is the
    // left factor so that it acts along the object's own axes, before ModelLocal places them.
    StoreMatrix(matrix, scaling * c.ModelLocal);
    if (deltaMatrix) {
        matrix_t change;
        // Dividing by ModelScaleOrigin takes the starting scale out again: with 2 in both origins,
        // 1.5 * 2 / 2 leaves a change of 1.5.
        change.Scale(c.Scale.x * c.ScaleValueOrigin.x / c.ModelScaleOrigin.x,
                     c.Scale.y * c.ScaleValueOrigin.y / c.ModelScaleOrigin.y,
                     c.Scale.z * c.ScaleValueOrigin.z / c.ModelScaleOrigin.z);
        StoreMatrix(deltaMatrix, change);
    }
    // A typed value is applied at once: no drag is left for a later press
    // to continue.
    c.Using = false;
    c.Scale.Set(1.0f, 1.0f, 1.0f, 0.0f);
}

} // namespace

bool ManualMove(float x, float y, float z, const float* view, const float* projection,
                OPERATION operation, MODE mode, float* matrix, float* deltaMatrix)
{
    // This affects only the frame context; the move below does not look at the mode. SCALE does
    // not include the SCALEU bits, so those alone leave the mode unchanged.
    if (Intersects(operation, SCALE))
        mode = LOCAL;
    beginTyped(view, projection, matrix, mode, deltaMatrix);
    applyTranslation(matrix, deltaMatrix, x, y, z);
    return true;
}

bool ManualRotate(float angle, const float* view, const float* projection, OPERATION operation,
                  MODE mode, float* matrix, float* deltaMatrix)
{
    if (Intersects(operation, SCALE))
        mode = LOCAL;
    beginTyped(view, projection, matrix, mode, deltaMatrix);
    GizmoContext& c = Context();

    HitPart part = HIT_ROTATE_Z;
    // The comparisons are exact, so ROTATE_X combined with any other bit ends up turning about Z.
    if (operation == ROTATE_X)
        part = HIT_ROTATE_X;
    else if (operation == ROTATE_Y)
        part = HIT_ROTATE_Y;
    // The three ring parts are consecutive, which makes the difference a row index: 10 - 8 = 2 for
    // Z.
    const int axis = part - HIT_ROTATE_X;
    c.CurrentPart = part;
    c.EditingID = c.ActualID;
    if (mode == LOCAL)
        c.DragPlane = BuildPlan(c.Model.position(), c.Model.row[axis]);
    else
        c.DragPlane = BuildPlan(c.ModelSource.position(), UnitDirection(axis));
    // Kept for the angle fan of a following drag, as after a drag.
    c.RotationVectorSource = Normalized(RayHitOnPlane(c.DragPlane) - c.Model.position());
    c.RotationAngle = angle;

    vec_t rotationAxis;
    // Only x, y, z of the plane are the turning axis; its w is a distance and must stay out. The
    // result is normalised again because an inverse that carries scale changes the length.
    rotationAxis.TransformVector(makeVect(c.DragPlane.x, c.DragPlane.y, c.DragPlane.z),
                                 c.ModelInverse);
    rotationAxis.Normalize();
    matrix_t rotation;
    rotation.RotationAxis(rotationAxis, angle);
    c.RotationAngleOrigin = angle;

    if (mode == LOCAL) {
        matrix_t scaleOrigin;
        scaleOrigin.Scale(c.ModelScaleOrigin);
        // Scale, then turn, then place: if the scale came after the turn, unequal factors would
        // shear the object.
        StoreMatrix(matrix, scaleOrigin * rotation * c.ModelLocal);
    } else {
        matrix_t result = c.ModelSource;
        // Multiplying with the position still in place would swing the object around the world
        // origin, so it is cleared here and put back after the turn.
        result.position() = makeVect(0.0f, 0.0f, 0.0f, 1.0f);
        result = result * rotation;
        result.position() = c.ModelSource.position();
        StoreMatrix(matrix, result);
    }
    if (deltaMatrix)
        StoreMatrix(deltaMatrix, c.ModelInverse * rotation * c.Model);
    // A typed value is applied at once: no drag is left for a later press
    // to continue.
    c.Using = false;
    c.EditingID = -1;
    return angle != 0.0f;
}

void ManualScale(float x, float y, float z, const float* view, const float* projection,
                 OPERATION operation, MODE mode, float* matrix, float* deltaMatrix)
{
    if (Intersects(operation, SCALE))
        mode = LOCAL;
    beginTyped(view, projection, matrix, mode, deltaMatrix);
    applyScale(matrix, deltaMatrix, x, y, z);
}

bool ManualChange(const float* view, const float* projection, OPERATION operation, float* matrix,
                  float* deltaMatrix, float a, float b, float c)
{
    // The first matching group wins, in the order rotate, scale, move. When none matches, as for
    // ROTATE_SCREEN or SCALE_XU alone, neither matrix is written, not even the identity delta.
    if (Intersects(operation, ROTATE)) {
        ManualRotate(a, view, projection, operation, WORLD, matrix, deltaMatrix);
    } else if (Intersects(operation, SCALE)) {
        beginTyped(view, projection, matrix, LOCAL, deltaMatrix);
        applyScale(matrix, deltaMatrix, a, b, c);
    } else if (Intersects(operation, TRANSLATE)) {
        beginTyped(view, projection, matrix, WORLD, deltaMatrix);
        applyTranslation(matrix, deltaMatrix, a, b, c);
    }
    return false;
}

} // namespace ImGuizmo
