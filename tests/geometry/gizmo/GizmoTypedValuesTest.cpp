// Typed move, rotation and scale through the gizmo library: the new matrix,
// the delta the scene applies to the selection, and no drag left behind.
#include "tests/geometry/gizmo/GizmoTestRig.h"

#include "geometry/gizmo/GizmoFrame.h"
#include "geometry/gizmo/GizmoManipulate.h"
#include "geometry/gizmo/GizmoTypedTransforms.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <functional>

using namespace ImGuizmo;

namespace {

// In radians, as the typed rotation calls take their angles; component angles elsewhere in the
// library are in degrees.
constexpr float kHalfTurn = 3.14159265f;

// With w at 1 the translation takes part. The resulting w is dropped without a divide, so this
// holds only for affine matrices.
glm::vec3 pointThrough(const glm::mat4& m, const glm::vec3& p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

} // namespace

TEST(GizmoTypedValues, AMoveIsAlongTheWorldAxesInBothModes)
{
    const MODE modes[] = {LOCAL, WORLD};
    for (MODE mode : modes) {
        GizmoTestRig rig;
        // A turned object still moves along world X.
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0.0f, 0.0f, 1.0f));
        const glm::mat4 start = m;
        // All zeros is not a valid transform, so a delta that the call failed to write could not
        // pass for the expected one.
        glm::mat4 delta(0.0f);
        EXPECT_TRUE(ManualMove(10.0f, 0.0f, 0.0f, rig.viewPtr(), rig.projectionPtr(), TRANSLATE,
                               mode, glm::value_ptr(m), glm::value_ptr(delta)));
        // A glm column occupies the same four floats as a library row, so m[3] is the position and
        // m[0] to m[2] are the object's axes.
        EXPECT_TRUE(nearVec(glm::vec3(m[3]), glm::vec3(10.0f, 0.0f, 0.0f), 1e-6f));
        // The axes are compared exactly: a move may not even round them.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m[i], start[i]);
        EXPECT_EQ(delta, glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f)));
    }
}

