// Gerber geometry that real boards use, each read from a small file: full
// circles, single-quadrant arcs, a draw before any move, step and repeat,
// draws that sweep a rectangle or an obround, the holes of the standard apertures and every macro
// primitive with its exposure and its rotation about the macro's origin. Areas and boxes are worked
// out by hand; circles are 72-gons, a little under the true area.

#include "geometry/MathConstants.h"
#include "tests/import/gerber/BoardFiles.h"
#include "tests/import/gerber/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using boardtest::gerberLayer;

struct Box
{
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

Box boxOf(const std::vector<ShapeData>& shapes)
{
    Box box;
    for (const ShapeData& s : shapes)
        for (const glm::vec3& p : s.points) {
            box.minX = std::min(box.minX, double(p.x));
            box.minY = std::min(box.minY, double(p.y));
            box.maxX = std::max(box.maxX, double(p.x));
            box.maxY = std::max(box.maxY, double(p.y));
        }
    return box;
}

double copperArea(const std::vector<ShapeData>& shapes)
{
    double total = 0.0;
    for (const ShapeData& s : shapes)
        total += boardtest::signedRingArea(s.points);
    return total;
}

// Millimetres as a 2.4 coordinate without leading zeros.
std::string mmText(double value)
{
    return std::to_string(static_cast<long long>(std::llround(value * 10000)));
}

std::string xyText(double x, double y)
{
    return "X" + mmText(x) + "Y" + mmText(y);
}

class GerberStandardShapes : public boardtest::BoardFileTest
{
protected:
    std::vector<ShapeData> copper(const std::string& body)
    {
        EXPECT_TRUE(read("layer.gtl", gerberLayer(body)));
        std::vector<ShapeData> out;
        if (!reader.layers.empty())
            reader.render(layer(), out);
        return out;
    }
    void expectBox(const std::vector<ShapeData>& out, double x0, double y0, double x1, double y1,
                   double tolerance = 2e-3)
    {
        const Box b = boxOf(out);
        EXPECT_NEAR(b.minX, x0, tolerance);
        EXPECT_NEAR(b.minY, y0, tolerance);
        EXPECT_NEAR(b.maxX, x1, tolerance);
        EXPECT_NEAR(b.maxY, y1, tolerance);
    }
};

TEST_F(GerberStandardShapes, AnArcEndingOnItsStartIsAFullCircleFromAnyStart)
{
    // Radius 1 about (5, 5), drawn 0.1 wide: a ring of area 2 pi r w.
    const double ring = 2.0 * Math::kPi * 1.0 * 0.1;
    const struct
    {
        double dx, dy; // the start, from the centre
    } starts[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {std::sqrt(0.5), -std::sqrt(0.5)}};
    for (const auto& s : starts)
        for (const char* direction : {"G02", "G03"}) {
            SCOPED_TRACE(std::string(direction) + " from " + std::to_string(s.dx) + ", " +
                         std::to_string(s.dy));
            reader.layers.clear();
            const std::string start = xyText(5 + s.dx, 5 + s.dy);
            const std::vector<ShapeData> out =
                copper("%ADD10C,0.1*%\nD10*\nG75*\n" + start + "D02*\n" + direction + start + "I" +
                       mmText(-s.dx) + "J" + mmText(-s.dy) + "D01*\n");
            EXPECT_NEAR(copperArea(out), ring, 0.01 * ring);
            expectBox(out, 3.95, 3.95, 6.05, 6.05, 0.005);
        }
}

TEST_F(GerberStandardShapes, SingleQuadrantArcsTakeTheQuadrantFromTheMove)
{
    // A quarter disc of radius 2 about the origin, its arc drawn with
    // unsigned offsets both ways round.
    const double quarter = Math::kPi;
    const std::string ccw = "G36*\nX0Y0D02*\n" + xyText(2, 0) + "D01*\nG74*\nG03" + xyText(0, 2) +
                            "I" + mmText(2) + "J0D01*\nG01X0Y0D01*\nG37*\n";
    const std::string cw = "G36*\nX0Y0D02*\n" + xyText(0, 2) + "D01*\nG74*\nG02" + xyText(2, 0) +
                           "I0J" + mmText(2) + "D01*\nG01X0Y0D01*\nG37*\n";
    for (const std::string& body : {ccw, cw}) {
        SCOPED_TRACE(body);
        reader.layers.clear();
        const std::vector<ShapeData> out = copper(body);
        EXPECT_NEAR(std::fabs(copperArea(out)), quarter, 0.005 * quarter);
        expectBox(out, 0, 0, 2, 2);
    }
}

TEST_F(GerberStandardShapes, ADrawBeforeAnyMoveStartsAtTheOrigin)
{
    const std::vector<ShapeData> out = copper("%ADD10C,0.2*%\nD10*\n" + xyText(10, 0) + "D01*\n");
    const double band = 10 * 0.2 + Math::kPi * 0.01;
    EXPECT_NEAR(copperArea(out), band, 0.005 * band);
    expectBox(out, -0.1, -0.1, 10.1, 0.1);
}

TEST_F(GerberStandardShapes, StepAndRepeatCopiesTheBlockOnItsGrid)
{
    // Three by two copies of a 1 x 1 pad, 5 apart in X and 4 in Y; closed
    // by "%SR*%" and, in the second file, by the end of the file.
    for (const char* close : {"%SR*%\n", ""}) {
        SCOPED_TRACE(close);
        reader.layers.clear();
        const std::vector<ShapeData> out =
            copper("%ADD10R,1X1*%\nD10*\n%SRX3Y2I5J4*%\nX0Y0D03*\n" + std::string(close));
        EXPECT_EQ(out.size(), 6u);
        EXPECT_NEAR(copperArea(out), 6.0, 1e-3);
        expectBox(out, -0.5, -0.5, 10.5, 4.5);
    }
    // A flash after the block is not repeated.
    reader.layers.clear();
    const std::vector<ShapeData> out =
        copper("%ADD10R,1X1*%\nD10*\n%SRX2Y1I5J0*%\nX0Y0D03*\n%SR*%\n" + xyText(0, 10) + "D03*\n");
    EXPECT_EQ(out.size(), 3u);
}

// A straight draw with a rectangle or an obround covers the aperture
// swept along it (the area of the aperture plus what its sides sweep),
// not a round pen of its first size; a round draw after it starts at its
// end.
TEST_F(GerberStandardShapes, RectangleAndObroundDrawsSweepTheAperture)
{
    const double obround = 2.0 + Math::kPi / 4; // 1 x 3
    // A tall rectangle along X, a square on a slant, a tall obround along
    // X, and a rectangle drawn where it stands.
    const struct
    {
        std::string body;
        double area;
        Box box;
    } cases[] = {
        {"%ADD10R,0.4X2*%\nD10*\nX0Y0D02*\n" + xyText(10, 0) + "D01*\n",
         0.8 + 10 * 2.0,
         {-0.2, -1, 10.2, 1}},
        {"%ADD10R,1X1*%\nD10*\nX0Y0D02*\n" + xyText(3, 4) + "D01*\n",
         1.0 + 3 * 1.0 + 4 * 1.0,
         {-0.5, -0.5, 3.5, 4.5}},
        {"%ADD10O,1X3*%\nD10*\nX0Y0D02*\n" + xyText(5, 0) + "D01*\n",
         obround + 5 * 3.0,
         {-0.5, -1.5, 5.5, 1.5}},
        {"%ADD10R,1X2*%\nD10*\nX0Y0D02*\nX0Y0D01*\n", 2.0, {-0.5, -1, 0.5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        reader.layers.clear();
        const std::vector<ShapeData> out = copper(c.body);
        EXPECT_NEAR(copperArea(out), c.area, 0.005 * c.area);
        expectBox(out, c.box.minX, c.box.minY, c.box.maxX, c.box.maxY);
    }
    reader.layers.clear();
    const std::vector<ShapeData> out =
        copper("%ADD10R,2X2*%\n%ADD11C,0.2*%\nD10*\nX0Y0D02*\n" + xyText(4, 0) + "D01*\nD11*\n" +
               xyText(4, 6) + "D01*\n");
    expectBox(out, -1, -1, 5, 6.1);
    EXPECT_NEAR(copperArea(out), 2 * 6.0 + 0.2 * 5.0 + Math::kPi * 0.01 / 2, 0.01);
}

TEST_F(GerberStandardShapes, StandardAperturesHaveTheirHoles)
{
    const double hexagon = 1.5 * std::sqrt(3.0); // radius 1
    const struct
    {
        const char* definition;
        double outer;
        double hole; // diameter
    } cases[] = {
        {"C,2X1", Math::kPi, 1},
        {"R,2X2X1", 4.0, 1},
        {"O,3X1X0.5", 2.0 + Math::kPi / 4, 0.5},
        {"P,2X6X0X0.5", hexagon, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        reader.layers.clear();
        const std::vector<ShapeData> out =
            copper(std::string("%ADD10") + c.definition + "*%\nD10*\n" + xyText(5, 5) + "D03*\n");
        ASSERT_EQ(out.size(), 2u);
        const double area = c.outer - Math::kPi * c.hole * c.hole / 4;
        EXPECT_NEAR(copperArea(out), area, 0.005 * area);
        const std::vector<double> rings = boardtest::areas(out);
        EXPECT_NEAR(rings[1], Math::kPi * c.hole * c.hole / 4, 0.005 * rings[1]);
    }
}

// Older files give a hole two sizes: a rectangle of those sides, centred
// on the flash, not a round hole of the first.
class GerberRectHoles : public GerberStandardShapes
{
};

TEST_F(GerberRectHoles, TwoHoleSizesPunchARectangle)
{
    const double hexagon = 1.5 * std::sqrt(3.0); // radius 1
    const struct
    {
        const char* definition;
        double outer;
        double width, height; // of the hole
    } cases[] = {
        {"C,2X1X0.5", Math::kPi, 1, 0.5},
        {"R,2X2X1.2X0.4", 4.0, 1.2, 0.4},
        {"O,3X1X0.5X0.25", 2.0 + Math::kPi / 4, 0.5, 0.25},
        {"P,2X6X30X0.5X0.8", hexagon, 0.5, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        reader.layers.clear();
        const std::vector<ShapeData> out =
            copper(std::string("%ADD10") + c.definition + "*%\nD10*\n" + xyText(5, 5) + "D03*\n");
        ASSERT_EQ(out.size(), 2u);
        const double area = c.outer - c.width * c.height;
        EXPECT_NEAR(copperArea(out), area, 0.005 * area);
        EXPECT_NEAR(std::fabs(boardtest::signedRingArea(out[1].points)), c.width * c.height, 1e-4);
        expectBox({out[1]}, 5 - c.width / 2, 5 - c.height / 2, 5 + c.width / 2, 5 + c.height / 2,
                  1e-4);
    }
}

// The integral of sqrt(r^2 - y^2) over |y| <= h: the part of a disc of
// radius r in a band of half-width h through its centre, one side.
double halfBand(double r, double h)
{
    return h * std::sqrt(r * r - h * h) + r * r * std::asin(h / r);
}

TEST_F(GerberStandardShapes, MacroPrimitivesWithExposureAndRotation)
{
    const double diamond = 2.0;                    // a square of circumradius 1
    const double rim = std::sqrt(4 - 0.0625);      // x where |y| = 0.25 meets radius 2
    const double innerRim = std::sqrt(1 - 0.0625); // and where it meets radius 1
    const double thermal = Math::kPi * (4 - 2.25) - 4 * (halfBand(2, 0.25) - halfBand(1.5, 0.25));
    const struct
    {
        const char* what;
        const char* primitives;
        std::size_t rings;
        double area;
        Box box;
    } cases[] = {
        {"a clear circle in a dark one",
         "1,1,2,0,0*\n1,0,1,0,0*",
         2,
         0.75 * Math::kPi,
         {-1, -1, 1, 1}},
        {"a vector line has square ends", "20,1,0.5,0,0,4,0,0*", 1, 2.0, {0, -0.25, 4, 0.25}},
        {"the older vector line, turned", "2,1,0.5,0,0,4,0,90*", 1, 2.0, {-0.25, 0, 0.25, 4}},
        {"a centre line turned about the origin", "21,1,2,1,3,0,90*", 1, 2.0, {-0.5, 2, 0.5, 4}},
        {"a lower-left line", "22,1,2,1,1,1,0*", 1, 2.0, {1, 1, 3, 2}},
        {"an outline turned about the origin",
         "4,1,4,1,0,2,0,2,1,1,1,1,0,90*",
         1,
         1.0,
         {-1, 1, 0, 2}},
        {"a polygon", "5,1,4,0,0,2,0*", 1, diamond, {-1, -1, 1, 1}},
        {"a moire without cross hair",
         "6,0,0,4,0.2,0.3,2,0,0,0*",
         4,
         1.32 * Math::kPi,
         {-2, -2, 2, 2}},
        {"a thermal", "7,0,0,4,3,0.5,0*", 4, thermal, {-rim, -rim, rim, rim}},
        {"a clear line through a dark circle",
         "1,1,2,0,0*\n21,0,3,0.5,0,0,0*",
         2,
         Math::kPi - 2 * halfBand(1, 0.25),
         {-innerRim, -1, innerRim, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reader.layers.clear();
        const std::vector<ShapeData> out = copper(std::string("%AMSHAPE*\n") + c.primitives +
                                                  "%\n%ADD10SHAPE*%\nD10*\nX0Y0D03*\n");
        EXPECT_EQ(out.size(), c.rings);
        EXPECT_NEAR(copperArea(out), c.area, 0.005 * c.area);
        expectBox(out, c.box.minX, c.box.minY, c.box.maxX, c.box.maxY, 5e-3);
    }
    // The cross hair of a moire spans its length.
    reader.layers.clear();
    const std::vector<ShapeData> out =
        copper("%AMMOIRE*\n6,0,0,4,0.2,0.3,2,0.1,5,0*%\n%ADD10MOIRE*%\nD10*\nX0Y0D03*\n");
    expectBox(out, -2.5, -2.5, 2.5, 2.5, 5e-3);
}

} // namespace
