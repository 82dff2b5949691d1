// Rectangles, tab markers, circles, ellipses, arcs, the drill marker, the
// dynamic geometry and the ruler: vertex lists, chord counts and their caps,
// and the rejection of values that are not finite.
#include "geometry/MathConstants.h"
#include "scene/ArcGeometry.h"
#include "scene/CircleGeometry.h"
#include "scene/DrillGeometry.h"
#include "scene/DynamicGeometry.h"
#include "scene/EllipseGeometry.h"
#include "scene/RectGeometry.h"
#include "scene/RulerGeomertry.h"
#include "scene/TriangleGeometry.h"

#include "render/core/FontUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Points = std::vector<glm::vec3>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

Points xy(std::initializer_list<glm::vec2> points)
{
    Points out;
    for (const glm::vec2& p : points)
        out.emplace_back(p, 0.0f);
    return out;
}

// For points that come out of trigonometry or subtraction; plain corners are compared exactly
// instead.
void expectPointNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(OutlineRect, PlainRectangles)
{
    // This form takes centre, width and height and runs counter-clockwise. A line list needs both
    // ends of every side, so 4 sides give 8 vertices and each corner appears twice.
    RectGeometry ccw(0, 0, 10, 4);
    EXPECT_EQ(ccw.position.data,
              xy({{-5, -2}, {5, -2}, {5, -2}, {5, 2}, {5, 2}, {-5, 2}, {-5, 2}, {-5, -2}}));
    EXPECT_EQ(ccw.drawMode, Geometry::kLines);
    EXPECT_EQ(ccw.normal.data.front(), glm::vec3(1, 0, 0));
    EXPECT_EQ(ccw.uv.data.front(), glm::vec2(1, 0));

    // The form with the flag runs clockwise, so its list differs from the one above although the
    // outline is the same.
    const Points centred =
        xy({{-5, -2}, {-5, 2}, {-5, 2}, {5, 2}, {5, 2}, {5, -2}, {5, -2}, {-5, -2}});
    EXPECT_EQ(RectGeometry(10, 4, true).position.data, centred);
    // Without centring, the lower left corner lands on the origin: (-5, -2) + (5, 2) = (0, 0).
    Points corner = centred;
    for (glm::vec3& p : corner)
        p += glm::vec3(5, 2, 0);
    EXPECT_EQ(RectGeometry(10, 4, false).position.data, corner);

    RectGeometry moved(3, -1, 10, 4);
    EXPECT_EQ(moved.position.data.front(), glm::vec3(-2, -3, 0));
}

TEST(OutlineRect, OneRadiusCorners)
{
    struct Case
    {
        float radius;
        int segments;
        std::size_t vertices; // before a closing segment
    };
    // Chords per corner are the quarter circle over 0.005, cut to a whole number: radius 1 gives
    // 314.16, so 314, and 0.002 gives 0.63, so 0. Vertices are 8 for the sides plus 2 per chord at
    // four corners: 8 + 4 * 2 * 314 = 2520.
    const Case cases[] = {{1.0f, 314, 2520}, {0.5f, 157, 1264}, {0.002f, 0, 8}, {0.0f, 0, 8}};
    for (const Case& c : cases) {
        RectGeometry r(0, 0, 10, 4, c.radius);
        EXPECT_EQ(r.segments, c.segments) << c.radius;
        const std::size_t n = r.position.data.size();
        EXPECT_TRUE(n == c.vertices || n == c.vertices + 2) << c.radius << ": " << n;
        // Closed either way: the last vertex is the first.
        EXPECT_EQ(r.position.data.back(), r.position.data.front()) << c.radius;
    }
    // Radius 0: the plain corners, clockwise from the left side, no closing.
    EXPECT_EQ(RectGeometry(0, 0, 10, 4, 0.0f).position.data,
              xy({{-5, -2}, {-5, 2}, {-5, 2}, {5, 2}, {5, 2}, {5, -2}, {5, -2}, {-5, -2}}));
    // A corner too small for a chord leaves the outline cut at the corner,
    // closed by one extra segment.
    EXPECT_EQ(RectGeometry(0, 0, 10, 4, 0.002f).position.data.size(), 10u);

    // -0.01 * 1.5708 / 0.005 = -3.14, so the negative count -3 stays readable in segments. The
    // result is an empty outline, not an exception.
    RectGeometry negative(0, 0, 10, 4, -0.01f);
    EXPECT_EQ(negative.segments, -3);
    EXPECT_TRUE(negative.position.data.empty());
}