TEST(GizmoTypedValues, AWorldRotationTurnsAboutTheMatrixPosition)
{
    GizmoTestRig rig;
    // The position is off the origin so that the pivot shows. A quarter turn about the world
    // origin would carry it to (0, 5, 0).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 0.0f, 0.0f));
    glm::mat4 delta(0.0f);
    EXPECT_TRUE(ManualRotate(kHalfTurn / 2.0f, rig.viewPtr(), rig.projectionPtr(), ROTATE_Z, WORLD,
                             glm::value_ptr(m), glm::value_ptr(delta)));
    EXPECT_TRUE(nearVec(glm::vec3(m[3]), glm::vec3(5.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(nearVec(glm::vec3(m[0]), glm::vec3(0.0f, 1.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(nearVec(glm::vec3(m[1]), glm::vec3(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(nearVec(glm::vec3(m[2]), glm::vec3(0.0f, 0.0f, 1.0f), 1e-5f));
    // The delta turns about (5, 0, 0): the scene applies it to each object.
    EXPECT_TRUE(nearVec(pointThrough(delta, {5.0f, 0.0f, 0.0f}), {5.0f, 0.0f, 0.0f}, 1e-5f));
    // One unit along X from the pivot becomes one unit along Y, so (6, 0, 0) goes to (5, 1, 0).
    // The point in the next check lies on the axis itself and stays put.
    EXPECT_TRUE(nearVec(pointThrough(delta, {6.0f, 0.0f, 0.0f}), {5.0f, 1.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(nearVec(pointThrough(delta, {5.0f, 0.0f, 3.0f}), {5.0f, 0.0f, 3.0f}, 1e-5f));
}

TEST(GizmoTypedValues, TheOperationChoosesTheRotationAxis)
{
    struct Case
    {
        OPERATION operation;
        glm::vec3 axis;
    };
    // A lone X or Y ring bit selects that axis. The other rows all end at Z: the full ring group,
    // two rings together and even an operation with no rotation bit.
    const Case cases[] = {{ROTATE_X, {1, 0, 0}},
                          {ROTATE_Y, {0, 1, 0}},
                          {ROTATE_Z, {0, 0, 1}},
                          {ROTATE, {0, 0, 1}},
                          {ROTATE_X | ROTATE_Y, {0, 0, 1}},
                          {TRANSLATE, {0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        GizmoTestRig rig;
        glm::mat4 m(1.0f);
        // The delta is optional here, and null means the caller does not want it.
        ManualRotate(0.7f, rig.viewPtr(), rig.projectionPtr(), c.operation, WORLD,
                     glm::value_ptr(m), nullptr);
        const glm::mat4 expected = glm::rotate(glm::mat4(1.0f), 0.7f, c.axis);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(nearVec(glm::vec3(m[i]), glm::vec3(expected[i]), 1e-5f)) << i;
    }
}

TEST(GizmoTypedValues, AZeroAngleReportsNoChange)
{
    GizmoTestRig rig;
    glm::mat4 m = glm::rotate(glm::mat4(1.0f), 0.3f, glm::vec3(1.0f, 0.0f, 0.0f));
    // A turned and moved start makes it visible if the position or the axes were reset along the
    // way.
    m[3] = glm::vec4(1.0f, 2.0f, 3.0f, 1.0f);
    const glm::mat4 start = m;
    glm::mat4 delta(0.0f);
    // The result tells whether the angle changed anything. The matrix may still be recomputed,
    // which is why the checks below allow rounding instead of asking for equality.
    EXPECT_FALSE(ManualRotate(0.0f, rig.viewPtr(), rig.projectionPtr(), ROTATE_Z, WORLD,
                              glm::value_ptr(m), glm::value_ptr(delta)));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(nearVec(glm::vec3(m[i]), glm::vec3(start[i]), 1e-6f)) << i;
    // The delta must be written as identity even without a change, so a caller can apply it
    // unconditionally.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(nearVec(glm::vec3(delta[i]), glm::vec3(glm::mat4(1.0f)[i]), 1e-6f)) << i;
}

TEST(GizmoTypedValues, ALocalRotationTurnsAboutTheObjectsOwnAxis)
{
    GizmoTestRig rig;
    // Own Z lies along world X after this turn.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), kHalfTurn / 2.0f, glm::vec3(0, 1, 0));
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 4)) * turn;
    ManualRotate(0.4f, rig.viewPtr(), rig.projectionPtr(), ROTATE_Z, LOCAL, glm::value_ptr(m),
                 nullptr);
    // The rightmost factor acts first: the object's turn, then 0.4 about world X, where its own Z
    // now points, then the move. Turning about world Z would give different axes.
    const glm::mat4 expected = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 4)) *
                               glm::rotate(glm::mat4(1.0f), 0.4f, glm::vec3(1, 0, 0)) * turn;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(nearVec(glm::vec3(m[i]), glm::vec3(expected[i]), 1e-5f)) << i;
}

TEST(GizmoTypedValues, ScaleIncrementsMultiplyTheAxesDownToAThousandth)
{
    GizmoTestRig rig;
    glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)), glm::vec3(2.0f));
    glm::mat4 delta(0.0f);
    // Each value is added to 1 to give the factor, with 0.001 as the lower limit: 0.5 gives 1.5, 0
    // gives 1, and -2 gives -1, which is raised to 0.001. On axes of length 2 that makes 3, 2 and
    // 0.002.
    ManualScale(0.5f, 0.0f, -2.0f, rig.viewPtr(), rig.projectionPtr(), SCALE, WORLD,
                glm::value_ptr(m), glm::value_ptr(delta));
    EXPECT_NEAR(glm::length(glm::vec3(m[0])), 3.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(m[1])), 2.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(m[2])), 0.002f, 1e-7f);
    EXPECT_TRUE(nearVec(glm::vec3(m[3]), glm::vec3(1, 2, 3), 1e-6f));
    // The delta holds the bare factors, without the object's previous scale or its position.
    EXPECT_EQ(delta, glm::scale(glm::mat4(1.0f), glm::vec3(1.5f, 1.0f, 0.001f)));
}

TEST(GizmoTypedValues, ATypedScaleAppliesWithTheMouseOverAScaleHandle)
{
    GizmoTestRig rig;
    glm::mat4 m(1.0f);
    rig.hover({0.0f, 0.0f});
    // This first call, with the mouse in a corner, is there to have ScreenFactor computed for this
    // camera. The handle's place in the world depends on it, so the hover point can't be worked
    // out earlier.
    Manipulate(rig.viewPtr(), rig.projectionPtr(), SCALE, LOCAL, glm::value_ptr(m));
    const float factor = Context().ScreenFactor;
    rig.hover(rig.screenOf(glm::vec3(0.6f * factor, 0.0f, 0.0f)));
    Manipulate(rig.viewPtr(), rig.projectionPtr(), SCALE, LOCAL, glm::value_ptr(m));
    // Without the hover the typed scale below would not meet the case under test, so the test
    // stops here if it is missing.
    ASSERT_TRUE(IsOver(SCALE));

    // An increment of 1 is a factor of 2, so the unit axes must all reach length 2, not just the
    // hovered one.
    ManualScale(1.0f, 1.0f, 1.0f, rig.viewPtr(), rig.projectionPtr(), SCALE, LOCAL,
                glm::value_ptr(m), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::length(glm::vec3(m[i])), 2.0f, 1e-6f) << i;
}

TEST(GizmoTypedValues, ManualChangeChoosesTheKindByTheFirstBitGroup)
{
    struct Case
    {
        OPERATION operation;
        glm::mat4 expected;
    };
    // Rotation bits win over scale bits, and scale bits over translate bits. A rotation uses only
    // the first value, 0.5 radians. A scale reads all three as increments, so 0.5, 2 and -3 become
    // 1.5, 3 and 0.001. ROTATE_SCREEN belongs to none of these groups and leaves the matrix alone.
    const Case cases[] = {
        // A translate bit of one axis still moves along all three.
        {TRANSLATE_X, glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 2.0f, -3.0f))},
        {TRANSLATE, glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 2.0f, -3.0f))},
        {ROTATE_Y, glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 1, 0))},
        // Only an operation of one ring bit alone picks X or Y.
        {ROTATE_Y | SCALE_X, glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 0, 1))},
        {SCALE_Z | TRANSLATE_X, glm::scale(glm::mat4(1.0f), glm::vec3(1.5f, 3.0f, 0.001f))},
        {ROTATE_SCREEN, glm::mat4(1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        GizmoTestRig rig;
        glm::mat4 m(1.0f);
        // The result is false in all of these rows, also where the matrix changes, so it can't
        // serve as a sign of change.
        EXPECT_FALSE(ManualChange(rig.viewPtr(), rig.projectionPtr(), c.operation,
                                  glm::value_ptr(m), nullptr, 0.5f, 2.0f, -3.0f));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(nearVec(glm::vec3(m[i]), glm::vec3(c.expected[i]), 1e-5f)) << i;
    }
}

