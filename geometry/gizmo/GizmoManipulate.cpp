/*
 * Runs one gizmo per call: computes the frame fields, tries the drags, then draws the handles.
 * Manipulate stamps ManipulateFrame with the current FrameCount, and the IsOver queries trust the
 * frame fields only while the two match.
 */
#include "geometry/gizmo/GizmoManipulate.h"

#include "geometry/gizmo/GizmoDrags.h"
#include "geometry/gizmo/GizmoFrame.h"
#include "geometry/gizmo/GizmoHandleDrawing.h"
#include "geometry/gizmo/GizmoHover.h"

namespace ImGuizmo {

namespace {

bool dragRunsHere()
{
    return IsDraggingThisGizmo() || Context().UsingBounds;
}

// The frame fields describe a gizmo handled in this frame.
bool frameFieldsCurrent()
{
    const GizmoContext& c = Context();
    return c.ManipulateFrame == c.FrameCount;
}

} // namespace

bool Manipulate(const float* view, const float* projection, OPERATION operation, MODE mode,
                float* matrix, float* deltaMatrix, const float* snap, const float* localBounds,
                const float* boundsSnap, bool uniformScale)
{
    GizmoContext& c = Context();
    // Must come before ComputeFrameContext, which takes the mode.
    if (Intersects(operation, SCALE))
        mode = LOCAL;
    ComputeFrameContext(view, projection, matrix, mode);
    // Stays -1 if the call returns early below, so IsOver does not test handles that were never
    // drawn.
    c.ManipulateFrame = -1;
    if (deltaMatrix) {
        matrix_t identity;
        identity.SetToIdentity();
        for (int i = 0; i < 16; ++i)
            deltaMatrix[i] = identity.m16[i];
    }

    if (!c.Orthographic) {
        vec_t camSpace;
        camSpace.TransformPoint(makeVect(0.0f, 0.0f), c.MVP);
        // A perspective gizmo whose origin is behind the camera or almost at it is neither dragged
        // nor drawn. `deltaMatrix` is already the identity by then.
        if (camSpace.z < 0.001f)
            return false;
    }
    c.ManipulateFrame = c.FrameCount;

    HitPart part = HIT_NONE;
    bool manipulated = false;
    if (c.Enabled && !c.UsingBounds) {
        manipulated = DragTranslation(operation, part, matrix, deltaMatrix, snap);
        // Each drag kind runs only if the ones before it changed nothing, so one call applies at
        // most one of them.
        if (!manipulated)
            manipulated = DragScale(operation, part, matrix, deltaMatrix, snap, uniformScale);
        if (!manipulated)
            manipulated = DragRotation(operation, part, matrix, deltaMatrix, snap);
    }
    // Using is read after the handle drags, so a handle drag in progress keeps the bounds from
    // reacting to the same mouse.
    if (localBounds && !c.Using)
        DragLocalBounds(localBounds, matrix, boundsSnap, operation);

    c.LastOperation = operation;
    // Read again because DragLocalBounds may have changed it; the handles stay hidden during a
    // bounds drag.
    if (!c.UsingBounds) {
        DrawRotationHandles(operation, part);
        DrawTranslationHandles(operation, part);
        DrawScaleHandles(operation, part);
        DrawUniversalScaleHandles(operation, part);
    }
    return manipulated;
}

bool IsOver()
{
    const GizmoContext& c = Context();
    if (!frameFieldsCurrent())
        return dragRunsHere();
    const OPERATION operation = c.LastOperation;
    if (Intersects(operation, TRANSLATE) && HoverMovePart(operation) != HIT_NONE)
        return true;
    if (Intersects(operation, ROTATE) && HoverRotatePart(operation) != HIT_NONE)
        return true;
    if (Intersects(operation, SCALE) && HoverScalePart(operation) != HIT_NONE)
        return true;
    // The hover tests report nothing while Using is set, so a running drag has to be asked for
    // separately.
    return dragRunsHere();
}

bool IsOver(OPERATION operation)
{
    if (dragRunsHere())
        return true;
    if (!frameFieldsCurrent())
        return false;
    if (Intersects(operation, SCALE) && HoverScalePart(operation) != HIT_NONE)
        return true;
    if (Intersects(operation, ROTATE) && HoverRotatePart(operation) != HIT_NONE)
        return true;
    return Intersects(operation, TRANSLATE) && HoverMovePart(operation) != HIT_NONE;
}

} // namespace ImGuizmo
