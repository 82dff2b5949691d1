// Manipulate driven by a fed mouse: hovers, drags, snapping, scale floors,
// the gizmo behind the camera, stored handle sides, ids and the resize
// handles of a box.
#include "tests/geometry/gizmo/GizmoTestRig.h"

#include "geometry/gizmo/GizmoFrame.h"
#include "geometry/gizmo/GizmoManipulate.h"
#include "geometry/gizmo/GizmoTypedTransforms.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>

using namespace ImGuizmo;

namespace {

// A turn about Y, so that the object's own X is not the world's.
glm::mat4 turnedAboutY()
{
    // The object's X becomes (0.866, 0, -0.5), far enough from the world's X for a drag along the
    // wrong axis to fail.
    return glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Runs a first frame so the screen factor of `matrix` is known.
float screenFactorFor(GizmoTestRig& rig, OPERATION operation, MODE mode, glm::mat4 matrix)
{
    // The matrix comes in by value, so whatever this frame does to it stays here. The mouse waits
    // in the screen corner, away from the handles.
    rig.hover({0.0f, 0.0f});
    Manipulate(rig.viewPtr(), rig.projectionPtr(), operation, mode, glm::value_ptr(matrix));
    return Context().ScreenFactor;
}

// Hovers and presses the handle at `grab`; the drag runs from then on.
void grabHandle(GizmoTestRig& rig, OPERATION operation, MODE mode, const glm::mat4& matrix,
                const glm::vec3& grab, bool uniformScale = false)
{
    // The calls work on a copy, so the caller's start matrix is untouched when the drag begins.
    glm::mat4 m = matrix;
    rig.hover(rig.screenOf(grab));
    Manipulate(rig.viewPtr(), rig.projectionPtr(), operation, mode, glm::value_ptr(m), nullptr,
               nullptr, nullptr, nullptr, uniformScale);
    // The press comes one frame after the hover and on the same pixel, so the drag begins with no
    // travel.
    rig.press(rig.screenOf(grab));
    Manipulate(rig.viewPtr(), rig.projectionPtr(), operation, mode, glm::value_ptr(m), nullptr,
               nullptr, nullptr, nullptr, uniformScale);
}

glm::vec3 translationOf(const glm::mat4& m)
{
    return glm::vec3(m[3]);
}

} // namespace

TEST(GizmoManipulate, AnXArrowDragMovesAlongTheGizmosXOnly)
{
    const glm::mat4 start = turnedAboutY();
    struct Case
    {
        MODE mode;
        glm::vec3 axis;
    };
    // In LOCAL mode the arrow follows the object's first column, in WORLD mode the world's X,
    // though the object is turned in both cases.
    const Case cases[] = {{LOCAL, glm::vec3(start[0])}, {WORLD, glm::vec3(1.0f, 0.0f, 0.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == LOCAL ? "local" : "world");
        GizmoTestRig rig;
        const float factor = screenFactorFor(rig, TRANSLATE, c.mode, start);
        // Handles are sized by the screen factor, so the grab point is a share of it: 0.6 lies on
        // the shaft of the arrow.
        const glm::vec3 grab = c.axis * (0.6f * factor);
        grabHandle(rig, TRANSLATE, c.mode, start, grab);
        ASSERT_TRUE(IsUsing());
        EXPECT_EQ(Context().CurrentPart, HIT_MOVE_X);

        // The caller hands in the matrix it started from in every frame.
        rig.dragTo(rig.screenOf(grab + c.axis * 2.0f));
        // delta starts as all zeros, so what is read from it later must have been written by the
        // call.
        glm::mat4 moved = start, delta(0.0f);
        EXPECT_TRUE(Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, c.mode,
                               glm::value_ptr(moved), glm::value_ptr(delta)));
        // The tolerance leaves room for the trip from world to pixel and back through the mouse
        // ray.
        EXPECT_TRUE(nearVec(translationOf(moved), c.axis * 2.0f, 2e-3f));
        EXPECT_TRUE(nearVec(translationOf(delta), c.axis * 2.0f, 2e-3f));
        // A move must leave the three axis columns, and with them turn and scale, as they were.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(nearVec(glm::vec3(moved[i]), glm::vec3(start[i]), 1e-6f)) << "axis " << i;

        // The same mouse again changes nothing; a further move does.
        rig.dragTo(rig.screenOf(grab + c.axis * 2.0f));
        glm::mat4 again = start;
        // The result tells whether the move changed since the last frame, not whether a drag is
        // running. The matrix is still written: it goes in as start and comes out moved by 2.
        EXPECT_FALSE(Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, c.mode,
                                glm::value_ptr(again)));
        EXPECT_TRUE(nearVec(translationOf(again), translationOf(moved), 1e-6f));
        rig.dragTo(rig.screenOf(grab + c.axis * 3.0f));
        glm::mat4 further = start;
        EXPECT_TRUE(Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, c.mode,
                               glm::value_ptr(further)));
        EXPECT_TRUE(nearVec(translationOf(further), c.axis * 3.0f, 3e-3f));

