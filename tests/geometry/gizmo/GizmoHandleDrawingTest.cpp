// What Manipulate draws: colours, rings and their segments, the hatch of a
// handle on its negative side, the parts shown during a drag, scale handle
// markers.
#include "tests/geometry/gizmo/GizmoTestRig.h"

#include "geometry/gizmo/GizmoColors.h"
#include "geometry/gizmo/GizmoHandleDrawing.h"
#include "geometry/gizmo/GizmoManipulate.h"
#include "geometry/gizmo/GizmoText.h"

#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace ImGuizmo;

namespace {

// Draws gizmos through Manipulate into the rig's recording sink and checks the primitives by kind,
// colour, width and place. A test builds a GizmoTestRig, changes the style, camera or enabled
// state after that, feeds the mouse, and then draws a frame; a drag needs several such rounds.
// Expected colours and sizes are read from GetStyle(), and the handle size and flipped axes from
// Context(), which Manipulate fills in while it runs. Positions are compared in pixels through the
// rig's own projection. The colour table and the text formatter are also called directly, without
// drawing.
void drawFrame(GizmoTestRig& rig, OPERATION operation, glm::mat4& m, MODE mode = LOCAL)
{
    Manipulate(rig.viewPtr(), rig.projectionPtr(), operation, mode, glm::value_ptr(m));
}

float pixelDistance(ScreenPoint a, glm::vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Widths are compared exactly, which works because the tests pass the same float that the drawing
// code is expected to hand to the sink.
int countLines(const RecordingDrawSink& sink, PackedColor color, float thickness)
{
    const auto lines = sink.ofKind(RecordedPrimitive::Line);
    return int(std::count_if(lines.begin(), lines.end(), [&](const RecordedPrimitive& p) {
        return p.color == color && p.thickness == thickness;
    }));
}

} // namespace

TEST(GizmoHandleDrawing, ADisabledGizmoUsesTheInactiveColourEverywhere)
{
    GizmoTestRig rig;
    Enable(false);
    const PackedColor inactive = PackColor(GetStyle().Colors[COLOR_INACTIVE]);
    const OPERATION groups[] = {TRANSLATE, ROTATE, SCALE, SCALEU};
    for (OPERATION group : groups) {
        PackedColor colors[7];
        // Some parts do not belong to the group they are paired with, and three of them would
        // normally be highlighted. Being disabled must win over both.
        const HitPart parts[] = {HIT_NONE, HIT_MOVE_X, HIT_ROTATE_Y, HIT_SCALE_XYZ};
        for (HitPart part : parts) {
            ComputePartColors(colors, part, group);
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(colors[i], inactive) << "group " << group << " slot " << i;
        }
    }
    glm::mat4 m(1.0f);
    rig.hover({0.0f, 0.0f});
    drawFrame(rig, TRANSLATE, m);
    // One arrowhead for each of the three move axes.
    const auto arrows = rig.sink.ofKind(RecordedPrimitive::Triangle);
    ASSERT_EQ(arrows.size(), 3u);
    for (const RecordedPrimitive& arrow : arrows)
        EXPECT_EQ(arrow.color, inactive);
}

TEST(GizmoHandleDrawing, HoveredAndDraggedPartsTakeTheSelectionColour)
{
    GizmoTestRig rig;
    const PackedColor selection = PackColor(GetStyle().Colors[COLOR_SELECTION]);
    // Slot 0 is the centre or screen part, slots 1 to 3 are the X, Y and Z axes, and the planes
    // begin at slot 4.
    PackedColor colors[7];
    ComputePartColors(colors, HIT_MOVE_Y, TRANSLATE);
    // With an axis selected, the centre keeps its plain opaque white.
    EXPECT_EQ(colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(colors[2], selection);
    EXPECT_EQ(colors[1], PackColor(GetStyle().Colors[COLOR_AXIS_X]));
    EXPECT_EQ(colors[4], PackColor(GetStyle().Colors[COLOR_PLANE_X]));
    ComputePartColors(colors, HIT_ROTATE_SCREEN, ROTATE);
    EXPECT_EQ(colors[0], selection);
    // The uniform scale part marks slot 0 alone; the axis slots keep their own colours.
    ComputePartColors(colors, HIT_SCALE_XYZ, SCALEU);
    EXPECT_EQ(colors[0], selection);
    EXPECT_EQ(colors[3], PackColor(GetStyle().Colors[COLOR_AXIS_Z]));
    // Packing rounds each channel: 0.666 of 255 is 170.
    EXPECT_EQ(PackColor(GetStyle().Colors[COLOR_AXIS_X]), 0xFF0000AAu);
}

TEST(GizmoHandleDrawing, RingsAreFullWithoutTheViewRingAndHalvesWithIt)
{
    struct Case
    {
        OPERATION operation;
        std::size_t ringPoints;
        bool outerRing;
    };
    // The polylines are open, so they need one point more than segments. A full ring has 128
    // segments and 129 points, a half ring 64 and 65; both step by 360 / 128 = 180 / 64 = 2.8
    // degrees.
    const Case cases[] = {{ROTATE, 129, false}, {ROTATE | ROTATE_SCREEN, 65, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        GizmoTestRig rig;
        glm::mat4 m(1.0f);
        rig.hover({0.0f, 0.0f});
        drawFrame(rig, c.operation, m);
        // Just the axis rings are polylines. The outer view ring is recorded as a circle and
        // checked separately below.
        const auto rings = rig.sink.ofKind(RecordedPrimitive::Polyline);
        ASSERT_EQ(rings.size(), 3u);
        const PackedColor axisColors[3] = {PackColor(GetStyle().Colors[COLOR_AXIS_Z]),
                                           PackColor(GetStyle().Colors[COLOR_AXIS_Y]),
                                           PackColor(GetStyle().Colors[COLOR_AXIS_X])};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rings[i].points.size(), c.ringPoints);
            EXPECT_FALSE(rings[i].closed);
            EXPECT_EQ(rings[i].color, axisColors[i]) << "Z first, then Y, then X";
            EXPECT_EQ(rings[i].thickness, GetStyle().RotationLineThickness);
        }
        const auto circles = rig.sink.ofKind(RecordedPrimitive::Circle);
        ASSERT_EQ(circles.size(), c.outerRing ? 1u : 0u);
        if (c.outerRing) {
            EXPECT_EQ(circles[0].segments, 64);
            // The radius has a lower bound of 6 percent of the screen height, and the value drawn
            // must equal the one kept in the context.
            EXPECT_GE(circles[0].radius, 0.06f * GizmoTestRig::kHeight);
            EXPECT_EQ(circles[0].thickness, GetStyle().RotationOuterLineThickness);
            EXPECT_EQ(Context().ScreenCircleRadius, circles[0].radius);
        }
    }
}

TEST(GizmoHandleDrawing, AnArrowOnItsNegativeSideCarriesNineHatchDashes)
{
    struct Case
    {
        float thickness;
        int dashes;
    };
    // The number of dashes does not depend on the width, but a width of zero or less turns the
    // hatch off.
    const Case cases[] = {{6.0f, 9}, {2.5f, 9}, {0.0f, 0}, {-1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thickness);
        GizmoTestRig rig;
        GetStyle().HatchLineThickness = c.thickness;
        // Seen from the negative X side only X flips.
        rig.lookFrom(glm::vec3(-10.0f, 8.0f, 12.0f));
        glm::mat4 m(1.0f);
        rig.hover({0.0f, 0.0f});
        drawFrame(rig, TRANSLATE, m, WORLD);
        // The dash count holds for exactly one flipped axis, so the flip is asserted first; a
        // second one would add dashes of its own.
        ASSERT_EQ(Context().AxisFactor[0], -1.0f);
        ASSERT_EQ(Context().AxisFactor[1], 1.0f);
        const PackedColor hatch = PackColor(GetStyle().Colors[COLOR_HATCH]);
        EXPECT_EQ(countLines(rig.sink, hatch, c.thickness), c.dashes);
        // Three arrow shafts plus the dashes. A dash in a wrong colour or width escapes the count
        // above but still shows up in this total.
        EXPECT_EQ(int(rig.sink.ofKind(RecordedPrimitive::Line).size()), 3 + c.dashes);
    }
}

TEST(GizmoHandleDrawing, AnXDragDrawsOnlyItsArrowTheCentreAndTheMoveMarkers)
{
    GizmoTestRig rig;
    glm::mat4 m(1.0f);
    rig.hover({0.0f, 0.0f});
    // A first frame with the mouse away from the handles sets ScreenFactor, without which the grab
    // point cannot be placed on the arrow.
    drawFrame(rig, TRANSLATE, m, WORLD);
    const float factor = Context().ScreenFactor;
    const glm::vec3 grab(0.6f * factor, 0.0f, 0.0f);
    // Hover, press and drag each get a frame of their own. The checks at the end see the
    // primitives of the last frame alone.
    rig.hover(rig.screenOf(grab));
    drawFrame(rig, TRANSLATE, m, WORLD);
    rig.press(rig.screenOf(grab));
    drawFrame(rig, TRANSLATE, m, WORLD);
    rig.dragTo(rig.screenOf(grab + glm::vec3(1.5f, 0.0f, 0.0f)));
    drawFrame(rig, TRANSLATE, m, WORLD);
    // The caller draws the moved matrix in the next frame.
    rig.dragTo(rig.screenOf(grab + glm::vec3(1.5f, 0.0f, 0.0f)));
    // Manipulate may write to m while drawing, so the matrix that goes in is copied to compare the
    // markers with.
    const glm::mat4 drawn = m;
    drawFrame(rig, TRANSLATE, m, WORLD);

    const RecordingDrawSink& s = rig.sink;
    const PackedColor selection = PackColor(GetStyle().Colors[COLOR_SELECTION]);
    const PackedColor markers = PackColor(GetStyle().Colors[COLOR_TRANSLATION_LINE]);
    const auto triangles = s.ofKind(RecordedPrimitive::Triangle);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_EQ(triangles[0].color, selection);
    EXPECT_EQ(countLines(s, selection, GetStyle().MoveLineThickness), 1);
    EXPECT_EQ(countLines(s, markers, 2.0f), 1);
    // The shaft of the dragged arrow and the line between the two move markers; the Y and Z shafts
    // are gone.
    EXPECT_EQ(s.ofKind(RecordedPrimitive::Line).size(), 2u);
    EXPECT_TRUE(s.ofKind(RecordedPrimitive::ConvexFill).empty()) << "no plane squares";

    const auto discs = s.ofKind(RecordedPrimitive::Disc);
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs[0].radius, GetStyle().CenterCircleSize);
    EXPECT_EQ(discs[0].segments, 32);

