#pragma once
// The gizmo library's only state, kept between the calls of a frame and
// across frames, and the calls that configure it. One record per process,
// main thread only; nothing here allocates.

#include "geometry/gizmo/GizmoStyle.h"
#include "geometry/gizmo/GizmoTypes.h"
#include "geometry/gizmo/GizmoVector.h"

namespace ImGuizmo {

class DrawSink;

struct GizmoContext
{
    // Where all gizmo drawing goes; without one nothing is drawn.
    DrawSink* DrawList = nullptr;
    ImGuizmo::Style Style;
    MODE Mode = LOCAL;

    // Per call: the caller's matrices and what follows from them.
    matrix_t View{}, Projection{};
    matrix_t Model{}, ModelLocal{}, ModelInverse{};
    matrix_t ModelSource{}, ModelSourceInverse{};
    matrix_t MVP{}, MVPLocal{}, ViewProjection{};
    vec_t ModelScaleOrigin{};
    vec_t CameraEye{}, CameraRight{}, CameraDir{}, CameraUp{};
    vec_t RayOrigin{}, RayVector{};
    float ScreenCircleRadius = 0.0f;
    float ScreenSquareCenter[2] = {0.0f, 0.0f};
    float ScreenSquareMin[2] = {0.0f, 0.0f};
    float ScreenSquareMax[2] = {0.0f, 0.0f};
    float ScreenFactor = 0.0f;
    vec_t RelativeOrigin{};

    bool Using = false;
    bool Enabled = true;
    bool MouseOver = false;
    bool ReversedDepth = false;

    // Drag state.
    vec_t DragPlane{}, DragPlaneOrigin{}, MatrixOrigin{};
    vec_t LastTranslationDelta{};
    vec_t RotationVectorSource{};
    float RotationAngle = 0.0f;
    float RotationAngleOrigin = 0.0f;
    vec_t Scale{}, ScaleValueOrigin{}, ScaleLast{};
    float SavedMouseX = 0.0f;

    bool BelowAxisLimit[3] = {false, false, false};
    bool BelowPlaneLimit[3] = {false, false, false};
    float AxisFactor[3] = {0.0f, 0.0f, 0.0f};
    int XAxisSign = 1;
    float AxisLimit = 0.0025f;
    float PlaneLimit = 0.02f;

    // Local-bounds drag state.
    vec_t BoundsPivot{}, BoundsAnchor{}, BoundsPlane{}, BoundsLocalPivot{};
    int BoundsBestAxis = 0;
    int BoundsAxis[2] = {0, 0};
    bool UsingBounds = false;
    matrix_t BoundsMatrix{};

    HitPart CurrentPart = HIT_NONE;

    float RectX = 0.0f, RectY = 0.0f, RectWidth = 0.0f, RectHeight = 0.0f;
    float RectXMax = 0.0f, RectYMax = 0.0f;
    float DisplayRatio = 1.0f;
    bool Orthographic = false;

    int ActualID = -1;
    int EditingID = -1;
    // Every bit until the first manipulation names the operation.
    OPERATION LastOperation = static_cast<OPERATION>(~0);
    bool AllowAxisFlip = true;
    float GizmoSizeClipSpace = 0.1f;

    // Input frames seen so far, and the frame whose Manipulate call last
    // computed the per-call fields (-1 when a typed transform or the view
    // cube computed them since): a hover query reads those fields only
    // while they belong to this frame's gizmo.
    int FrameCount = 0;
    int ManipulateFrame = -1;
};

// The process's gizmo state.
GizmoContext& Context();

// The unit direction of axis 0, 1 or 2.
const vec_t& UnitDirection(int axis);
// The translation bits the plane handle normal to the axis needs.
OPERATION PlaneTranslationBits(int axis);

// Sends all gizmo drawing to `sink` (null: draw nothing).
void SetDrawSink(DrawSink* sink);
void SetRect(float x, float y, float width, float height);
void SetOrthographic(bool orthographic);
// Disabling also ends any running drag.
void Enable(bool enable);
void SetID(int id);
void AllowAxisFlip(bool value);
// Fixes the X handle to the positive (true) or negative side and stops
// automatic flipping until AllowAxisFlip(true).
void SetAxisXFlip(bool positive);
void SetAxisLimit(float value);
void SetPlaneLimit(float value);
void SetGizmoSizeClipSpace(float value);
Style& GetStyle();
// Whether the gizmo of the current id (or any, without an id) is dragged.
bool IsUsing();
// Whether any gizmo is dragged.
bool IsUsingAny();

} // namespace ImGuizmo