        // Releasing ends the drag on the next call, not before.
        rig.release(rig.screenOf(grab + c.axis * 3.0f));
        // Only Manipulate looks at the button, so a caller asking between the release and the next
        // call still hears that the gizmo is in use.
        EXPECT_TRUE(IsUsing());
        glm::mat4 last = start;
        Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, c.mode, glm::value_ptr(last));
        EXPECT_FALSE(IsUsing());
    }
}

TEST(GizmoManipulate, SnappedMovesRoundToTheNearestStep)
{
    struct Case
    {
        float move;
        float snapped;
    };
    // With a step of 1, 1.4 goes down and 1.6 up, and negative moves mirror this: -1.4 gives -1
    // and -1.6 gives -2.
    const Case cases[] = {{1.4f, 1.0f}, {1.6f, 2.0f}, {-1.4f, -1.0f}, {-1.6f, -2.0f}};
    const float snap[3] = {1.0f, 1.0f, 1.0f};
    const glm::vec3 x(1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        GizmoTestRig rig;
        const glm::mat4 start(1.0f);
        const glm::vec3 grab = x * (0.6f * screenFactorFor(rig, TRANSLATE, WORLD, start));
        grabHandle(rig, TRANSLATE, WORLD, start, grab);
        rig.dragTo(rig.screenOf(grab + x * c.move));
        glm::mat4 moved = start;
        Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD, glm::value_ptr(moved),
                   nullptr, snap);
        // Tighter than for a free move, because rounding to a step removes the small error of the
        // mouse position.
        EXPECT_TRUE(nearVec(translationOf(moved), x * c.snapped, 1e-5f));
    }
}

