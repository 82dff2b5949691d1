// The shape builder (tracks, arcs, flashes, macros, the zero-size pen) and
// its output (holes and slots, chained board edges, stroked and united
// copper).

#include "geometry/MathConstants.h"
#include "tests/import/gerber/ShapeFixtures.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using boardtest::areas;
using boardtest::ShapeBuilderTest;

// GoogleTest builds a new fixture for each test, so aperture indices start at 0 and no shapes
// carry over. Within a test, bind() resets the builder but keeps the aperture table.
class GerberShapes : public ShapeBuilderTest
{
};

// Compares x and y only, each against its own tolerance. z is left out because on stroked tracks
// it holds the pen width, not a position.
bool near2(const glm::vec3& p, double x, double y, double tolerance = 1e-5)
{
    return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
}

TEST_F(GerberShapes, CircleFlashIsOneClosedOutlineInFiveDegreeSteps)
{
    flash(0, 0, aperture("C", {1.0}));
    ASSERT_EQ(builder.shapes.size(), 1u);
    ASSERT_EQ(builder.flashShapes.size(), 1u);
    const ShapeData& s = builder.shapes[0];
    EXPECT_TRUE(s.isFlash);
    EXPECT_EQ(s.name, "C");
    EXPECT_DOUBLE_EQ(s.radius, 0.5);
    // 72 steps of 5 degrees need 73 vertices to come back to 360 degrees, and one more closing
    // vertex makes 74. The start point is therefore at indices 0, 72 and 73.
    ASSERT_EQ(s.points.size(), 74u);
    // Stops before the last vertex, which would be expected at 365 degrees by this formula; it is
    // compared with the start point below.
    for (std::size_t k = 0; k + 1 < s.points.size(); ++k) {
        const double angle = k * 5.0 * Math::kPi / 180.0;
        EXPECT_TRUE(near2(s.points[k], 0.5 * std::cos(angle), 0.5 * std::sin(angle))) << k;
        EXPECT_EQ(s.points[k].z, 0.0f);
    }
    EXPECT_TRUE(near2(s.points.back(), 0.5, 0.0));
}

TEST_F(GerberShapes, StrokedArcs)
{
    const int ap = aperture("C", {0.2});
    // A full circle is kept as two halves.
    move(1, 0, ap);
    // The centre is the start plus the offset, (1, 0) + (-1, 0) = (0, 0), so the radius is 1. The
    // end equals the start, which has to mean a whole turn and not an empty arc.
    arc(1, 0, -1, 0, ap, true);
    ASSERT_EQ(builder.shapes.size(), 2u);
    const auto& first = builder.shapes[0].points;
    const auto& second = builder.shapes[1].points;
    EXPECT_TRUE(near2(first.front(), 1, 0));
    EXPECT_TRUE(near2(first.back(), -1, 0));
    EXPECT_TRUE(near2(second.front(), -1, 0));
    EXPECT_TRUE(near2(second.back(), 1, 0));
    // z carries the full aperture size, 0.2, while the radius field of a shape holds half of it.
    EXPECT_EQ(first.front().z, 0.2f);
    EXPECT_EQ(builder.shapes[0].name, "DRILL_SLOT");

    // 350 degrees counter-clockwise: split into two sharing the middle
    // vertex; clockwise the same sweep stays one shape.
    const double end = 350.0 * Math::kPi / 180.0;
    bind();
    move(1, 0, ap);
    arc(std::cos(end), std::sin(end), -1, 0, ap, true);
    builder.endPoly();
    ASSERT_EQ(builder.shapes.size(), 3u); // two halves, then the next track's start
    // Compared exactly, not with near2: both halves must hold the very same float vertex, or the
    // split would leave a gap.
    EXPECT_EQ(builder.shapes[0].points.back(), builder.shapes[1].points.front());
    bind();
    move(1, 0, ap);
    // Going clockwise from 0 by 350 degrees ends at -350, which is the point at +10 degrees.
    arc(std::cos(-end), std::sin(-end), -1, 0, ap, false);
    builder.endPoly();
    // One unsplit arc and the next track's start make 2; a split would make 3, as above.
    ASSERT_EQ(builder.shapes.size(), 2u);
    EXPECT_TRUE(near2(builder.shapes[0].points.back(), std::cos(-end), std::sin(-end)));
}