    const auto circles = s.ofKind(RecordedPrimitive::Circle);
    ASSERT_EQ(circles.size(), 2u);
    // The first circle marks where the object was when the drag began, the second where it is now.
    EXPECT_LT(pixelDistance(circles[0].points[0], rig.screenOf(glm::vec3(0.0f))), 0.5f);
    const glm::vec2 current = rig.screenOf(glm::vec3(drawn[3]));
    EXPECT_LT(pixelDistance(circles[1].points[0], current), 0.5f);
    for (const RecordedPrimitive& circle : circles) {
        EXPECT_EQ(circle.radius, 6.0f);
        EXPECT_EQ(circle.color, markers);
    }

    const auto texts = s.ofKind(RecordedPrimitive::Text);
    // The same string is recorded twice, the shadow first so that the readable colour lies on top
    // of it.
    ASSERT_EQ(texts.size(), 2u);
    for (const RecordedPrimitive& t : texts) {
        ASSERT_EQ(t.text.substr(0, 4), "X : ");
        const std::string number = t.text.substr(4);
        // A move of about 1.5 printed with three decimals fills five characters, as in 1.500.
        EXPECT_EQ(number.size(), 5u) << t.text;
        double value = 0.0;
        // from_chars expects a point in any locale. If it fails, value stays 0 and the next check
        // fails too, since the object has moved about 1.5.
        std::from_chars(number.data(), number.data() + number.size(), value);
        EXPECT_NEAR(value, drawn[3].x, 1e-3);
    }
    EXPECT_EQ(texts[0].text, texts[1].text);
    EXPECT_EQ(texts[0].color, PackColor(GetStyle().Colors[COLOR_TEXT_SHADOW]));
    EXPECT_EQ(texts[1].color, PackColor(GetStyle().Colors[COLOR_TEXT]));
    EXPECT_NEAR(texts[0].points[0].x, current.x + 15.0f, 0.5f);
    EXPECT_NEAR(texts[1].points[0].y, current.y + 14.0f, 0.5f);
}