TEST(GizmoManipulate, SnapValueKeepsAnExactHalfStep)
{
    struct Case
    {
        float value, step, snapped;
    };
    // 7 is 2 past the step at 5, more than half of 2.5, so it goes up to 7.5. An exact half such
    // as 1.5 by 1 moves neither way, and a step of zero or less returns the value as it came.
    const Case cases[] = {{1.4f, 1.0f, 1.0f},   {1.6f, 1.0f, 2.0f},   {1.5f, 1.0f, 1.5f},
                          {-1.5f, 1.0f, -1.5f}, {-1.6f, 1.0f, -2.0f}, {7.0f, 2.5f, 7.5f},
                          {0.3f, 0.0f, 0.3f},   {0.3f, -1.0f, 0.3f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SnapValue(c.value, c.step), c.snapped) << c.value << " by " << c.step;
}

TEST(GizmoManipulate, UniformScaleFollowsHorizontalTravelAndStopsAtAThousandth)
{
    struct Case
    {
        float pixels;
        float factor;
    };
    // The factor is 1 + pixels / 100: 50 gives 1.5 and -30 gives 0.7. -150 and -300 would give
    // -0.5 and -2, so both stop at the floor of 0.001, which keeps the matrix from collapsing or
    // mirroring.
    const Case cases[] = {{-150.0f, 0.001f}, {-300.0f, 0.001f}, {50.0f, 1.5f}, {-30.0f, 0.7f}};
    const glm::vec3 x(1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        GizmoTestRig rig;
        const glm::mat4 start(1.0f);
        const glm::vec3 grab = x * (0.6f * screenFactorFor(rig, SCALE, LOCAL, start));
        // The uniform flag is passed while grabbing as well as while dragging, so all frames of
        // the drag agree on the kind of scale.
        grabHandle(rig, SCALE, LOCAL, start, grab, true);
        ASSERT_TRUE(IsUsing());
        rig.dragTo(rig.screenOf(grab) + glm::vec2(c.pixels, 0.0f));
        glm::mat4 scaled = start;
        EXPECT_TRUE(Manipulate(rig.viewPtr(), rig.projectionPtr(), SCALE, LOCAL,
                               glm::value_ptr(scaled), nullptr, nullptr, nullptr, nullptr, true));
        // All three axes take the factor although the grab was on the X handle.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(glm::length(glm::vec3(scaled[i])), c.factor, 1e-4f) << "axis " << i;
    }
}

TEST(GizmoManipulate, ScaleInWorldModeScalesTheObjectsOwnAxis)
{
    GizmoTestRig rig;
    const glm::mat4 start = turnedAboutY();
    const glm::vec3 ownX(start[0]);
    const float factor = screenFactorFor(rig, SCALE, WORLD, start);
    // WORLD was passed in, but scaling switches the context to LOCAL; the handles therefore follow
    // the object's own axes.
    EXPECT_EQ(Context().Mode, LOCAL);
    const glm::vec3 grab = ownX * (0.6f * factor);
    grabHandle(rig, SCALE, WORLD, start, grab);
    ASSERT_EQ(Context().CurrentPart, HIT_SCALE_X);

    // The scale is the ratio of the distances from the centre: from 0.6 to 1.2 of the factor is
    // 1.2 / 0.6 = 2.
    rig.dragTo(rig.screenOf(ownX * (1.2f * factor)));
    glm::mat4 scaled = start;
    EXPECT_TRUE(
        Manipulate(rig.viewPtr(), rig.projectionPtr(), SCALE, WORLD, glm::value_ptr(scaled)));
    EXPECT_TRUE(nearVec(glm::vec3(scaled[0]), ownX * 2.0f, 2e-3f));
    EXPECT_TRUE(nearVec(glm::vec3(scaled[1]), glm::vec3(start[1]), 1e-6f));
    EXPECT_TRUE(nearVec(glm::vec3(scaled[2]), glm::vec3(start[2]), 1e-6f));
}

TEST(GizmoManipulate, AGizmoBehindThePerspectiveCameraIsNeitherHandledNorDrawn)
{
    const OPERATION operations[] = {TRANSLATE, ROTATE, SCALE, SCALEU};
    for (OPERATION operation : operations) {
        SCOPED_TRACE(operation);
        GizmoTestRig rig;
        // The camera sits at (10, 8, 12) looking at the origin.
        glm::mat4 behind = glm::translate(glm::mat4(1.0f), glm::vec3(20.0f, 16.0f, 24.0f));
        const glm::mat4 start = behind;
        glm::mat4 delta(0.0f);
        // The origin and the object lie on the camera's line of sight, so both project to this
        // pixel. Without the check for objects behind the camera, the press would land on the
        // gizmo.
        rig.press(rig.screenOf(glm::vec3(0.0f)));
        EXPECT_FALSE(Manipulate(rig.viewPtr(), rig.projectionPtr(), operation, WORLD,
                                glm::value_ptr(behind), glm::value_ptr(delta)));
        // Even when nothing is handled, delta is set to the identity, so a caller can apply it
        // without asking first.
        EXPECT_EQ(delta, glm::mat4(1.0f));
        EXPECT_EQ(behind, start);
        EXPECT_TRUE(rig.sink.primitives.empty());
        EXPECT_FALSE(IsUsingAny());
    }
}

TEST(GizmoManipulate, AHandleKeepsItsSideWhileDragged)
{
    GizmoTestRig rig;
    // Seen from the negative X side the X handle turns to -X.
    rig.lookFrom(glm::vec3(-10.0f, 8.0f, 12.0f));
    const glm::mat4 start(1.0f);
    const float factor = screenFactorFor(rig, TRANSLATE, WORLD, start);
    // The camera is at x = -10 and z = 12, so X is turned round and Z is not.
    EXPECT_EQ(Context().AxisFactor[0], -1.0f);
    EXPECT_EQ(Context().AxisFactor[2], 1.0f);

    // Negative, since the arrow now points to -X; the same place on the positive side would miss
    // it.
    const glm::vec3 grab(-0.6f * factor, 0.0f, 0.0f);
    grabHandle(rig, TRANSLATE, WORLD, start, grab);
    ASSERT_EQ(Context().CurrentPart, HIT_MOVE_X);

    // The camera moves round to the positive side during the drag.
    rig.lookFrom(glm::vec3(10.0f, 8.0f, 12.0f));
    // The pixel is worked out again with the new camera, which keeps the mouse on the same world
    // point.
    rig.dragTo(rig.screenOf(grab));
    glm::mat4 m = start;
    Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD, glm::value_ptr(m));
    // Turning the handle in the middle of a drag would take it away from the mouse, so the stored
    // side holds until the release.
    EXPECT_EQ(Context().AxisFactor[0], -1.0f);

    // This frame ends the drag. The hover frame after it is free to choose the side afresh and
    // finds the camera on the positive one.
    rig.release(rig.screenOf(grab));
    Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD, glm::value_ptr(m));
    rig.hover({0.0f, 0.0f});
    Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD, glm::value_ptr(m));
    EXPECT_EQ(Context().AxisFactor[0], 1.0f);
}

