// The library's camera matrices, the ground grid, the debug cubes and the
// view cube's click animation.
#include "tests/geometry/gizmo/GizmoTestRig.h"

#include "geometry/gizmo/GizmoCamera.h"
#include "geometry/gizmo/GizmoColors.h"
#include "geometry/gizmo/GizmoGrid.h"
#include "geometry/gizmo/GizmoViewCube.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>

using namespace ImGuizmo;

namespace {

// Runs the camera, grid, cube and view cube functions and compares their output with glm results
// or hand-counted primitives. Where something is drawn, a GizmoTestRig holds the camera, feeds the
// mouse and records the primitives in its sink, which the tests then filter by kind. The view cube
// tests aim with onViewCube, which turns a point of the cube into a pixel. clickViewCube plays the
// click and the animation frames at that pixel and changes the caller's view matrix in place, so
// the end state can be read from the inverse of that matrix.
const glm::mat4 kIdentity(1.0f);

// The view cube's rectangle in the rig's screen.
constexpr ScreenPoint kCubePosition{600.0f, 20.0f};
// Square on purpose: onViewCube projects with an aspect ratio of 1, which fits only a rectangle of
// equal sides.
constexpr ScreenPoint kCubeSize{128.0f, 128.0f};

// Where a point of the unit cube shows in the view cube, computed with glm
// from the cube's camera: three units out along the view's backward
// direction, a 30 / sqrt(2) degree field.
glm::vec2 onViewCube(const glm::mat4& view, const glm::vec3& point)
{
    // The inverse of a view matrix holds the camera's axes in world space: column 0 is right, 1 is
    // up, 2 points backward and 3 is the position.
    const glm::mat4 inverse = glm::inverse(view);
    const glm::vec3 eye = glm::vec3(inverse[2]) * 3.0f;
    const glm::mat4 cubeView = glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(inverse[1]));
    // atan undoes tan, so the half angle is 30 / 1.414 = 21.2 degrees and glm gets the full field
    // of 42.4 degrees.
    const float fovy = 2.0f * std::atan(std::tan(glm::radians(30.0f / std::sqrt(2.0f))));
    const glm::mat4 cubeProjection = glm::perspective(fovy, 1.0f, 0.01f, 1000.0f);
    const glm::vec4 clip = cubeProjection * cubeView * glm::vec4(point, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to the rectangle. The y term is flipped because screen y grows downwards: the
    // cube's centre, ndc (0, 0), lands on (664, 84), and ndc y = 1 on the top edge at 20.
    return {kCubePosition.x + (ndc.x * 0.5f + 0.5f) * kCubeSize.x,
            kCubePosition.y + (1.0f - (ndc.y * 0.5f + 0.5f)) * kCubeSize.y};
}

// Clicks the cube at `point` without moving, then lets the animation run;
// returns the number of frames in which the view changed.
int clickViewCube(GizmoTestRig& rig, glm::mat4& view, const glm::vec3& point)
{
    // Computed once, from the view before the click. The mouse stays on this pixel while the
    // animation turns the cube beneath it.
    const glm::vec2 at = onViewCube(view, point);
    auto cubeFrame = [&]() {
        ViewManipulate(glm::value_ptr(view), 10.0f, kCubePosition, kCubeSize, 0x10101010);
    };
    // The button goes down and up on one pixel with a cube call after every step, so the cube sees
    // a click and not a drag.
    rig.hover(at);
    cubeFrame();
    rig.press(at);
    cubeFrame();
    rig.release(at);
    cubeFrame();
    int changed = 0;
    // Runs longer than the 40 changing frames the tests expect, so the last 20 show that the view
    // comes to rest.
    for (int frame = 0; frame < 60; ++frame) {
        const glm::mat4 before = view;
        rig.release(at);
        cubeFrame();
        if (view != before)
            ++changed;
    }
    return changed;
}

} // namespace