TEST(OutlineRect, CornerChordsAreCappedAndValuesChecked)
{
    // An imported radius of 1e7 would ask for billions of chords.
    RectGeometry huge(0, 0, 4e7f, 4e7f, 1e7f);
    // The uncapped count, about 3.1e9, does not fit a 32-bit int, so the cap has to act before the
    // conversion.
    EXPECT_EQ(huge.segments, 65536);
    EXPECT_LE(huge.position.data.size(), 8u + 4u * 2u * 65536u + 2u);
    RectGeometry perCorner(0, 0, 4e7f, 4e7f, 1e7f, 0, 0, 0);
    // Only one corner is rounded here, so the bound allows for one capped arc instead of four.
    EXPECT_LE(perCorner.position.data.size(), 8u + 2u * 65536u);

    for (float bad : {kNaN, kInf, -kInf}) {
        EXPECT_THROW(RectGeometry(bad, 0, 1, 1), std::out_of_range);
        EXPECT_THROW(RectGeometry(0, 0, 10, 4, bad), std::out_of_range);
        EXPECT_THROW(RectGeometry(0, 0, 10, 4, 1, bad, 1, 1), std::out_of_range);
        EXPECT_THROW(RectGeometry(bad, 4, true), std::out_of_range);
    }
}

TEST(OutlineRect, PerCornerRadii)
{
    const Points square =
        xy({{-5, -2}, {5, -2}, {5, -2}, {5, 2}, {5, 2}, {-5, 2}, {-5, 2}, {-5, -2}});
    EXPECT_EQ(RectGeometry(0, 0, 10, 4, 0, 0, 0, 0).position.data, square);

    // 0.0005 is below the arc threshold: no arc, and both sides stop short.
    RectGeometry tiny(0, 0, 10, 4, 0, 0, 0, 0.0005f);
    EXPECT_EQ(tiny.position.data.size(), 8u);
    // The bottom side starts 0.0005 in from the corner and the left side ends 0.0005 above it.
    // Nothing bridges that gap.
    expectPointNear(tiny.position.data.front(), {-4.9995f, -2, 0});
    expectPointNear(tiny.position.data.back(), {-5, -1.9995f, 0});

    // 0.002 gets exactly one chord, at the start of the bottom-left corner.
    RectGeometry oneChord(0, 0, 10, 4, 0, 0, 0, 0.002f);
    // Two vertices for the chord, stored first, plus 8 for the sides. The one-radius form gives no
    // chord for the same 0.002.
    EXPECT_EQ(oneChord.position.data.size(), 10u);
    expectPointNear(oneChord.position.data[0], {-5, -1.998f, 0});
    expectPointNear(oneChord.position.data[1], {-4.998f, -2, 0});

    // Radii that use up the bottom side leave that side out.
    RectGeometry noBottom(0, 0, 10, 4, 0, 0, 1, 9);
    for (std::size_t i = 0; i + 1 < noBottom.position.data.size(); i += 2) {
        const glm::vec3 a = noBottom.position.data[i], b = noBottom.position.data[i + 1];
        EXPECT_FALSE(a.y == -2 && b.y == -2 && a.x != b.x) << "bottom side emitted";
    }
}

TEST(OutlineRect, TabMarker)
{
    // Six lines, not a triangle: four sides and then both diagonals. The 1 is half the side
    // length.
    TriangleGeometry marker(0, 0, 1);
    EXPECT_EQ(marker.position.data, xy({{-1, -1},
                                        {-1, 1},
                                        {-1, 1},
                                        {1, 1},
                                        {1, 1},
                                        {1, -1},
                                        {1, -1},
                                        {-1, -1},
                                        {-1, -1},
                                        {1, 1},
                                        {-1, 1},
                                        {1, -1}}));
    EXPECT_EQ(marker.bounds.min, glm::vec3(-1, -1, 0));
    EXPECT_EQ(marker.bounds.max, glm::vec3(1, 1, 0));
    std::unique_ptr<Geometry> copy(marker.clone());
    EXPECT_EQ(copy->position.data, marker.position.data);
}

