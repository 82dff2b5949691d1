/*
 * Draws a small cube that mirrors the view's orientation and lets the user turn the view with it,
 * by dragging or by clicking one of its panels. Each call points the shared context at a camera of
 * the cube's own, picks and draws the faces, then steps a running animation, sorts out click and
 * drag, and finally recomputes the context from the saved matrices. Press and animation state
 * lives between calls in one static object. A click is known only at release, and the animation it
 * starts takes its first step in the next call.
 */
#include "geometry/gizmo/GizmoViewCube.h"

#include "geometry/MathConstants.h"
#include "geometry/gizmo/GizmoCamera.h"
#include "geometry/gizmo/GizmoColors.h"
#include "geometry/gizmo/GizmoFrame.h"
#include "geometry/gizmo/GizmoInput.h"

#include <cmath>
#include <cstring>

namespace ImGuizmo {

namespace {

constexpr int kInterpolationFrames = 40;
constexpr PackedColor kMarkedPanel = 0x8060A0F0;

struct ViewCubeState
{
    // `dragging` lasts from a press on the cube until release; `clicking` ends earlier, at the
    // first mouse movement.
    bool dragging = false;
    bool clicking = false;
    // Set after drawing, so the faces are tinted by the result of the previous call.
    bool inside = false;
    int pressedBox = -1;
    // Unit direction from the target towards the eye in targetDir, with the up vector to use on
    // arrival.
    vec_t targetUp{};
    vec_t targetDir{};
    int framesLeft = 0;
};

ViewCubeState& state()
{
    // One instance for the whole process: all cubes share the same press and the same animation.
    static ViewCubeState s;
    return s;
}

// Nine panels per face in face units, row by row: corners, edges, centre.
const float kPanelPosition[9][2] = {{0.75f, 0.75f}, {0.25f, 0.75f}, {0.0f, 0.75f},
                                    {0.75f, 0.25f}, {0.25f, 0.25f}, {0.0f, 0.25f},
                                    {0.75f, 0.0f},  {0.25f, 0.0f},  {0.0f, 0.0f}};
// Offsets and sizes together tile the face from 0 to 1. Columns and rows run from the high end
// down: index 0 covers 0.75 to 1, index 1 covers 0.25 to 0.75 and index 2 covers 0 to 0.25.
const float kPanelSize[9][2] = {{0.25f, 0.25f}, {0.5f, 0.25f}, {0.25f, 0.25f},
                                {0.25f, 0.5f},  {0.5f, 0.5f},  {0.25f, 0.5f},
                                {0.25f, 0.25f}, {0.5f, 0.25f}, {0.25f, 0.25f}};

bool mouseInRect(ScreenPoint position, ScreenPoint size)
{
    const GizmoInput& input = GetInput();
    return input.MouseX >= position.x && input.MouseX <= position.x + size.x &&
           input.MouseY >= position.y && input.MouseY <= position.y + size.y;
}

void drawFacesAndPick(const matrix_t& cubeViewProjection, const matrix_t& cubeView,
                      ScreenPoint position, ScreenPoint size)
{
    GizmoContext& c = Context();
    ViewCubeState& s = state();
    const GizmoInput& input = GetInput();
    DrawSink* sink = c.DrawList;
    // One flag per cell of a 3x3x3 grid. An edge cell is shared by two faces and a corner cell by
    // three, so marking a cell lights its panels on all of them.
    bool marked[27] = {};
    // The first pass only marks and the second draws. With a single pass, a face drawn early would
    // miss a mark set by a later neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        for (int face = 0; face < 6; ++face) {
            const int normalAxis = face % 3;
            const int axisX = (normalAxis + 1) % 3;
            const int axisY = (normalAxis + 2) % 3;
            // Faces 0 to 2 are the positive sides and 3 to 5 the negative ones, mirrored through
            // the cube's centre by this sign.
            const float sign = face > 2 ? -1.0f : 1.0f;
            const vec_t stepX = UnitDirection(axisX) * sign;
            const vec_t stepY = UnitDirection(axisY) * sign;
            const vec_t boxOrigin = UnitDirection(normalAxis) * -sign - stepX - stepY;
            const vec_t n = UnitDirection(normalAxis) * sign;

            // Faces turned away from the cube camera are skipped.
            vec_t viewNormal;
            viewNormal.TransformVector(n, cubeView);
            viewNormal.Normalize();
            vec_t viewPoint;
            viewPoint.TransformPoint(n * 0.5f, cubeView);
            // In view space the camera sits at the origin, so a positive plane distance means the
            // outward normal points away from it.
            if (BuildPlan(viewPoint, viewNormal).w > 0.0f)
                continue;

            const vec_t facePlane = BuildPlan(n * 0.5f, n);
            const float t = RayPlaneDistance(c.RayOrigin, c.RayVector, facePlane);
            const vec_t onFace = c.RayOrigin + c.RayVector * t - n * 0.5f;
            // Position on the face from 0 to 1, measured from the same corner as the panel table;
            // the sign mirrors it for negative faces just as the drawing does.
            const float localX = Dot(UnitDirection(axisX), onFace) * sign + 0.5f;
            const float localY = Dot(UnitDirection(axisY), onFace) * sign + 0.5f;

            const vec_t& dx = UnitDirection(axisX);
            const vec_t& dy = UnitDirection(axisY);
            const vec_t origin = UnitDirection(normalAxis) - dx - dy;
            for (int panel = 0; panel < 9; ++panel) {
                const vec_t box = boxOrigin + stepX * float(panel % 3) + stepY * float(panel / 3) +
                                  makeVect(1.0f, 1.0f, 1.0f);
                // Digits in base 3, where 0 is the positive side, 1 the middle and 2 the negative
                // side. The centre panel of face 0 is (0, 1, 1), number 4; that of face 3 is (2,
                // 1, 1), number 22.
                const int boxNumber = int(box.x) * 9 + int(box.y) * 3 + int(box.z);
                const float px = kPanelPosition[panel][0] * 2.0f;
                const float py = kPanelPosition[panel][1] * 2.0f;
                const float sx = kPanelSize[panel][0] * 2.0f;
                const float sy = kPanelSize[panel][1] * 2.0f;
                const vec_t corners[4] = {dx * px + dy * py, dx * px + dy * (py + sy),
                                          dx * (px + sx) + dy * (py + sy),
                                          dx * (px + sx) + dy * py};
                ScreenPoint screen[4];
                for (int i = 0; i < 4; ++i)
                    screen[i] = WorldToScreen((corners[i] + origin) * (0.5f * sign),
                                              cubeViewProjection, position, size);

                // Strict comparisons keep a point on a shared border from marking two panels at
                // once.
                const bool insidePanel = localX > kPanelPosition[panel][0] &&
                                         localX < kPanelPosition[panel][0] + kPanelSize[panel][0] &&
                                         localY > kPanelPosition[panel][1] &&
                                         localY < kPanelPosition[panel][1] + kPanelSize[panel][1];
                if (insidePanel && !s.dragging && c.MouseOver)
                    marked[boxNumber] = true;
                if (pass == 0)
                    continue;
                // The first mask sets the top bit of each byte, lifting it to at least 128; the
                // second adds a slight tint while the mouse is over the cube.
                const PackedColor faceColor =
                    StyleColorPacked(static_cast<COLOR>(COLOR_AXIS_X + normalAxis)) | 0x80808080u |
                    (s.inside ? 0x080808u : 0u);
                if (sink)
                    sink->AddConvexPolyFilled(screen, 4, faceColor);
                if (marked[boxNumber]) {
                    if (sink)
                        sink->AddConvexPolyFilled(screen, 4, kMarkedPanel);
                    // Both flags start together, since a press may still turn out to be a click or
                    // a drag. Picking does not depend on the sink, so it also works when nothing
                    // is drawn.
                    if (input.MouseDown && !s.clicking && !s.dragging && !input.AnyItemActive) {
                        s.pressedBox = boxNumber;
                        s.clicking = true;
                        s.dragging = true;
                    }
                }
            }
        }
    }
}

