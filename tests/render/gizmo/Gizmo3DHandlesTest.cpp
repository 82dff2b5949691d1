// The 3D transform gizmo's settings, helpers and hover test: the viewport
// guard, the clamping setters and axis signs, the handle pick tests in the
// lock tables, the ring tolerance, and the ray helpers.
#include "tests/render/gizmo/Gizmo3DTestView.h"

#include <cmath>
#include <string>

namespace {

// Checks the gizmo through direct calls to its setters and helpers, or by asking the hover test
// about a single pixel. The fixture adds nothing to Gizmo3DTest, whose SetUp gives a fresh global
// state, a 200 x 200 viewport and a gizmo scale of 40 units. Hover tests build a view, turn a
// world point into a pixel with pixelOf and hand that pixel to over. Size and line width live in
// the global state, so a test sets them before the call that reads them, and TearDown drops them.
class Gizmo3DHandles : public Gizmo3DTest
{
};

TEST_F(Gizmo3DHandles, WithoutAViewportSizeTheHoverSaysSoAndAnswersFalse)
{
    Object::Transform t;
    const auto view = Gizmo3DTestView::top();
    // One dimension is zero at a time, so a guard that looked at the width or the height alone
    // would fail one of the passes.
    for (const glm::ivec2 size : {glm::ivec2(0, 200), glm::ivec2(200, 0)}) {
        SetGizmoViewportSize(size.x, size.y);
        // Capturing restarts in each pass: a hover call has to print the message exactly once, and
        // without a newline.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(view.over(Gizmo3DTranslate | Gizmo3DRotate, t, view.pixelOf({0, 0, 0})));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "set viewport size first: SetViewportSize");
    }
}

TEST_F(Gizmo3DHandles, SetterClampsSignsAndAxes)
{
    SetGizmoSize(-3.0f);
    SetGizmoLineWidth(-1.0f);
    EXPECT_EQ(gizmo3DState().gizmoSize, 0.0f);
    EXPECT_EQ(gizmo3DState().lineWidth, 0.0f);

    // A reference into the global state, so it shows what each setter did, and assigning to it
    // further down sets the axis directly.
    glm::vec3& x = gizmo3DState().axis[0].direction;
    SetAxisXFlip(0);
    EXPECT_EQ(x, glm::vec3(-1, 0, 0));
    // -0.0f == 0.0f holds, so the vector comparison above cannot see the sign of the zeros;
    // signbit can.
    EXPECT_TRUE(std::signbit(x.y) && std::signbit(x.z)) << "minus zero";
    SetAxisXFlip(1);
    EXPECT_EQ(x, glm::vec3(1, 0, 0));
    EXPECT_FALSE(std::signbit(x.y));
    // Mixed signs show that the flip is no plain negation. With 1 each component becomes its
    // absolute value, (0.6, 0.8, 0); with 0 it becomes the negated absolute value, (-0.6, -0.8,
    // -0).
    x = glm::vec3(0.6f, -0.8f, 0.0f);
    SetAxisXFlip(1);
    EXPECT_EQ(x, glm::vec3(0.6f, 0.8f, 0.0f));
    SetAxisXFlip(0);
    EXPECT_EQ(x, glm::vec3(-0.6f, -0.8f, 0.0f));
    EXPECT_TRUE(std::signbit(x.z));

    // Lengths 2, 3 and 4 have to come out as unit vectors.
    SetGizmoGlobalAxis({2, 0, 0}, {0, 3, 0}, {0, 0, 4});
    EXPECT_EQ(gizmo3DState().axis[1].direction, glm::vec3(0, 1, 0));
    EXPECT_EQ(gizmo3DState().axis[2].direction, glm::vec3(0, 0, 1));
    // A zero vector has no direction: the axis stays.
    SetGizmoGlobalAxis({0, 0, 0}, {0, -5, 0}, {0, 0, 1});
    EXPECT_EQ(gizmo3DState().axis[0].direction, glm::vec3(1, 0, 0));
    // A zero vector holds back its own axis only: Y from the same call is still taken and
    // normalized from -5 to -1.
    EXPECT_EQ(gizmo3DState().axis[1].direction, glm::vec3(0, -1, 0));
}

TEST_F(Gizmo3DHandles, IdentityMatrixAndQuaternionHelpers)
{
    const Object::Transform identity = GizmoIdentity();
    // glm::quat takes w first here, so (1, 0, 0, 0) is no rotation. The numbers 0, 0, 0, 1 given
    // to the same constructor would be a half turn about Z.
    EXPECT_EQ(identity.rotation, glm::quat(1, 0, 0, 0)) << "(0, 0, 0, 1), not a half turn";
    EXPECT_EQ(identity.position, glm::vec3(0));
    EXPECT_EQ(identity.scale, glm::vec3(1));
    EXPECT_EQ(GizmoToMatrix(identity), glm::mat4(1.0f));

    Object::Transform t;
    t.position = {1, 2, 3};
    t.scale = {2, 2, 2};
    // Matrices are column-major: column 3 holds the translation, which the scale of 2 must leave
    // at (1, 2, 3).
    EXPECT_EQ(GizmoToMatrix(t)[3], glm::vec4(1, 2, 3, 1));
    EXPECT_EQ(GizmoToMatrix(t)[1][1], 2.0f);

    // Components taken as the vector (x, y, z, w).
    const glm::mat4 swapXW(glm::vec4(0, 0, 0, 1), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0),
                           glm::vec4(1, 0, 0, 0));
    // w is 4 here, so the vector is (1, 2, 3, 4). The matrix swaps its ends to (4, 2, 3, 1), which
    // is w = 1, x = 4, y = 2, z = 3. The result is not normalized.
    const glm::quat q = QuaternionTransform(glm::quat(4, 1, 2, 3), swapXW);
    EXPECT_EQ(q, glm::quat(1, 4, 2, 3));