TEST(GizmoCubeGrid, CameraMatricesFollowTheOpenGlConventions)
{
    float m[16];
    // With a 45 degree angle used whole, m[0] and m[5] are 1 / tan 45 = 1. Halving the angle
    // first, as glm::perspective does, would give 2.414.
    Perspective(45.0f, 1.0f, 1.0f, 100.0f, m);
    // The whole angle enters the tangent: tan 45 degrees is 1.
    EXPECT_NEAR(m[0], 1.0f, 1e-6f);
    EXPECT_NEAR(m[5], 1.0f, 1e-6f);
    // The matrix is stored by columns, so m[11] = -1 copies -z into the clip w, and m[15] = 0
    // leaves nothing else in it.
    EXPECT_FLOAT_EQ(m[11], -1.0f);
    EXPECT_FLOAT_EQ(m[15], 0.0f);

    // The bounds are off centre so that the skew terms count: (1 - 2) / 3 = -1/3 across and (3 -
    // 1) / 4 = 0.5 upwards. A symmetric frustum would have zeros there and hide a wrong sign.
    Frustum(-2.0f, 1.0f, -1.0f, 3.0f, 0.5f, 50.0f, m);
    const glm::mat4 frustum = glm::frustum(-2.0f, 1.0f, -1.0f, 3.0f, 0.5f, 50.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], glm::value_ptr(frustum)[i], 1e-5f) << i;

    const float eye[3] = {3.0f, 4.0f, 5.0f}, target[3] = {0.0f, 1.0f, 0.0f},
                up[3] = {0.0f, 1.0f, 0.0f};
    LookAt(eye, target, up, m);
    const glm::mat4 lookAt =
        glm::lookAt(glm::vec3(3, 4, 5), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], glm::value_ptr(lookAt)[i], 1e-5f) << i;
}

TEST(GizmoCubeGrid, FrustumPlanesHoldTheVisiblePoints)
{
    GizmoTestRig rig;
    const glm::mat4 clip = rig.projection * rig.view;
    // The library's product view x projection is the same memory.
    vec_t planes[6];
    ComputeFrustumPlanes(planes, glm::value_ptr(clip));
    struct Case
    {
        glm::vec3 point;
        bool inside;
    };
    // The eye is at (10, 8, 12), facing the origin. (20, 16, 24) is behind it, (10, 8, 12) is the
    // eye itself, (-300, 0, 0) is far to one side, and (-200, -160, -240) is straight ahead but
    // too distant.
    const Case cases[] = {{{0, 0, 0}, true},    {{1, 1, 1}, true},     {{20, 16, 24}, false},
                          {{10, 8, 12}, false}, {{-300, 0, 0}, false}, {{-200, -160, -240}, false}};
    for (const Case& c : cases) {
        bool inside = true;
        for (const vec_t& p : planes) {
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1.0f, 1e-5f);
            // Normals point inwards and have unit length, so the sum is a signed distance; a point
            // is inside when it is negative for none of the six planes.
            inside = inside && p.x * c.point.x + p.y * c.point.y + p.z * c.point.z + p.w >= 0.0f;
        }
        EXPECT_EQ(inside, c.inside) << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
}

TEST(GizmoCubeGrid, TheGridShadesItsCentreAndEveryTenthLine)
{
    struct Case
    {
        float halfSize;
        int lines, centre, tenth;
    };
    // Lines run from -halfSize to halfSize in steps of one, in two directions: size 10 gives 2 *
    // 21 = 42. Those at -10 and 10 are the four tenth lines, while the two through 0 take the
    // centre shade instead. A negative size has no lines.
    const Case cases[] = {{0.0f, 2, 2, 0}, {2.0f, 10, 2, 0}, {10.0f, 42, 2, 4}, {-1.0f, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halfSize);
        GizmoTestRig rig;
        rig.lookFrom(glm::vec3(0.0f, 30.0f, 30.0f));
        rig.hover({0.0f, 0.0f});
        DrawGrid(rig.viewPtr(), rig.projectionPtr(), glm::value_ptr(kIdentity), c.halfSize);
        const auto lines = rig.sink.ofKind(RecordedPrimitive::Line);
        EXPECT_EQ(int(lines.size()), c.lines);
        int centre = 0, tenth = 0;
        for (const RecordedPrimitive& line : lines) {
            if (line.color == 0xFF404040u) {
                EXPECT_EQ(line.thickness, 2.3f);
                ++centre;
            } else if (line.color == 0xFF909090u) {
                EXPECT_EQ(line.thickness, 1.5f);
                ++tenth;
            } else {
                // Any other line must be an ordinary one, so an unexpected colour fails here and
                // does not go uncounted.
                EXPECT_EQ(line.color, 0xFF808080u);
                EXPECT_EQ(line.thickness, 1.0f);
            }
        }
        EXPECT_EQ(centre, c.centre);
        EXPECT_EQ(tenth, c.tenth);
    }
}