TEST_F(GerberShapes, StraightTracksRegionsAndThePen)
{
    const int ap = aperture("C", {0.5});
    move(0, 0, ap);
    draw(1, 0, ap);
    draw(1, 1, ap);
    // With a real aperture each draw becomes its own two-point shape, and the second starts where
    // the first ended. Only the first one after the move is named DRILL_SLOT.
    ASSERT_EQ(builder.shapes.size(), 2u);
    EXPECT_EQ(builder.shapes[0].name, "DRILL_SLOT");
    EXPECT_EQ(builder.shapes[1].name, "");
    for (const ShapeData& s : builder.shapes) {
        ASSERT_EQ(s.points.size(), 2u);
        EXPECT_EQ(s.points[0].z, 0.5f);
        EXPECT_DOUBLE_EQ(s.radius, 0.25);
    }
    EXPECT_TRUE(near2(builder.shapes[1].points[0], 1, 0));

    // A region of four draws after a move is one five-vertex polyline.
    bind();
    // Index -1 stands for no aperture. The region flag arrives with the draws, since move() passes
    // false for it.
    move(0, 0, -1);
    draw(2, 0, -1, true);
    draw(2, 2, -1, true);
    draw(0, 2, -1, true);
    draw(0, 0, -1, true);
    builder.endPoly();
    ASSERT_EQ(builder.shapes.size(), 1u);
    // The move gives one vertex and the four draws one each; the last repeats the first and closes
    // the square. With no pen, z stays 0.
    EXPECT_EQ(builder.shapes[0].points.size(), 5u);
    EXPECT_EQ(builder.shapes[0].points[2].z, 0.0f);

    // The very first draw of a layer starts at the origin; a draw after a
    // flash starts at the flash point.
    bind();
    draw(3, 3, -1);
    builder.endPoly();
    ASSERT_EQ(builder.shapes.size(), 1u);
    ASSERT_EQ(builder.shapes[0].points.size(), 2u);
    EXPECT_TRUE(near2(builder.shapes[0].points[0], 0, 0));
    bind();
    // The index in ap is still valid after bind(), as the table was not cleared. The flash is
    // shape 0, so the track is shape 1.
    flash(5, 5, aperture("R", {1, 1}));
    draw(6, 5, ap);
    ASSERT_EQ(builder.shapes.size(), 2u);
    EXPECT_TRUE(near2(builder.shapes[1].points[0], 5, 5));
    EXPECT_TRUE(near2(builder.shapes[1].points[1], 6, 5));
}

// A draw or move with a zero-size aperture (size 0, never defined, or
// beyond the table) draws nothing, but the next track starts where it went.
TEST_F(GerberShapes, ZeroSizeAperturesMoveThePenWithoutDrawing)
{
    const int ap = aperture("C", {0.5});
    // The table has three entries by now, indices 0 to 2, so 40 lies beyond its end.
    const int zeroSize[] = {aperture("C", {0.0}), aperture("", {}), 40};
    for (int zero : zeroSize) {
        SCOPED_TRACE(zero);
        bind();
        move(0, 0, ap);
        // Leaves no track from (0, 0) to (5, 0) but moves the pen, so the next draw runs from (5,
        // 0) to (5, 5).
        draw(5, 0, zero);
        draw(5, 5, ap);
        move(7, 7, zero);
        draw(8, 7, ap);
        builder.endPoly();
        std::vector<const ShapeData*> tracks;
        for (const ShapeData& s : builder.shapes) {
            // Shapes of a single point are starts without a track and are not counted. They still
            // go through the checks below, so the abandoned start at (0, 0) may not survive even
            // as a lone point.
            if (s.points.size() >= 2)
                tracks.push_back(&s);
            EXPECT_NE(s.name, "DRILL_SLOT");
            for (const glm::vec3& p : s.points)
                EXPECT_FALSE(near2(p, 0, 0));
        }
        ASSERT_EQ(tracks.size(), 2u);
        ASSERT_EQ(tracks[0]->points.size(), 2u);
        EXPECT_TRUE(near2(tracks[0]->points[0], 5, 0));
        EXPECT_TRUE(near2(tracks[0]->points[1], 5, 5));
        ASSERT_EQ(tracks[1]->points.size(), 2u);
        EXPECT_TRUE(near2(tracks[1]->points[0], 7, 7));
        EXPECT_TRUE(near2(tracks[1]->points[1], 8, 7));
    }
}