TEST(OutlineCircle, ChordCounts)
{
    struct Case
    {
        float radius;
        int chords;
    };
    // Circles round up: radius 10 gives 12566.4 chords, so 12567. Radius 100 would need about
    // 125664 and is cut to the cap, while 0.001 needs only 2 and is raised to the minimum of 12.
    for (const Case& c : {Case{1.0f, 1257}, Case{10.0f, 12567}, Case{100.0f, 65536},
                          Case{1e7f, 65536}, Case{0.001f, 12}, Case{0.0095f, 12}}) {
        CircleGeometry circle;
        circle.setPos({0, 0}, c.radius, 0);
        EXPECT_EQ(circle.segments, c.chords) << c.radius;
        EXPECT_EQ(circle.position.data.size(), 2u * std::size_t(c.chords)) << c.radius;
    }

    CircleGeometry unit;
    unit.setPos({0, 0}, 1, 0);
    EXPECT_EQ(unit.position.data.front(), glm::vec3(1, 0, 0));
    // Exact equality matters: the float sine of a full turn is not quite 0, so the ring closes
    // only if its end repeats the start vertex.
    EXPECT_EQ(unit.position.data.back(), glm::vec3(1, 0, 0));
    EXPECT_EQ(unit.uv.data.front(), glm::vec2(0, 1));
    unit.updateSegments(5);
    EXPECT_EQ(unit.segments, 12);
    unit.updateSegments(100000);
    EXPECT_EQ(unit.segments, 65536);
    EXPECT_EQ(unit.position.data.size(), 131072u);
}

TEST(OutlineCircle, InvalidValuesEmptyThePositionsAndRaise)
{
    struct Case
    {
        glm::vec2 centre;
        float radius;
        float z;
    };
    for (const Case& c : {Case{{0, 0}, 0, 0}, Case{{0, 0}, -1, 0}, Case{{kNaN, 0}, 1, 0},
                          Case{{0, 0}, 1, kInf}, Case{{0, 0}, kInf, 0}}) {
        CircleGeometry circle;
        // A valid circle comes first, so that empty positions afterwards prove the failed call
        // cleared them.
        circle.setPos({0, 0}, 1, 0);
        EXPECT_THROW(circle.setPos(c.centre, c.radius, c.z), std::out_of_range);
        // A throw does not restore the previous circle. Indices remain while positions are gone,
        // so the index count alone does not show whether there is anything to draw.
        EXPECT_EQ(circle.segments, 0);
        EXPECT_TRUE(circle.position.data.empty());
        EXPECT_FALSE(circle.indices.data.empty()) << "the other arrays stay";
    }
    CircleGeometry circle;
    circle.setPos({0, 0}, 1, 0);
    // Zero is refused, whereas a small positive count such as 5 is raised to 12.
    EXPECT_THROW(circle.updateSegments(0), std::out_of_range);
}

TEST(OutlineCircle, Ellipse)
{
    EllipseGeometry e;
    e.setPos({0, 0}, 2, 1, 0);
    // The count fits the mean of both radii: 2 * pi * 1.5 / 0.005 = 1884.96, so 1885.
    EXPECT_EQ(e.segments, 1885);
    EXPECT_EQ(e.position.data.front(), glm::vec3(2, 0, 0));
    // No tolerance here: rounding must not push a vertex beyond either radius.
    for (const glm::vec3& p : e.position.data) {
        EXPECT_LE(std::fabs(p.x), 2.0f);
        EXPECT_LE(std::fabs(p.y), 1.0f);
    }
    EXPECT_THROW(e.setPos({0, 0}, 2, 0, 0), std::out_of_range);
    EXPECT_TRUE(e.position.data.empty());
}

TEST(OutlineArc, ChordCounts)
{
    ArcGeometry quarter;
    // Arguments are centre, radius, start and end angle in radians, and z. 1.5708 / 0.005 = 314.16
    // gives 314 chords.
    quarter.set({0, 0}, 1, 0, Math::kHalfPiF, 2);
    EXPECT_EQ(quarter.segments, 314);
    EXPECT_EQ(quarter.position.data.front(), glm::vec3(1, 0, 2));
    expectPointNear(quarter.position.data.back(), {0, 1, 2});

    struct Case
    {
        float sweep;
        int chords;
    };
    // Arcs round to the nearest count, unlike circles: 0.0075 / 0.005 = 1.5 becomes 2, and 0.5
    // becomes 1.
    for (const Case& c : {Case{0.0075f, 2}, Case{0.0025f, 1}}) {
        ArcGeometry arc;
        arc.set({0, 0}, 1, 0, c.sweep, 0);
        EXPECT_EQ(arc.segments, c.chords) << c.sweep;
    }
    ArcGeometry single;
    single.set({0, 0}, 1, 0, 0.0025f, 0);
    ASSERT_EQ(single.position.data.size(), 2u);
    expectPointNear(single.position.data[1], {std::cos(0.0025f), std::sin(0.0025f), 0});
}