TEST(GizmoCubeGrid, GridLinesAreClippedToTheView)
{
    GizmoTestRig rig;
    rig.lookFrom(glm::vec3(0.0f, 5.0f, 5.0f));
    rig.hover({0.0f, 0.0f});
    // A half size of 200 asks for 2 * 401 = 802 lines, and the grid reaches far past this near
    // camera's view on purpose.
    DrawGrid(rig.viewPtr(), rig.projectionPtr(), glm::value_ptr(kIdentity), 200.0f);
    const auto lines = rig.sink.ofKind(RecordedPrimitive::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), 802u) << "lines wholly outside the view are dropped";
    // Checks both ends of the lines that are left, with one pixel of slack for rounding.
    for (const RecordedPrimitive& line : lines)
        for (const ScreenPoint& p : line.points) {
            EXPECT_GE(p.x, -1.0f);
            EXPECT_LE(p.x, GizmoTestRig::kWidth + 1.0f);
            EXPECT_GE(p.y, -1.0f);
            EXPECT_LE(p.y, GizmoTestRig::kHeight + 1.0f);
        }
}

TEST(GizmoCubeGrid, CubesDrawTheirVisibleFacesFarFirst)
{
    GizmoTestRig rig;
    rig.hover({0.0f, 0.0f});
    DrawCubes(rig.viewPtr(), rig.projectionPtr(), glm::value_ptr(kIdentity), 0);
    EXPECT_TRUE(rig.sink.primitives.empty());

    const glm::mat4 cubes[2] = {kIdentity,
                                glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -500.0f))};
    // The two matrices lie one after the other in the array, so a pointer to the first hands over
    // both.
    DrawCubes(rig.viewPtr(), rig.projectionPtr(), glm::value_ptr(cubes[0]), 2);
    const auto faces = rig.sink.ofKind(RecordedPrimitive::ConvexFill);
    // The second cube lies beyond the far plane.
    ASSERT_EQ(faces.size(), 6u);
    // The OR lifts each colour channel to at least 0x80 and leaves alpha alone: 0xFF0000AA becomes
    // 0xFF8080AA.
    const PackedColor shades[3] = {PackColor(GetStyle().Colors[COLOR_AXIS_X]) | 0x808080u,
                                   PackColor(GetStyle().Colors[COLOR_AXIS_Y]) | 0x808080u,
                                   PackColor(GetStyle().Colors[COLOR_AXIS_Z]) | 0x808080u};
    // Seen from (10, 8, 12) the negative faces are behind: they come first.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(std::find(shades, shades + 3, faces[i].color), shades + 3);
    // This corner belongs to the three negative faces and to no positive one. A near face among
    // the first three fills would bring the count below 3.
    const glm::vec2 farCorner = rig.screenOf(glm::vec3(-0.5f));
    int touchingFarCorner = 0;
    for (int i = 0; i < 3; ++i)
        for (const ScreenPoint& p : faces[i].points)
            if (std::hypot(p.x - farCorner.x, p.y - farCorner.y) < 0.5f)
                ++touchingFarCorner;
    EXPECT_EQ(touchingFarCorner, 3) << "the three far faces meet at the far corner";
}