TEST_F(GerberShapes, FlashOutlinesOfTheStandardTemplates)
{
    struct Case
    {
        const char* name;
        std::vector<double> params;
        std::size_t shapes;
        // 0 leaves the count unchecked, as for the obrounds. Rows that expect no shapes never get
        // this far.
        std::size_t vertices; // of the first shape
        double area;          // of the first shape
    };
    // Six equilateral triangles of side 1, each sqrt(3) / 4, about 2.598 in all.
    const double hexagon = 1.5 * std::sqrt(3.0); // radius 1
    // Closed outlines repeat their first vertex, hence 5 for a rectangle, 7 for a hexagon and 1001
    // for 1000 sides. A 1 x 3 obround is a 1 x 2 rectangle and a circle of diameter 1: 2 + pi / 4.
    // Polygons of 2 and of 1001 sides give no shape at all.
    const Case cases[] = {
        {"R", {2, 1}, 1, 5, 2.0},
        {"O", {1, 3}, 1, 0, 2.0 + Math::kPi * 0.25},
        {"O", {3, 1}, 1, 0, 2.0 + Math::kPi * 0.25},
        {"P", {2, 6}, 1, 7, hexagon},
        {"P", {2, 6, 30}, 1, 7, hexagon},
        {"P", {2, 2}, 0, 0, 0},
        {"P", {2, 1001}, 0, 0, 0},
        {"P", {2, 1000}, 1, 1001, Math::kPi},
        {"c", {1}, 0, 0, 0}, // template names are compared exactly
        {"X", {1}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.params.size()));
        g.apertures.clear();
        bind();
        flash(10, 20, aperture(c.name, c.params));
        ASSERT_EQ(builder.shapes.size(), c.shapes);
        if (c.shapes == 0)
            continue;
        const ShapeData& s = builder.shapes[0];
        if (c.vertices) {
            EXPECT_EQ(s.points.size(), c.vertices);
        }
        EXPECT_LE(glm::distance(glm::vec2(s.points.front()), glm::vec2(s.points.back())), 0.001f);
        // The absolute value leaves the winding open, and 1% allows for round ends being made of
        // chords.
        EXPECT_NEAR(std::fabs(boardtest::signedRingArea(s.points)), c.area, 0.01 * c.area);
        glm::vec2 mean(0.0f);
        // Leaves out the closing vertex, which would count one corner twice. For the 2 x 1
        // rectangle that would shift the mean by 0.2 in x and 0.1 in y, beyond the 0.05 allowed.
        for (std::size_t k = 0; k + 1 < s.points.size(); ++k)
            mean += glm::vec2(s.points[k]);
        mean /= static_cast<float>(s.points.size() - 1);
        EXPECT_NEAR(mean.x, 10, 0.05);
        EXPECT_NEAR(mean.y, 20, 0.05);
    }
    // Rotating a hexagon by 30 degrees puts a vertex on the Y axis.
    g.apertures.clear();
    bind();
    flash(0, 0, aperture("P", {2, 6, 30}));
    // The first vertex sits at the rotation angle itself, at (0.866, 0.5); the next one, 60
    // degrees on, is the one on the axis.
    EXPECT_TRUE(near2(builder.shapes[0].points[0], std::cos(Math::kPi / 6), 0.5));
}