TEST(OutlineArc, CapsAndFailures)
{
    // An imported radius of 1e7 stays at the cap, whatever the sweep.
    ArcGeometry big;
    big.set({0, 0}, 1e7f, 0, 6.0f, 0);
    EXPECT_EQ(big.segments, 65536);
    EXPECT_EQ(big.position.data.size(), 131072u);

    ArcGeometry tooShort;
    tooShort.set({0, 0}, 1, 0, 1, 0);
    // 0.001 / 0.005 = 0.2 rounds to no chords at all. This refusal clears the earlier arc, unlike
    // the ones below.
    EXPECT_THROW(tooShort.set({0, 0}, 1, 0, 0.001f, 0), std::out_of_range);
    EXPECT_TRUE(tooShort.position.data.empty());

    ArcGeometry backwards;
    backwards.set({0, 0}, 1, 0, 1, 0);
    EXPECT_THROW(backwards.set({0, 0}, 1, 1, 0, 0), std::length_error);
    EXPECT_FALSE(backwards.position.data.empty()) << "arrays untouched";
    // Radius times sweep exceeds the float range here, yet the error is still the one for a
    // backwards arc.
    EXPECT_THROW(backwards.set({0, 0}, 1e30f, 1e30f, -1e30f, 0), std::length_error);

    for (float bad : {kNaN, kInf}) {
        ArcGeometry arc;
        // 1 / 0.005 = 200 chords, the state that must survive all three refusals.
        arc.set({0, 0}, 1, 0, 1, 0);
        EXPECT_THROW(arc.set({bad, 0}, 1, 0, 1, 0), std::out_of_range);
        EXPECT_THROW(arc.set({0, 0}, 1, 0, bad, 0), std::out_of_range);
        EXPECT_THROW(arc.set({0, 0}, bad, 0, 1, 0), std::out_of_range);
        EXPECT_EQ(arc.segments, 200) << "nothing changed";
    }
    // Finite values whose sweep overflows are refused too.
    ArcGeometry overflow;
    // Both angles are finite, but 3e38 + 3e38 is above the float maximum of about 3.4e38, so
    // checking the inputs alone would not be enough.
    EXPECT_THROW(overflow.set({0, 0}, 1, -3e38f, 3e38f, 0), std::out_of_range);
}

TEST(OutlineDrill, Marker)
{
    DrillGeometry standard;
    EXPECT_EQ(standard.radius, 2.5f);
    EXPECT_EQ(standard.position.data.size(), 42u);
    EXPECT_EQ(standard.bounds.min, glm::vec3(-2.5f, -2.5f, 0));
    EXPECT_EQ(standard.bounds.max, glm::vec3(2.5f, 2.5f, 0));
    // Index 4 and the last vertex are the same point, so the ring that follows the first four
    // vertices is closed.
    expectPointNear(standard.position.data[4], {2.5f, 0, 0});
    expectPointNear(standard.position.data.back(), {2.5f, 0, 0});

    DrillGeometry point(0);
    for (const glm::vec3& p : point.position.data)
        EXPECT_EQ(p, glm::vec3(0));

    // Unlike a circle, the marker accepts zero and negative radii; a negative one mirrors the
    // points through the centre.
    DrillGeometry negative(-1);
    expectPointNear(negative.position.data[4], {-1, 0, 0});

    std::unique_ptr<Geometry> copy(standard.clone());
    // The cast shows that clone keeps the derived type and its radius, not just the base arrays.
    auto* drill = dynamic_cast<DrillGeometry*>(copy.get());
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->radius, 2.5f);
    EXPECT_EQ(drill->position.data, standard.position.data);
}