TEST(GizmoTypedValues, ATypedChangeLeavesNoDragWhileTheButtonIsHeld)
{
    using Typed = std::function<void(GizmoTestRig&, glm::mat4&)>;
    // The lambdas have different types, and std::function lets one array hold them.
    const Typed typed[] = {
        [](GizmoTestRig& rig, glm::mat4& m) {
            ManualRotate(0.5f, rig.viewPtr(), rig.projectionPtr(), ROTATE, WORLD, glm::value_ptr(m),
                         nullptr);
        },
        [](GizmoTestRig& rig, glm::mat4& m) {
            ManualScale(0.5f, 0.5f, 0.5f, rig.viewPtr(), rig.projectionPtr(), SCALE, WORLD,
                        glm::value_ptr(m), nullptr);
        },
        [](GizmoTestRig& rig, glm::mat4& m) {
            ManualChange(rig.viewPtr(), rig.projectionPtr(), SCALE, glm::value_ptr(m), nullptr,
                         0.5f, 0.5f, 0.5f);
        },
    };
    for (const Typed& apply : typed) {
        // A new rig resets the shared context, so a drag left by one call can't be blamed on the
        // next.
        GizmoTestRig rig;
        glm::mat4 m(1.0f);
        // The value is committed while a press in the view takes the
        // focus from the dialog's field: the button is down.
        rig.press(rig.screenOf(glm::vec3(0.0f)));
        apply(rig, m);
        EXPECT_FALSE(IsUsing());
        EXPECT_FALSE(IsUsingAny());

        // A later press elsewhere belongs to the view, not to a phantom drag.
        rig.release(rig.screenOf(glm::vec3(0.0f)));
        rig.press({20.0f, 20.0f});
        EXPECT_FALSE(IsOver());
        EXPECT_FALSE(IsOver(TRANSLATE | ROTATE | SCALE));
        glm::mat4 other = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        const glm::mat4 otherStart = other;
        // Moves 40 pixels with the button held. A drag still active from the typed change would
        // shift this second matrix in the Manipulate call, hence the exact comparison after it.
        rig.dragTo({60.0f, 20.0f});
        Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD, glm::value_ptr(other));
        EXPECT_EQ(other, otherStart);
    }
}