    glm::mat4 projection(1.0f);
    projection[1][1] = 0.01f;
    SetGizmoViewportSize(800, 1000);
    // 0.4 / 0.01 = 40 at size 1, the same as in the 200 x 200 fixture, so the larger viewport does
    // not change the scale.
    EXPECT_FLOAT_EQ(calculateScaleForOrtho(projection, 123.0f), 40.0f);
}

TEST_F(Gizmo3DHandles, RaySegmentIntersectCases)
{
    struct Case
    {
        const char* what;
        glm::vec3 a, b;
        bool hit;
    };
    // The ray starts at the origin and runs along +Z. The second segment comes no nearer than 3
    // units, the third runs beside the ray at distance 1, and the last would need t = -5.
    const Case cases[] = {
        {"crossing ahead", {-1, 0, 5}, {1, 0, 5}, true},
        {"beside the segment", {3, 0, 5}, {5, 0, 5}, false},
        {"parallel", {0, 1, 0}, {0, 1, 5}, false},
        {"behind the origin", {-1, 0, -5}, {1, 0, -5}, false},
    };
    for (const Case& c : cases) {
        float t = -1.0f;
        glm::vec3 point(-7.0f);
        EXPECT_EQ(RaySegmentIntersect({0, 0, 0}, {0, 0, 1}, c.a, c.b, t, point), c.hit) << c.what;
        // t and point are checked on a hit only; a miss promises nothing about them. The direction
        // has unit length, so t is the distance.
        if (c.hit) {
            EXPECT_FLOAT_EQ(t, 5.0f);
            EXPECT_EQ(point, glm::vec3(0, 0, 5));
        }
    }
}

TEST_F(Gizmo3DHandles, SizeZeroCollapsesOntoTheCentreWithinTheRingTolerance)
{
    // The negative size clamps to 0, so every ring point projects to the transform's position,
    // pixel (110, 80). What is left to hit is the pixel tolerance around it: 5 pixels away is
    // inside, 9 is outside.
    SetGizmoSize(-3.0f);
    Object::Transform t;
    t.position = {10, 20, 0};
    const auto view = Gizmo3DTestView::top();
    const glm::vec2 centre = view.pixelOf(t.position);
    EXPECT_TRUE(view.over(Gizmo3DRotate, t, centre + glm::vec2(5, 0)));
    EXPECT_FALSE(view.over(Gizmo3DRotate, t, centre + glm::vec2(9, 0)));
}

TEST_F(Gizmo3DHandles, RotateOnlyAnswersOverTheCentreDisc)
{
    Object::Transform t;
    const auto view = Gizmo3DTestView::top();
    // 2.8 units left of and below the centre. The second point is 12 units off both ways, about 17
    // from the centre: 12 pixels from the edge-on X and Y rings and 23 inside the Z ring, out of
    // reach of them all.
    const glm::vec2 nearCentre = view.pixelOf({-0.07f * kScale, -0.07f * kScale, 0});
    EXPECT_TRUE(view.over(Gizmo3DRotate, t, nearCentre));
    EXPECT_FALSE(view.over(Gizmo3DRotate, t, view.pixelOf({-0.3f * kScale, -0.3f * kScale, 0})));
}

