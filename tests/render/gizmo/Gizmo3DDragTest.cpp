// Drawing and dragging the 3D transform gizmo through its per-frame entry
// point, in a top view where one world unit is one pixel: starting a drag,
// moving, scaling and turning the transform, the readout's text and the
// lines a frame leaves in the batches.
#include "render/gizmo/Gizmo3DDrawing.h"
#include "tests/render/gizmo/Gizmo3DTestView.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <locale>
#include <string>
#include <utility>
#include <vector>

namespace {

using ImRender::RenderCommand;

class Gizmo3DDrag : public Gizmo3DTest
{
protected:
    // A press at `from`, held frames along the way to `to`, then the release.
    bool dragFrames(int mode, glm::vec2 from, glm::vec2 to, int steps = 4, int lock = 0)
    {
        bool held = view.draw(mode, t, true, from, lock);
        for (int i = 1; i <= steps; ++i)
            held = view.draw(mode, t, true, from + (to - from) * (float(i) / steps), lock) && held;
        return held;
    }
    bool release(int mode, glm::vec2 at) { return view.draw(mode, t, false, at); }

    Gizmo3DTestView view = Gizmo3DTestView::top();
    Object::Transform t;
};

TEST_F(Gizmo3DDrag, ModeZeroDrawsNothingAndSaysNothingEvenWithoutAViewport)
{
    SetGizmoViewportSize(0, 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(view.draw(0, t, true, {100, 100}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(RenderCommand::s_LineVertexBuffer->count, 0u);
    EXPECT_EQ(RenderCommand::s_TriangleVertexBuffer->count, 0u);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(view.draw(Gizmo3DTranslate, t, true, {100, 100}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "set viewport size first: SetViewportSize");
}

TEST_F(Gizmo3DDrag, APressBesideThenSlidingOntoTheXArrowStartsThere)
{
    const glm::vec2 beside = view.pixelOf({-30, -30, 0});
    EXPECT_FALSE(view.draw(Gizmo3DTranslate, t, true, beside));
    EXPECT_FALSE(IsGizmoActivate());
    EXPECT_TRUE(view.draw(Gizmo3DTranslate, t, true, view.pixelOf({0.7f * kScale, 0, 0})));
    EXPECT_TRUE(IsGizmoActivate());
    EXPECT_EQ(gizmo3DState().dragKind, Gizmo3DDragTranslate);
    EXPECT_EQ(gizmo3DState().dragAxes, 1u);
}

TEST_F(Gizmo3DDrag, ATopViewDragOnTheXArrowFollowsXOnly)
{
    const glm::vec2 onArrow = view.pixelOf({0.7f * kScale, 0, 0});
    EXPECT_TRUE(dragFrames(Gizmo3DTranslate, onArrow, onArrow + glm::vec2(50, 0)));
    EXPECT_EQ(t.position, glm::vec3(50, 0, 0));
    // Releasing answers false in that call and keeps the value.
    EXPECT_FALSE(release(Gizmo3DTranslate, onArrow + glm::vec2(50, 0)));
    EXPECT_FALSE(IsGizmoActivate());
    EXPECT_EQ(t.position, glm::vec3(50, 0, 0));

    const glm::vec2 again = view.pixelOf({50 + 0.7f * kScale, 0, 0});
    EXPECT_TRUE(dragFrames(Gizmo3DTranslate, again, again + glm::vec2(0, -50)));
    EXPECT_EQ(t.position, glm::vec3(50, 0, 0));
    release(Gizmo3DTranslate, again);
}

TEST_F(Gizmo3DDrag, ScaleBoxesAndTheCentreHandle)
{
    struct Case
    {
        const char* what;
        bool uniform;
        glm::vec3 grab;
        glm::vec2 move;
        glm::vec3 scale;
    };
    const float s = kScale;
    const Case cases[] = {
        {"Y box by 50 along Y", false, {0, 0.95f * s, 0}, {0, -50}, {1, 2, 1}},
        {"Y box, uniform", true, {0, 0.95f * s, 0}, {0, -50}, {2, 2, 2}},
        {"centre reads X only", false, {0, 0, 0}, {25, -50}, {1.5f, 1.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        t = Object::Transform();
        ScaleXYZSame(c.uniform);
        const glm::vec2 at = view.pixelOf(c.grab);
        EXPECT_TRUE(dragFrames(Gizmo3DScale, at, at + c.move)) << c.what;
        EXPECT_FLOAT_EQ(t.scale.x, c.scale.x) << c.what;
        EXPECT_FLOAT_EQ(t.scale.y, c.scale.y) << c.what;
        EXPECT_FLOAT_EQ(t.scale.z, c.scale.z) << c.what;
        EXPECT_EQ(t.position, glm::vec3(0)) << c.what;
        release(Gizmo3DScale, at);
    }
}

TEST_F(Gizmo3DDrag, AScaleDragBackwardsStopsAtTheFloor)
{
    const glm::vec2 at = view.pixelOf({0.95f * kScale, 0, 0});
    EXPECT_TRUE(dragFrames(Gizmo3DScale, at, at + glm::vec2(-100, 0)));
    EXPECT_FLOAT_EQ(t.scale.x, 0.001f);
    EXPECT_EQ(t.scale.y, 1.0f);
    release(Gizmo3DScale, at);
    // The next drag starts from a usable factor.
    const glm::vec2 again = view.pixelOf({0.95f * kScale, 0, 0});
    EXPECT_TRUE(dragFrames(Gizmo3DScale, again, again + glm::vec2(50, 0)));
    EXPECT_FLOAT_EQ(t.scale.x, 1.001f);
    EXPECT_TRUE(std::isfinite(t.rotation.w));
}

TEST_F(Gizmo3DDrag, WorldAlignedScalingKeepsTheRotation)
{
    t.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    const glm::quat turned = t.rotation;
    const int mode = Gizmo3DScale | Gizmo3DScaleWorld;
    // The handle lies along world X although the transform is turned.
    const glm::vec2 at = view.pixelOf({0.95f * kScale, 0, 0});
    EXPECT_TRUE(dragFrames(mode, at, at + glm::vec2(50, 0)));
    EXPECT_FLOAT_EQ(t.scale.x, 2.0f);
    EXPECT_EQ(t.rotation, turned);
    EXPECT_EQ(t.position, glm::vec3(0));
    release(mode, at);
}

TEST_F(Gizmo3DDrag, TurningTheZRingAccumulatesPastFullTurns)
{
    const glm::vec2 centre = view.pixelOf({0, 0, 0});
    const auto around = [&](float turns) {
        const float a = turns * glm::two_pi<float>();
        return centre + kScale * glm::vec2(std::cos(a), -std::sin(a));
    };
    EXPECT_TRUE(view.draw(Gizmo3DRotate, t, true, around(0.0f)));
    ASSERT_EQ(gizmo3DState().dragKind, Gizmo3DDragRotate);
    // Inside the 4-pixel dead zone nothing turns.
    view.draw(Gizmo3DRotate, t, true, centre + glm::vec2(2, 2));
    EXPECT_EQ(t.rotation, glm::quat(1, 0, 0, 0));
    for (int step = 1; step <= 36; ++step)
        view.draw(Gizmo3DRotate, t, true, around(step / 12.0f));
    EXPECT_NEAR(gizmo3DState().rotate.angle, 6.0f * glm::pi<float>(), 1e-4f);
    EXPECT_EQ(rotationReadoutText(gizmo3DState().rotate.angle), "1080.0");
    // Three whole turns bring the transform back.
    EXPECT_NEAR(std::fabs(t.rotation.w), 1.0f, 1e-5f);
    EXPECT_FALSE(release(Gizmo3DRotate, around(3.0f)));
}

TEST_F(Gizmo3DDrag, ReadoutTextIsLocaleFreeWithoutMinusZero)
{
    EXPECT_EQ(rotationReadoutText(glm::radians(-0.04f)), "0.0");
    EXPECT_EQ(rotationReadoutText(glm::radians(-12.5f)), "-12.5");
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    const std::locale before = std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string text = rotationReadoutText(glm::radians(12.5f));
    std::locale::global(before);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, "12.5");
}

TEST_F(Gizmo3DDrag, LineWidthOneDrawsBatchLinesAndThreeDrawsRibbons)
{
    // Seen at a slant, so no line of the gizmo points at the eye.
    view.view = glm::lookAt(glm::vec3(60, -80, 100), glm::vec3(0), glm::vec3(0, 0, 1));
    SetGizmoLineWidth(1.0f);
    view.draw(Gizmo3DTranslate, t, false, {0, 0});
    const uint32_t lines = RenderCommand::s_LineVertexBuffer->count;
    const uint32_t triangles = RenderCommand::s_TriangleVertexBuffer->count;
    EXPECT_GT(lines, 0u);
    RenderCommand::Flush(nullptr);

    SetGizmoLineWidth(3.0f);
    view.draw(Gizmo3DTranslate, t, false, {0, 0});
    EXPECT_EQ(RenderCommand::s_LineVertexBuffer->count, 0u);
    // Every line became two quads: twelve vertices.
    EXPECT_EQ(RenderCommand::s_TriangleVertexBuffer->count, triangles + lines / 2 * 12);
    RenderCommand::Flush(nullptr);
}

// What a frame stages, read back vertex by vertex.
struct StagedVertex
{
    glm::vec3 position;
    glm::vec4 colour;
};
std::vector<StagedVertex> staged()
{
    std::vector<StagedVertex> all;
    for (const ImRender::VertexBuffer* batch :
         {RenderCommand::s_LineVertexBuffer, RenderCommand::s_TriangleVertexBuffer})
        for (uint32_t i = 0; i < batch->count; ++i)
            all.push_back({batch->positionAt(i), batch->colorAt(i)});
    return all;
}

// With lock 3 (a drawing) only the handles in the XY plane are drawn: the X
// and Y arrows and scale boxes, the XY square and the ring about Z; no
// part reaches up along Z, and neither the centre nor the letters show.
TEST_F(Gizmo3DDrag, LockThreeDrawsOnlyTheXYPlaneHandles)
{
    SetGizmoLineWidth(1.0f);
    const int all = Gizmo3DTranslate | Gizmo3DRotate | Gizmo3DScale;
    const glm::vec4 centre = gizmo3DState().centreColour;
    const glm::vec4 z = gizmo3DState().axis[2].colour;
    struct Drawn
    {
        float highest = 0.0f;
        int centreVertices = 0;
        int zRingVertices = 0;
    };
    const auto drawWithLock = [&](int lock) {
        view.draw(all, t, false, {0, 0}, lock);
        Drawn drawn;
        for (const StagedVertex& v : staged()) {
            drawn.highest = std::max(drawn.highest, std::abs(v.position.z));
            drawn.centreVertices += v.colour == centre;
            const float radius = glm::length(glm::vec2(v.position));
            drawn.zRingVertices += v.colour == z && std::abs(v.position.z) < 1e-4f &&
                                   std::abs(radius - kScale) < 1e-2f * kScale;
        }
        RenderCommand::Flush(nullptr);
        return drawn;
    };
    const Drawn free = drawWithLock(0);
    EXPECT_GT(free.highest, 0.9f * kScale);
    EXPECT_GT(free.centreVertices, 0);
    const Drawn locked = drawWithLock(3);
    // Arrow heads and boxes stand only a little off the plane.
    EXPECT_LT(locked.highest, 0.2f * kScale);
    EXPECT_EQ(locked.centreVertices, 0);
    // The 36 chords of the ring about Z, each with both ends on it.
    EXPECT_GE(locked.zRingVertices, 72);
    EXPECT_EQ(locked.zRingVertices, free.zRingVertices);
}

// The perspective scale: the gizmo's size follows its distance from the
// eye (a tenth of it at size 1); the program's own call keeps a fixed
// world size under a perspective projection instead.
TEST_F(Gizmo3DDrag, ThePerspectiveScaleGrowsWithTheDistance)
{
    SetGizmoLineWidth(1.0f);
    view.projection = glm::perspective(glm::radians(45.0f), 1.0f, 0.1f, 5000.0f);
    const auto reach = [&](float distance, bool perspectiveScale) {
        view.view = glm::lookAt(glm::vec3(0, -distance, distance), glm::vec3(0), {0, 0, 1});
        const Gizmo3DFrame frame =
            buildGizmoFrame(view.view, view.projection, &t, Gizmo3DTranslate, 0, perspectiveScale);
        DrawGizmo3D(view.v(), view.p(), false, Gizmo3DTranslate, &t, 0, {0, 0}, perspectiveScale);
        float farthest = 0.0f;
        for (const StagedVertex& v : staged())
            if (v.colour == gizmo3DState().axis[0].colour)
                farthest = std::max(farthest, v.position.x);
        RenderCommand::Flush(nullptr);
        return std::make_pair(frame.scale, farthest);
    };
    const float d = std::sqrt(2.0f) * 100.0f;
    const auto nearBy = reach(100.0f, true);
    const auto farAway = reach(200.0f, true);
    EXPECT_NEAR(nearBy.first, d * 0.1f, 1e-3f);
    EXPECT_NEAR(farAway.first, 2.0f * d * 0.1f, 1e-3f);
    EXPECT_GT(nearBy.second, 0.0f);
    EXPECT_NEAR(farAway.second, 2.0f * nearBy.second, 1e-3f * farAway.second);

    const auto fixedNear = reach(100.0f, false);
    const auto fixedFar = reach(200.0f, false);
    EXPECT_NEAR(fixedNear.first, 0.4f / view.projection[1][1], 1e-6f);
    EXPECT_EQ(fixedNear.first, fixedFar.first);
    EXPECT_NEAR(fixedNear.second, fixedFar.second, 1e-4f);
}

} // namespace