TEST(GizmoCubeGrid, AClickOnTheTopFaceAnimatesFortyFramesToALookDown)
{
    GizmoTestRig rig;
    glm::mat4 view = glm::lookAt(glm::vec3(0, 7, 7), glm::vec3(0), glm::vec3(0, 1, 0));
    EXPECT_EQ(clickViewCube(rig, view, glm::vec3(0.0f, 0.5f, 0.0f)), 40);
    const glm::mat4 inverse = glm::inverse(view);
    EXPECT_TRUE(nearVec(glm::normalize(glm::vec3(inverse[2])), glm::vec3(0, 1, 0), 2e-3f));
    // The screen's right stays; up follows from it.
    EXPECT_TRUE(nearVec(glm::vec3(inverse[0]), glm::vec3(1, 0, 0), 2e-3f));
    EXPECT_TRUE(nearVec(glm::vec3(inverse[1]), glm::vec3(0, 0, -1), 2e-3f));
    // The target, 10 units in front of the camera, stays.
    const glm::vec3 before = glm::vec3(0, 7, 7) - glm::normalize(glm::vec3(0, 7, 7)) * 10.0f;
    // The eye is 9.9 units from the origin, so the point 10 units ahead lies just past it, at
    // about (0, -0.07, -0.07).
    const glm::vec3 target = glm::vec3(inverse[3]) - glm::vec3(inverse[2]) * 10.0f;
    EXPECT_TRUE(nearVec(target, before, 1e-3f));
}

TEST(GizmoCubeGrid, AClickOnAnotherBoxEndsWithTheWorldUp)
{
    struct Case
    {
        glm::vec3 point;
        glm::vec3 direction;
    };
    // The points hit the middle, a side and a corner panel of the front face; 0.45 lies close
    // enough to the edge at 0.5 to fall in an outer panel. The direction is where the camera ends
    // up, seen from its target.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.5f}, {0, 0, 1}},
        {{0.45f, 0.0f, 0.5f}, glm::normalize(glm::vec3(1, 0, 1))},
        {{0.45f, 0.45f, 0.5f}, glm::normalize(glm::vec3(1, 1, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x);
        GizmoTestRig rig;
        glm::mat4 view = glm::lookAt(glm::vec3(2, 7, 7), glm::vec3(0), glm::vec3(0, 1, 0));
        EXPECT_EQ(clickViewCube(rig, view, c.point), 40);
        const glm::mat4 inverse = glm::inverse(view);
        EXPECT_TRUE(nearVec(glm::normalize(glm::vec3(inverse[2])), c.direction, 2e-3f));
        // Up was the world's: the screen's right stays level.
        EXPECT_NEAR(inverse[0].y, 0.0f, 1e-5f);
        // A camera hanging upside down also has a level right axis, so the sign of up is checked
        // as well.
        EXPECT_GT(inverse[1].y, 0.0f);
    }
}

TEST(GizmoCubeGrid, ThePanelUnderTheMouseIsMarkedAndTheBackgroundFilled)
{
    GizmoTestRig rig;
    glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 9), glm::vec3(0), glm::vec3(0, 1, 0));
    rig.hover(onViewCube(view, glm::vec3(0.0f, 0.0f, 0.5f)));
    ViewManipulate(glm::value_ptr(view), 9.0f, kCubePosition, kCubeSize, 0x20304050);
    const auto rects = rig.sink.ofKind(RecordedPrimitive::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].color, 0x20304050u);
    const auto fills = rig.sink.ofKind(RecordedPrimitive::ConvexFill);
    int marked = 0;
    // The comparison adds 1 for a fill in the highlight colour and 0 for another.
    for (const RecordedPrimitive& f : fills)
        marked += f.color == 0x8060A0F0u;
    EXPECT_EQ(marked, 1);
    // Only the front face is seen: its nine panels and the marked one.
    EXPECT_EQ(fills.size(), 10u);
}