// Each handle at a pixel where it is the only one, seen from a view that
// shows it face on; with lock 3 only the XY-plane parts stay.
TEST_F(Gizmo3DHandles, LockThreeKeepsOnlyTheXYPlaneHandles)
{
    const float s = kScale;
    Object::Transform t;
    // A point on the ring about axis i, built from the two other axes in cyclic order. For i = 2
    // and 40 degrees it is 40 * (sin, cos, 0), about (25.7, 30.6, 0), well away from both axes.
    const auto ringAt = [&](int i, float degrees) {
        const float a = glm::radians(degrees);
        glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        return s * (std::sin(a) * axes[(i + 1) % 3] + std::cos(a) * axes[(i + 2) % 3]);
    };
    struct Case
    {
        const char* what;
        Gizmo3DTestView view;
        glm::vec3 point;
        bool withLock;
    };
    const Case cases[] = {
        {"X arrow", Gizmo3DTestView::top(), {0.7f * s, 0, 0}, true},
        {"Y arrow", Gizmo3DTestView::top(), {0, 0.7f * s, 0}, true},
        {"XY square", Gizmo3DTestView::top(), {0.375f * s, 0.375f * s, 0}, true},
        {"Z ring", Gizmo3DTestView::top(), ringAt(2, 40.0f), true},
        {"Z arrow", Gizmo3DTestView::front(), {0, 0, 0.7f * s}, false},
        {"Z scale box", Gizmo3DTestView::front(), {0, 0, 0.25f * s}, false},
        {"YZ square", Gizmo3DTestView::side(), {0, 0.375f * s, 0.375f * s}, false},
        {"XZ square", Gizmo3DTestView::front(), {0.375f * s, 0, 0.375f * s}, false},
        {"X ring", Gizmo3DTestView::side(), ringAt(0, 40.0f), false},
        {"Y ring", Gizmo3DTestView::front(), ringAt(1, 40.0f), false},
        {"centre", Gizmo3DTestView::top(), {-0.07f * s, -0.07f * s, 0}, false},
    };
    const int all = Gizmo3DTranslate | Gizmo3DRotate | Gizmo3DScale;
    for (const Case& c : cases) {
        const glm::vec2 mouse = c.view.pixelOf(c.point);
        // The unlocked answer comes first: it proves that the pixel lies on the handle, so a false
        // under lock 3 can only come from the lock.
        EXPECT_TRUE(c.view.over(all, t, mouse, 0)) << c.what << " without a lock";
        EXPECT_EQ(c.view.over(all, t, mouse, 3), c.withLock) << c.what << " with lock 3";
    }
    EXPECT_FALSE(Gizmo3DTestView::top().over(all, t, {5, 5}, 3)) << "far corner";
}

TEST_F(Gizmo3DHandles, ARayFromInsideAPickBoxHitsIt)
{
    // A perspective camera standing inside the X arrow's pick box.
    const glm::mat4 projection = glm::perspective(glm::radians(45.0f), 1.0f, 0.01f, 1000.0f);
    // The fixed world size under this projection, about 0.166, so the eye stands about 0.083 along
    // the arrow.
    const float s = (2.0f / projection[1][1]) * 0.2f;
    Object::Transform t;
    const glm::vec3 inside(0.5f * s, 0.0f, 0.0f);
    const glm::mat4 fromInside = glm::lookAt(inside, inside + glm::vec3(0, 0, -1), {0, 1, 0});
    const glm::vec3 outside(0.5f * s, 0.0f, 1.0f);
    const glm::mat4 fromOutside = glm::lookAt(outside, outside + glm::vec3(0, 0, -1), {0, 1, 0});
    // Far from the middle of the view, the ray spreads by about 0.37 units sideways and upwards
    // per unit of depth. From one unit away it passes wide of the small gizmo; from inside the box
    // its direction does not matter.
    const glm::vec2 corner(190.0f, 10.0f);
    EXPECT_TRUE(isMouseOverGizmo(glm::value_ptr(fromInside), glm::value_ptr(projection), false,
                                 Gizmo3DTranslate, &t, 0, corner, false));
    EXPECT_FALSE(isMouseOverGizmo(glm::value_ptr(fromOutside), glm::value_ptr(projection), false,
                                  Gizmo3DTranslate, &t, 0, corner, false));
}

TEST_F(Gizmo3DHandles, RingToleranceIsSixPixelsOrTwiceTheLineWidth)
{
    Object::Transform t;
    const auto view = Gizmo3DTestView::top();
    const float a = glm::radians(40.0f);
    const glm::vec2 outward(std::sin(a), -std::cos(a)); // on screen, y down
    const glm::vec2 onRing = view.pixelOf({kScale * std::sin(a), kScale * std::cos(a), 0});
    struct Case
    {
        float lineWidth;
        float inside, outside;
    };
    // Width 1 doubled is 2, so the floor of 6 applies; width 5 gives 10. Each pair of probes
    // brackets its limit, and 9.5 would miss if the floor were used for both.
    for (const Case& c : {Case{1.0f, 5.5f, 7.0f}, Case{5.0f, 9.5f, 11.0f}}) {
        SetGizmoLineWidth(c.lineWidth);
        EXPECT_FLOAT_EQ(ringTolerance(), c.lineWidth == 1.0f ? 6.0f : 10.0f);
        EXPECT_TRUE(view.over(Gizmo3DRotate, t, onRing + c.inside * outward)) << c.lineWidth;
        EXPECT_FALSE(view.over(Gizmo3DRotate, t, onRing + c.outside * outward)) << c.lineWidth;
    }
}

} // namespace