TEST(GizmoHandleDrawing, AScaleHandleBesideAnArrowShowsOnlyItsDiscFurtherOut)
{
    GizmoTestRig rig;
    glm::mat4 m(1.0f);
    rig.hover({0.0f, 0.0f});
    drawFrame(rig, TRANSLATE | SCALE, m);
    const float factor = Context().ScreenFactor;
    const RecordingDrawSink& s = rig.sink;
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        glm::vec3 direction(0.0f);
        direction[axis] = 1.0f;
        // With a move arrow on the same axis, the scale disc sits at 1.4 times the screen factor.
        const glm::vec2 marker = rig.screenOf(direction * (1.4f * factor));
        const auto discs = s.ofKind(RecordedPrimitive::Disc);
        const bool discThere =
            std::any_of(discs.begin(), discs.end(), [&](const RecordedPrimitive& d) {
                // Matched by size and place together, because other discs may be in the sink.
                return d.radius == GetStyle().ScaleCircleSize &&
                       pixelDistance(d.points[0], marker) < 0.5f;
            });
        EXPECT_TRUE(discThere);
        // points[1] is the end of the line. None may come within two pixels of the disc, so the
        // handle has no shaft.
        for (const RecordedPrimitive& line : s.ofKind(RecordedPrimitive::Line))
            EXPECT_GT(pixelDistance(line.points[1], marker), 2.0f) << "no line to the disc";
    }
    // Only the move arrows are lines.
    EXPECT_EQ(
        countLines(s, PackColor(GetStyle().Colors[COLOR_AXIS_X]), GetStyle().MoveLineThickness), 1);
    EXPECT_EQ(s.ofKind(RecordedPrimitive::Line).size(), 3u);
}

TEST(GizmoHandleDrawing, InfoTextsReadTheSameInEveryLocale)
{
    char text[kInfoTextSize];
    const double values[3] = {2.5, -0.126, 1234.5678};
    struct Case
    {
        const char* format;
        const char* expected;
    };
    // The width is a minimum: 2.5 under %5.2f is padded to " 2.50", while -0.126 under %5.3f takes
    // six characters. Values are used in order and spare ones ignored. A percent sign that starts
    // no number is copied as it is.
    const Case cases[] = {{"X : %5.3f", "X : 2.500"},
                          {"Y : %5.3f Z : %5.3f", "Y : 2.500 Z : -0.126"},
                          {"XYZ : %5.2f", "XYZ :  2.50"},
                          {"X: %.2f Y: %.2f Z: %.2f", "X: 2.50 Y: -0.13 Z: 1234.57"},
                          {"100%", "100%"}};
    for (const Case& c : cases) {
        FormatInfoText(text, c.format, values, 3);
        EXPECT_STREQ(text, c.expected) << c.format;
    }
}