TEST_F(GerberShapes, MacroPrimitivesAndUnitScale)
{
    g.unitScale = 25.4;
    GAperture m;
    addApertureItem(m, "M", {1, 1, 1, 1, 0});            // circle at (1, 0)
    addApertureItem(m, "M", {9, 1, 1, 0, 0});            // no such primitive
    addApertureItem(m, "M", {21, 1, 1, 1, 5, 0, 0});     // a square at (5, 0)
    // Exposure 0 makes this a hole: 1 - 0.5 * 0.5 leaves 0.75 of the square.
    addApertureItem(m, "M", {21, 0, 0.5, 0.5, 5, 0, 0}); // and a hole in it
    g.apertures.push_back(m);
    ::testing::internal::CaptureStdout();
    flash(1, 1, 0);
    // An unknown primitive is reported and skipped, and those after it are still built: four items
    // give three shapes.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "not supported type:9\n");
    ASSERT_EQ(builder.shapes.size(), 3u);
    const double mm2 = 25.4 * 25.4;
    for (const ShapeData& s : builder.shapes)
        EXPECT_TRUE(s.isFlash);
    EXPECT_EQ(builder.shapes[0].name, "M");
    double copper = 0.0;
    int holes = 0;
    for (const ShapeData& s : builder.shapes) {
        const double a = std::fabs(boardtest::signedRingArea(s.points));
        // The sign comes from isHole and not from the winding, which this test does not rely on.
        copper += s.isHole ? -a : a;
        holes += s.isHole ? 1 : 0;
        EXPECT_LE(glm::distance(s.points.front(), s.points.back()), 1e-4f);
    }
    EXPECT_EQ(holes, 1);
    // Lengths grow by 25.4, so areas grow by its square: (0.785 + 0.75) * 645.16 is about 990.6.
    EXPECT_NEAR(copper, (Math::kPi * 0.25 + 0.75) * mm2, 0.005 * mm2);

    // Index 4 is one past the four items. Indices count the unsupported primitive too, so 2 is the
    // first square.
    EXPECT_THROW(ShapeDataManager::macroPrimitive(m, 4), std::runtime_error);
    EXPECT_EQ(ShapeDataManager::macroPrimitive(m, 2).params.front(), 21.0);
}

TEST_F(GerberShapes, UnboundBuilderRefuses)
{
    ShapeDataManager unbound;
    // Without bindG() the call must throw, even though index -1 needs no aperture from the table.
    EXPECT_THROW(unbound.addPt({0, 0, 0, 0}, -1, 1, 1, false), std::runtime_error);
    EXPECT_EQ(ShapeDataManager::Instance(), ShapeDataManager::Instance());
    EXPECT_TRUE(ShapeDataManager::regularPolygonPoints(0, 1.0f).empty());
}

// These tests read the result through outData(): the first argument is set for drill layers, the
// second for board outlines, and the third is -1 for everything or 1 for the pads alone.
class GerberOutput : public ShapeBuilderTest
{
};

TEST_F(GerberOutput, DrillLayersKeepHolesAndStrokeSlots)
{
    const int small = aperture("C", {0.8});
    const int large = aperture("C", {1.0});
    flash(0, 0, large);
    flash(5, 0, small);
    move(10, 0, large);
    draw(20, 0, large);
    flash(30, 0, small);
    const std::vector<ShapeData> out = builder.outData(true, false, -1);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_DOUBLE_EQ(out[0].radius, 0.5);
    EXPECT_DOUBLE_EQ(out[1].radius, 0.4);
    EXPECT_DOUBLE_EQ(out[2].radius, 0.4);
    EXPECT_EQ(out[0].name, "C");
    // The slot was drawn before the last flash but comes out after all the holes.
    EXPECT_EQ(out[3].name, "DRILL_SLOT");
    EXPECT_DOUBLE_EQ(out[3].radius, 0.5);
    EXPECT_FALSE(out[3].isFlash);
    // A slot 10 long and 1 wide is a 10 x 1 rectangle with a half disc at each end, 10 + pi / 4.
    EXPECT_NEAR(std::fabs(boardtest::signedRingArea(out[3].points)), 10.0 + Math::kPi * 0.25, 0.03);
    // A second call without reset gives the same.
    const std::vector<ShapeData> again = builder.outData(true, false, -1);
    ASSERT_EQ(again.size(), out.size());
    EXPECT_EQ(areas(again), areas(out));
}

TEST_F(GerberOutput, CopperIsDarkMinusClear)
{
    const int round = aperture("C", {2.0});
    move(0, 0, -1);
    for (const auto& p :
         {glm::dvec2(10, 0), glm::dvec2(10, 10), glm::dvec2(0, 10), glm::dvec2(0, 0)})
        draw(p.x, p.y, -1, true);
    // Set after the square's last draw, so the square stays dark and only the flash erases.
    builder.clearPolarity = true;
    flash(5, 5, round);
    const std::vector<ShapeData> out = builder.outData(false, false, -1);
    ASSERT_EQ(out.size(), 2u);
    const std::vector<double> a = areas(out);
    // The absolute areas come largest first: the square's outer ring, then the round opening in
    // it.
    EXPECT_NEAR(a[0], 100.0, 1e-3);
    EXPECT_NEAR(a[1], Math::kPi, 0.03 * Math::kPi);
    for (const ShapeData& s : out) {
        EXPECT_TRUE(s.name.empty());
        EXPECT_FALSE(s.isClear || s.isFlash);
        EXPECT_EQ(s.radius, 0.0);
    }
    // The pads alone: a clear circle with nothing before it erases nothing.
    EXPECT_TRUE(builder.outData(false, false, 1).empty());
}