TEST(OutlineDynamic, ReplacementsByNameAndType)
{
    DynamicGeometry g;
    EXPECT_EQ(g.position.data.size(), 6u);
    EXPECT_EQ(g.drawMode, Geometry::kTriangles);
    EXPECT_EQ(g.bounds.max, glm::vec3(100, 100, 0));
    EXPECT_EQ(g.normal.data[3], glm::vec3(0, 0, 1));

    const Points before = g.position.data;
    // Wrong types, an empty value and the name "color" are ignored without an exception. Positions
    // are taken only as a vector of glm::vec3.
    g.updateInput("position", std::vector<glm::vec2>{{1, 1}});
    g.updateInput("position", glm::vec3(1, 2, 3));
    g.updateInput("position", std::any());
    g.updateInput("color", Points{{1, 0, 0}});
    EXPECT_EQ(g.position.data, before);
    EXPECT_FALSE(g.color.enabled);

    g.updateInput("position", Points{{0, 0, 0}, {5, 0, 0}, {0, 5, 0}});
    g.updateInput("normal", Points{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    g.updateInput("uv", std::vector<glm::vec2>{{0, 0}, {1, 0}, {0, 1}});
    g.updateIndices({0, 1, 2});
    EXPECT_EQ(g.position.data.size(), 3u);
    EXPECT_EQ(g.bounds.max, glm::vec3(100, 100, 0)) << "bounds wait for flush";
    g.flush();
    EXPECT_EQ(g.bounds.max, glm::vec3(5, 5, 0));

    // The throw comes with the old indices 0, 1, 2 already gone, so a caller that catches it has
    // no index list left.
    EXPECT_THROW(g.updateIndices({}), std::out_of_range);
    EXPECT_TRUE(g.indices.data.empty());
}

TEST(OutlineRuler, LinesAndLabels)
{
    RulerGeomertry ruler({0, 100, 0, 100}, 0);
    // Four fixed vertices plus two per line: multiples of 10 from 0 to 100 give 11 lines per axis,
    // so 4 + 22 * 2 = 48. Labels come in pairs at multiples of 100.
    EXPECT_EQ(ruler.position.data.size(), 48u);
    EXPECT_EQ(ruler.color.data.size(), 48u);
    EXPECT_EQ(ruler.drawMode, Geometry::kLines);
    std::vector<std::string> texts;
    for (const FontUtil::Text3D& t : FontUtil::get().texts3D)
        texts.push_back(t.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"X0", "X0", "X100", "X100", "Y0", "Y0", "Y100", "Y100"}));

    // From 0 to 5 only the line at 0 fits on each axis, giving 4 + 2 * 2 = 8 vertices. The height
    // 3 is negated and stored in y.
    ruler.changeTo({0, 5, 0, 5}, 3);
    EXPECT_EQ(ruler.position.data.size(), 8u);
    EXPECT_EQ(FontUtil::get().texts3D.size(), 4u) << "only the latest labels stay";
    for (const glm::vec3& p : ruler.position.data)
        EXPECT_EQ(p.y, -3.0f);
    for (const FontUtil::Text3D& t : FontUtil::get().texts3D)
        EXPECT_EQ(t.anchor.y, -3.0f);

    // A reversed area is not an error: no line fits, and just the four fixed vertices remain.
    ruler.changeTo({10, 0, 10, 0}, 0);
    EXPECT_EQ(ruler.position.data.size(), 4u);
    EXPECT_TRUE(FontUtil::get().texts3D.empty());

    // Truncation toward zero repeats the line at 0 for a negative start.
    ruler.changeTo({-250, 100, 0, 0}, 0);
    std::vector<std::string> xLabels;
    for (const FontUtil::Text3D& t : FontUtil::get().texts3D)
        if (t.text[0] == 'X' && t.verticalAlign == 0)
            xLabels.push_back(t.text);
    EXPECT_EQ(xLabels, (std::vector<std::string>{"X-200", "X-100", "X0", "X0"}));
}

TEST(OutlineRuler, HugeOrInvalidAreasStayBounded)
{
    // At one line per 10 units this area would ask for 1e11 lines.
    RulerGeomertry ruler({0, 1e12f, 0, 0}, 0);
    EXPECT_LE(ruler.position.data.size(), 4u + 4u * 2u * RulerGeomertry::kMaxLines);
    EXPECT_THROW(RulerGeomertry({0, kInf, 0, 1}, 0), std::out_of_range);
    EXPECT_THROW(RulerGeomertry({0, 1, 0, 1}, kNaN), std::out_of_range);
}