TEST(GizmoManipulate, ADragBelongsToTheIdItBeganWith)
{
    GizmoTestRig rig;
    const glm::mat4 start(1.0f);
    SetID(1);
    const float factor = screenFactorFor(rig, TRANSLATE, WORLD, start);
    grabHandle(rig, TRANSLATE, WORLD, start, glm::vec3(0.6f * factor, 0.0f, 0.0f));
    ASSERT_TRUE(IsUsing());

    // The mouse is far from any ring of gizmo 2.
    SetID(2);
    // IsUsing asks about the current id, IsUsingAny about a drag under any id.
    EXPECT_FALSE(IsUsing());
    EXPECT_TRUE(IsUsingAny());
    EXPECT_FALSE(IsOver(ROTATE));
    glm::mat4 other = glm::translate(glm::mat4(1.0f), glm::vec3(-3.0f, 0.0f, 0.0f));
    const glm::mat4 otherStart = other;
    // The mouse moves on while gizmo 2 is being handled. That travel belongs to gizmo 1, so the
    // other matrix must not change.
    rig.dragTo(rig.screenOf(glm::vec3(2.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(
        Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD, glm::value_ptr(other)));
    EXPECT_EQ(other, otherStart);

    SetID(1);
    // Back under the dragging id, a running drag counts as over for whichever operation is asked,
    // even ROTATE during a move.
    EXPECT_TRUE(IsOver(ROTATE));
    EXPECT_TRUE(IsOver());
}

TEST(GizmoManipulate, ABoxCornerDragResizesFromTheOppositeCorner)
{
    GizmoTestRig rig;
    // Minimum x, y, z, then maximum x, y, z: a cube with sides of 2.
    const float bounds[6] = {-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    const glm::mat4 start(1.0f);
    glm::mat4 m = start;
    // Seen from (10, 8, 12) the Z face is the most frontal; its corner
    // (1, 1) lies on the face's mid-plane.
    const glm::vec3 corner(1.0f, 1.0f, 0.0f);
    rig.hover(rig.screenOf(corner));
    Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, LOCAL, glm::value_ptr(m), nullptr,
               nullptr, bounds);
    rig.press(rig.screenOf(corner));
    EXPECT_FALSE(Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, LOCAL, glm::value_ptr(m),
                            nullptr, nullptr, bounds));
    ASSERT_TRUE(Context().UsingBounds);
    // Axis 2 is Z, the normal of the face whose corners are offered, so the drag resizes X and Y.
    EXPECT_EQ(Context().BoundsBestAxis, 2);
    EXPECT_TRUE(IsUsing());

    rig.dragTo(rig.screenOf(glm::vec3(2.0f, 2.0f, 0.0f)));
    m = start;
    // False although m is resized: the result reports the move, turn and scale handles, not the
    // box. Callers using bounds have to look at the matrix.
    EXPECT_FALSE(Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, LOCAL, glm::value_ptr(m),
                            nullptr, nullptr, bounds));
    // The distance from the fixed corner at -1 grows from 2 to 3 on X and Y, so both scale by 3 /
    // 2 = 1.5. Z is not part of the face and keeps its length.
    EXPECT_NEAR(glm::length(glm::vec3(m[0])), 1.5f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec3(m[1])), 1.5f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec3(m[2])), 1.0f, 1e-6f);
    // The opposite corner (-1, -1) stays where it was.
    EXPECT_TRUE(nearVec(glm::vec3(m * glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f)),
                        glm::vec3(-1.0f, -1.0f, 0.0f), 1e-3f));
    const auto texts = rig.sink.ofKind(RecordedPrimitive::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The label shows sizes, not factors: 2 * 1.5 = 3.00 for X and Y, and 2 * 1 = 2.00 for Z.
    EXPECT_EQ(texts[1].text, "X: 3.00 Y: 3.00 Z: 2.00");

    rig.release(rig.screenOf(glm::vec3(2.0f, 2.0f, 0.0f)));
    m = start;
    Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, LOCAL, glm::value_ptr(m), nullptr,
               nullptr, bounds);
    EXPECT_FALSE(Context().UsingBounds);
    // -1 means that no gizmo is being edited; the call after the release has to restore it, or the
    // drag would still have an owner.
    EXPECT_EQ(Context().EditingID, -1);
}

