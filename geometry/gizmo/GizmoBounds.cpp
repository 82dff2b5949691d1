// The resize handles of Manipulate's optional model-space box.

#include "geometry/gizmo/GizmoColors.h"
#include "geometry/gizmo/GizmoDrags.h"
#include "geometry/gizmo/GizmoFrame.h"
#include "geometry/gizmo/GizmoHover.h"
#include "geometry/gizmo/GizmoInput.h"
#include "geometry/gizmo/GizmoText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace ImGuizmo {

namespace {

constexpr float kAnchorPickDistance = 8.0f;
constexpr PackedColor kGrey = 0x00AAAAAA;
constexpr PackedColor kBlack = 0xFF000000;

bool insideRect(ScreenPoint p)
{
    const GizmoContext& c = Context();
    return p.x >= c.RectX && p.x <= c.RectXMax && p.y >= c.RectY && p.y <= c.RectYMax;
}

ScreenPoint lerp(ScreenPoint a, ScreenPoint b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

void drawDashed(DrawSink* sink, ScreenPoint a, ScreenPoint b, PackedColor color)
{
    // One step is a dash and a gap, about 10 pixels: a 95-pixel edge gets 9 steps, each drawn over
    // its first half. Below 10 pixels there are no steps, so the divisions by steps are not
    // reached.
    const int steps = std::min(static_cast<int>(DistanceOnScreen(a, b) / 10.0f), 1000);
    for (int j = 0; j < steps; ++j) {
        const float t1 = float(j) / float(steps);
        const float t2 = t1 + 0.5f / float(steps);
        sink->AddLine(lerp(a, b, t1), lerp(a, b, t2), color, 2.0f);
    }
}

void drawAnchor(DrawSink* sink, ScreenPoint at, float radius, float inner, PackedColor color)
{
    sink->AddCircleFilled(at, radius, kBlack, 0);
    sink->AddCircleFilled(at, inner, color, 0);
}

// Whether a handle part is under the mouse: then no anchor is.
bool handleHovered(OPERATION operation)
{
    HitPart part = HIT_NONE;
    if (Intersects(operation, TRANSLATE))
        part = HoverMovePart(operation);
    if (part == HIT_NONE && Intersects(operation, ROTATE))
        part = HoverRotatePart(operation);
    if (part == HIT_NONE && Intersects(operation, SCALE))
        part = HoverScalePart(operation);
    return part != HIT_NONE;
}

// Freezes what a resize is measured against: pivot and anchor in world space, the plane through
// the anchor, and the starting matrix. The caller must still fill BoundsAxis and BoundsLocalPivot,
// which applyBoundsDrag reads.
void beginBoundsDrag(const vec_t& pivot, const vec_t& anchor, const vec_t& faceNormal, int axis)
{
    GizmoContext& c = Context();
    c.BoundsPivot.TransformPoint(pivot, c.ModelSource);
    c.BoundsAnchor.TransformPoint(anchor, c.ModelSource);
    c.BoundsPlane = BuildPlan(c.BoundsAnchor, faceNormal);
    c.BoundsBestAxis = axis;
    c.UsingBounds = true;
    c.EditingID = c.ActualID;
    c.BoundsMatrix = c.ModelSource;
}

// Resizes the box from the pivot to the mouse on the face plane.
void applyBoundsDrag(const float* bounds, float* matrix, const float* boundsSnap)
{
    GizmoContext& c = Context();
    const float t = RayPlaneDistance(c.RayOrigin, c.RayVector, c.BoundsPlane);
    const vec_t hit = c.RayOrigin + c.RayVector * t;
    // Absolute values keep the measured ratio from going negative, so dragging past the pivot
    // grows the box again instead of mirroring it.
    const vec_t moved = (hit - c.BoundsPivot).Abs();
    const vec_t reference = (c.BoundsAnchor - c.BoundsPivot).Abs();

    matrix_t scale;
    scale.SetToIdentity();
    for (int i = 0; i < 2; ++i) {
        const int axis = c.BoundsAxis[i];
        if (axis == -1)
            continue;
        const vec_t direction = c.BoundsMatrix.row[axis].Abs();
        // The axis length is in both dot products and cancels. With the pivot at -1 and the anchor
        // at 1 on an unscaled axis, reference is 2; a mouse at 2 gives moved 3 and a ratio of 1.5.
        const float along = Dot(direction, reference);
        const float size = bounds[axis + 3] - bounds[axis];
        float ratio = 1.0f;
        if (along > FLT_EPSILON)
            ratio = Dot(direction, moved) / along;
        if (boundsSnap) {
            // Snapping acts on the model-space length, not the ratio. A flat box has no length to
            // divide by and keeps its unsnapped ratio.
            const float length = SnapValue(size * ratio, boundsSnap[axis]);
            if (size > FLT_EPSILON)
                ratio = length / size;
        }
        scale.row[axis] *= ratio;
    }
    matrix_t toPivot, fromPivot;
    toPivot.Translation(-c.BoundsLocalPivot);
    fromPivot.Translation(c.BoundsLocalPivot);
    // Read left to right: move the local pivot to the origin, scale, move it back, then apply the
    // matrix saved at the start. The pivot stays put, and scaling from the saved matrix keeps
    // ratios from building up frame after frame.
    const matrix_t result = toPivot * scale * fromPivot * c.BoundsMatrix;
    std::memcpy(matrix, result.m16, sizeof(result.m16));

    double sizes[3];
    // Extent times starting scale times new ratio: bounds of -1 to 1, a row length of 2 and a
    // ratio of 1.5 show 6.00.
    for (int i = 0; i < 3; ++i)
        sizes[i] =
            (bounds[i + 3] - bounds[i]) * c.BoundsMatrix.row[i].Length() * scale.row[i].Length();
    char text[kInfoTextSize];
    FormatInfoText(text, "X: %.2f Y: %.2f Z: %.2f", sizes, 3);
    DrawInfoText(WorldToScreen(c.Model.position(), c.ViewProjection), text);
}

} // namespace

// Runs the box for one call: chooses faces, draws anchors, then starts, applies or ends a resize.
// bounds holds three minima, then three maxima; a null boundsSnap turns snapping off.
void DragLocalBounds(const float* bounds, float* matrix, const float* boundsSnap,
                     OPERATION operation)
{
    GizmoContext& c = Context();
    const vec_t mouse = MousePosition();
    const ScreenPoint mousePoint{mouse.x, mouse.y};

    // The faces to handle: those seen from the front enough, the most
    // frontal first; while a resize runs, only its face.
    int axes[3] = {c.BoundsBestAxis, 0, 0};
    vec_t directions[3] = {};
    int axisCount = 1;
    if (!c.UsingBounds) {
        axisCount = 0;
        int bestAxis = 0;
        float bestDot = -1.0f;
        vec_t bestDirection{};
        const vec_t towardsEye = Normalized(c.CameraEye - c.ModelSource.position());
        for (int i = 0; i < 3; ++i) {
            vec_t direction;
            direction.TransformVector(UnitDirection(i), c.ModelSource);
            direction.Normalize();
            // The sign is dropped because opposite sides share one rectangle. The 0.1 limit below
            // leaves out faces whose normal is over about 84 degrees from the view direction.
            const float dt = std::fabs(Dot(towardsEye, direction));
            if (dt > bestDot) {
                bestDot = dt;
                bestAxis = i;
                bestDirection = direction;
            }
            if (dt >= 0.1f) {
                axes[axisCount] = i;
                directions[axisCount] = direction;
                ++axisCount;
            }
        }
        if (axisCount == 0) {
            axes[0] = bestAxis;
            directions[0] = bestDirection;
            axisCount = 1;
        } else {
            // Brings just the best face to the front: axes 0, 1, 2 with best 2 become 2, 1, 0. The
            // order matters because a running resize ends the face loop below.
            for (int i = 1; i < axisCount; ++i) {
                if (axes[i] == bestAxis) {
                    std::swap(axes[0], axes[i]);
                    std::swap(directions[0], directions[i]);
                }
            }
        }
    }

    const PackedColor grey = kGrey | (c.Enabled ? 0xFF000000u : 0x80000000u);
    const PackedColor selection = StyleColorPacked(COLOR_SELECTION);
    matrix_t boundsMVP = c.ModelSource * c.ViewProjection;
    for (int a = 0; a < axisCount; ++a) {
        const int best = axes[a];
        const int second = (best + 1) % 3;
        const int third = (best + 2) % 3;
        vec_t corners[4];
        // Walks round the rectangle in (second, third): (min, min), (min, max), (max, max), (max,
        // min). So neighbours share an edge and k + 2 is diagonal, which the pivots below rely on.
        // The best coordinate stays 0: the rectangle cuts through the model origin, not along a
        // side of the box.
        for (int k = 0; k < 4; ++k) {
            corners[k].Set(0.0f);
            corners[k][second] = bounds[second + 3 * (k >> 1)];
            corners[k][third] = bounds[third + 3 * ((k >> 1) ^ (k & 1))];
        }

        for (int k = 0; k < 4; ++k) {
            const ScreenPoint corner = WorldToScreen(corners[k], boundsMVP);
            const ScreenPoint nextCorner = WorldToScreen(corners[(k + 1) % 4], boundsMVP);
            if (!insideRect(corner) || !insideRect(nextCorner))
                continue;
            const vec_t midpoint = (corners[k] + corners[(k + 1) % 4]) * 0.5f;
            const ScreenPoint middle = WorldToScreen(midpoint, boundsMVP);

            bool overCorner = DistanceOnScreen(corner, mousePoint) <= kAnchorPickDistance;
            bool overMiddle = DistanceOnScreen(middle, mousePoint) <= kAnchorPickDistance;
            if (handleHovered(operation))
                overCorner = overMiddle = false;
            if (DrawSink* sink = c.DrawList) {
                drawDashed(sink, corner, nextCorner, grey);
                drawAnchor(sink, corner, 8.0f, 6.8f, overCorner ? selection : grey);
                drawAnchor(sink, middle, 6.0f, 4.8f, overMiddle ? selection : grey);
            }

            const int opposite = (k + 2) % 4;
            // Tested before the midpoint: where both anchors are hit, the corner wins, because
            // beginBoundsDrag sets UsingBounds.
            if (!c.UsingBounds && c.Enabled && overCorner && CanStartDrag()) {
                beginBoundsDrag(corners[opposite], corners[k], directions[a], best);
                c.BoundsAxis[0] = second;
                c.BoundsAxis[1] = third;
                c.BoundsLocalPivot.Set(0.0f);
                c.BoundsLocalPivot[second] = corners[opposite][second];
                c.BoundsLocalPivot[third] = corners[opposite][third];
            }
            if (!c.UsingBounds && c.Enabled && overMiddle && CanStartDrag()) {
                const vec_t oppositeMiddle = (corners[opposite] + corners[(k + 3) % 4]) * 0.5f;
                beginBoundsDrag(oppositeMiddle, midpoint, directions[a], best);
                // Even edges have a constant second coordinate and move along it; odd edges do so
                // with third. For k = 0 the edge is at second's minimum and the pivot at its
                // maximum, taken from corner 2.
                const int axis = (k % 2) == 0 ? second : third;
                c.BoundsAxis[0] = axis;
                c.BoundsAxis[1] = -1;
                c.BoundsLocalPivot.Set(0.0f);
                c.BoundsLocalPivot[axis] = corners[opposite][axis];
            }
        }

        if (c.UsingBounds && (c.ActualID == -1 || c.ActualID == c.EditingID))
            applyBoundsDrag(bounds, matrix, boundsSnap);
        // Tested after the resize is applied, so the mouse position at release still counts.
        if (!GetInput().MouseDown) {
            c.UsingBounds = false;
            c.EditingID = -1;
        }
        if (c.UsingBounds)
            break;
    }
}

} // namespace ImGuizmo