TEST_F(GerberOutput, TracksAreStrokedAndUnited)
{
    struct Case
    {
        double width;
        bool crossing;
        std::size_t rings;
        double area;
    };
    // A track of length 10 is a rectangle 10 * w and two half discs of diameter w. Two crossing
    // tracks of width 1 share a 1 x 1 square, which the union counts once, hence the 1.0 taken off
    // below.
    const auto band = [](double w) { return 10.0 * w + Math::kPi * w * w / 4.0; };
    const Case cases[] = {
        {0.1, false, 1, band(0.1)}, // thin tracks are stroked a hundred times larger
        {0.2, false, 1, band(0.2)},
        {1.0, true, 1, 2 * band(1.0) - 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        g.apertures.clear();
        bind();
        const int ap = aperture("C", {c.width});
        move(0, 5, ap);
        draw(10, 5, ap);
        if (c.crossing) {
            move(5, 0, ap);
            draw(5, 10, ap);
        }
        const std::vector<ShapeData> out = builder.outData(false, false, -1);
        ASSERT_EQ(out.size(), c.rings);
        // The union simplifies its rings within 0.01.
        EXPECT_NEAR(areas(out)[0], c.area, 0.03 * c.area);
        float top = -1e9f;
        for (const glm::vec3& p : out[0].points)
            top = std::max(top, p.y);
        // The area alone would not show a shifted track, so the top edge is checked too, 5.05 for
        // width 0.1. In the crossing case the vertical track reaches higher, to 10.5.
        if (!c.crossing) {
            EXPECT_NEAR(top, 5 + c.width / 2, 0.01);
        }
    }
}

TEST_F(GerberOutput, OutlineEdgesAreChainedWithinATolerance)
{
    struct Segment
    {
        glm::dvec2 a, b;
    };
    // The edges are out of order and the top one runs against the others, so chaining must match
    // ends in either direction.
    const std::vector<Segment> rectangle = {
        {{10, 0}, {10, 5}}, {{0, 0}, {10, 0}}, {{0, 5}, {0, 0}}, {{0, 5}, {10, 5}}};
    const auto layerOf = [&](const std::vector<Segment>& segments) {
        bind();
        for (const Segment& s : segments) {
            // Calls addPt() directly because the move, too, has to carry the region flag here,
            // which move() cannot pass.
            builder.addPt({s.a.x, s.a.y, 0, 0}, -1, 2, 1, true);
            builder.addPt({s.b.x, s.b.y, 0, 0}, -1, 1, 1, true);
        }
        return builder.outData(false, true, -1);
    };
    std::vector<ShapeData> out = layerOf(rectangle);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].points.size(), 5u);
    EXPECT_NEAR(std::fabs(boardtest::signedRingArea(out[0].points)), 50.0, 1e-4);
    EXPECT_LE(glm::distance(out[0].points.front(), out[0].points.back()), 0.001f);

    std::vector<Segment> withStray = rectangle;
    // Placed between two edges of the rectangle, so the chain has to get past an edge that touches
    // nothing.
    withStray.insert(withStray.begin() + 1, {{20, 20}, {30, 20}});
    out = layerOf(withStray);
    ASSERT_EQ(out.size(), 2u);
    // Five vertices of the rectangle and two of the stray edge, whichever comes out first.
    EXPECT_EQ(out[0].points.size() + out[1].points.size(), 7u);

    // Ends 0.0009 apart are joined, 0.002 apart are not.
    out = layerOf({{{0, 0}, {1, 0}}, {{1.0009, 0}, {2, 0}}});
    EXPECT_EQ(out.size(), 1u);
    out = layerOf({{{0, 0}, {1, 0}}, {{1.002, 0}, {2, 0}}});
    EXPECT_EQ(out.size(), 2u);
}

} // namespace