// The direction and up vector that look at the pressed box.
void startAnimation(const matrix_t& viewInverse)
{
    ViewCubeState& s = state();
    // Takes the base 3 digits apart again: 22 gives 2, 1, 1 and so the direction (-1, 0, 0). The
    // centre cell 13 would give a zero direction, but it lies on no face and cannot be pressed.
    const int cx = s.pressedBox / 9;
    const int cy = (s.pressedBox - cx * 9) / 3;
    const int cz = s.pressedBox % 3;
    s.targetDir = Normalized(makeVect(1.0f - float(cx), 1.0f - float(cy), 1.0f - float(cz)));
    const vec_t worldUp = makeVect(0.0f, 1.0f, 0.0f);
    // Only the middle panels of the top and bottom faces get here; a top edge reaches just 0.71.
    // World up would be parallel to the view direction there and could not fix the roll.
    if (std::fabs(Dot(s.targetDir, worldUp)) > 1.0f - 0.01f) {
        // Looking straight down or up: keep the screen's right as it is.
        vec_t right = viewInverse.right();
        if (std::fabs(right.x) > std::fabs(right.z))
            right.z = 0.0f;
        else
            right.x = 0.0f;
        right = Normalized(right);
        s.targetUp = Normalized(Cross(s.targetDir, right));
    } else {
        s.targetUp = worldUp;
    }
    s.framesLeft = kInterpolationFrames;
}

} // namespace