TEST(GizmoManipulate, IsOverAnswersOnlyForThisFramesGizmoOrARunningDrag)
{
    GizmoTestRig rig;
    const glm::mat4 start(1.0f);
    const float factor = screenFactorFor(rig, TRANSLATE, WORLD, start);
    const glm::vec2 onArrow = rig.screenOf(glm::vec3(0.6f * factor, 0.0f, 0.0f));
    glm::mat4 m = start;

    rig.hover(onArrow);
    // The mouse is already on the arrow, but the fields from the earlier frame must not answer for
    // this one.
    EXPECT_FALSE(IsOver()) << "no gizmo handled in this frame yet";
    Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD, glm::value_ptr(m));
    EXPECT_TRUE(IsOver());
    EXPECT_TRUE(IsOver(TRANSLATE));

    // A typed move of an object at the same place replaces the frame's
    // fields: they no longer describe a gizmo on screen.
    glm::mat4 typed = start;
    ManualMove(0.0f, 0.0f, 0.0f, rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD,
               glm::value_ptr(typed), nullptr);
    EXPECT_FALSE(IsOver());
    EXPECT_FALSE(IsOver(TRANSLATE));

    // The next frame without a Manipulate call: nothing is over a gizmo.
    rig.hover(onArrow);
    EXPECT_FALSE(IsOver());
    EXPECT_FALSE(IsOver(TRANSLATE));

    // A running drag counts in every frame.
    Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD, glm::value_ptr(m));
    rig.press(onArrow);
    Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE, WORLD, glm::value_ptr(m));
    // No Manipulate call follows in this frame, so the answers below rest on the running drag
    // alone.
    rig.dragTo(onArrow + glm::vec2(30.0f, 0.0f));
    EXPECT_TRUE(IsOver());
    EXPECT_TRUE(IsOver(TRANSLATE));
}

TEST(GizmoManipulate, WithoutInputNothingHoversOrStarts)
{
    GizmoTestRig rig;
    // Has to come after the rig is built, so that the empty input is the one in force when
    // Manipulate runs.
    SetInput(GizmoInput());
    glm::mat4 m(1.0f);
    // All three groups are on, which offers the most handles to hit, and still none may react.
    EXPECT_FALSE(Manipulate(rig.viewPtr(), rig.projectionPtr(), TRANSLATE | ROTATE | SCALE, LOCAL,
                            glm::value_ptr(m)));
    EXPECT_EQ(m, glm::mat4(1.0f));
    EXPECT_FALSE(IsOver());
    EXPECT_FALSE(IsUsingAny());
    EXPECT_FALSE(rig.sink.primitives.empty()) << "the handles are still drawn";
}