void ViewManipulate(float* view, float length, ScreenPoint position, ScreenPoint size,
                    PackedColor background)
{
    GizmoContext& c = Context();
    ViewCubeState& s = state();
    const GizmoInput& input = GetInput();
    c.MouseOver = input.DrawListWindowHovered;
    // The context is lent to the cube's camera below, so its matrices are kept for the last step.
    const matrix_t savedView = c.View;
    const matrix_t savedProjection = c.Projection;
    if (c.DrawList)
        c.DrawList->AddRectFilled(position, {position.x + size.x, position.y + size.y}, background);

    const matrix_t viewInverse = [&] {
        matrix_t m;
        m.Inverse(MatrixFromFloats(view));
        return m;
    }();
    // dir points from the target back to the eye: an eye at (0, 0, 8) with dir (0, 0, 1) and
    // length 8 looks at the origin.
    const vec_t target = viewInverse.position() - viewInverse.dir() * length;

    // The cube's own camera: three units away, looking at its centre along
    // the view's direction, with a field of 30 / sqrt(2) degrees.
    const float distance = 3.0f;
    const float fov =
        std::acos(distance / std::sqrt(distance * distance + 3.0f)) * Math::kDegPerRadF;
    matrix_t cubeProjection, cubeView;
    Perspective(fov / std::sqrt(2.0f), size.x / size.y, 0.01f, 1000.0f, cubeProjection.m16);
    const vec_t eye = viewInverse.dir() * distance;
    const vec_t zero = makeVect(0.0f, 0.0f, 0.0f);
    LookAt(&eye.x, &zero.x, &viewInverse.up().x, cubeView.m16);
    c.View = cubeView;
    c.Projection = cubeProjection;
    // Must follow the change of View and Projection, so that the ray belongs to the cube's camera
    // and is in the cube's space.
    ComputePickRay(position, size);

    drawFacesAndPick(cubeView * cubeProjection, cubeView, position, size);

    // A drag in the same call writes `view` again further down and so overrides this step, while
    // the frame count still runs down.
    if (s.framesLeft > 0) {
        --s.framesLeft;
        const vec_t current = viewInverse.dir();
        const vec_t newDir = Normalized(current + (s.targetDir - current) * 0.2f);
        const vec_t newEye = target + newDir * length;
        LookAt(&newEye.x, &target.x, &s.targetUp.x, view);
    }
    s.inside = c.MouseOver && mouseInRect(position, size);

    // Any movement while the button is held turns the press into a plain drag, so its release
    // starts no animation. This has to come before the release test.
    if (input.MouseDown && (input.MouseDeltaX != 0.0f || input.MouseDeltaY != 0.0f) && s.clicking)
        s.clicking = false;
    if (!input.MouseDown) {
        if (s.clicking)
            startAnimation(viewInverse);
        s.clicking = false;
        s.dragging = false;
    }
    if (s.dragging) {
        const vec_t worldUp = makeVect(0.0f, 1.0f, 0.0f);
        matrix_t aboutUp, aboutRight;
        // A mouse movement of 100 units turns the view by one radian.
        aboutUp.RotationAxis(worldUp, -0.01f * input.MouseDeltaX);
        aboutRight.RotationAxis(viewInverse.right(), -0.01f * input.MouseDeltaY);
        vec_t newDir = viewInverse.dir();
        newDir.TransformVector(aboutUp * aboutRight);
        newDir.Normalize();
        // No orbit over the top: the direction stays on the camera's side.
        vec_t planeDir = Cross(viewInverse.right(), worldUp);
        planeDir.y = 0.0f;
        planeDir.Normalize();
        const float dt = Dot(planeDir, newDir);
        if (dt < 0.0f)
            newDir = Normalized(newDir + planeDir * dt);
        const vec_t newEye = target + newDir * length;
        LookAt(&newEye.x, &target.x, &worldUp.x, view);
    }

    // Rebuilds what the cube's camera replaced, so later calls see the matrices from before this
    // one. ModelSource and Mode must already be set in the context.
    ComputeFrameContext(savedView.m16, savedProjection.m16, c.ModelSource.m16, c.Mode);
}

void ViewManipulate(float* view, const float* projection, OPERATION operation, MODE mode,
                    float* matrix, float length, ScreenPoint position, ScreenPoint size,
                    PackedColor background)
{
    if (Intersects(operation, SCALE))
        mode = LOCAL;
    // Fills the context before the other overload saves it, so the state restored at its end comes
    // from this call's arguments. `operation` matters only for the mode.
    ComputeFrameContext(view, projection, matrix, mode);
    Context().ManipulateFrame = -1;
    ViewManipulate(view, length, position, size, background);
}

} // namespace ImGuizmo
