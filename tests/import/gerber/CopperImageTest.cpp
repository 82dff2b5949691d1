// The copper of a layer: dark and clear objects in drawing order, and the
// area a thin track keeps through the union's simplification.

#include "geometry/MathConstants.h"
#include "tests/import/gerber/BoardFiles.h"
#include "tests/import/gerber/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using boardtest::areas;
using boardtest::gerberLayer;

// A square region from (x0, y0) to (x1, y1) in millimetres, format 2.4.
std::string squareRegion(int x0, int y0, int x1, int y1)
{
    // Format 2.4 keeps four decimals, so a millimetre is 10000 file units: 10 becomes "100000",
    // read as 10.0000. Two integer digits limit corners to 99 mm.
    const auto c = [](int mm) { return std::to_string(mm * 10000); };
    // The D02 move sets the start corner and four D01 strokes follow, the last one back to the
    // start, so the contour is closed before G37 ends the region.
    return "G36*\nX" + c(x0) + "Y" + c(y0) + "D02*\nX" + c(x1) + "Y" + c(y0) + "D01*\nX" + c(x1) +
           "Y" + c(y1) + "D01*\nX" + c(x0) + "Y" + c(y1) + "D01*\nX" + c(x0) + "Y" + c(y0) +
           "D01*\nG37*\n";
}

// Adds the ring areas with their signs, so holes, wound opposite to outlines, are subtracted.
double copperSignedArea(const std::vector<ShapeData>& shapes)
{
    double total = 0.0;
    for (const ShapeData& s : shapes)
        total += boardtest::signedRingArea(s.points);
    return total;
}

class GerberPolarityOrder : public boardtest::BoardFileTest
{
protected:
    std::vector<ShapeData> copper(const std::string& body)
    {
        // A failed read is only recorded here, since gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(read("layer.gtl", gerberLayer(body)));
        std::vector<ShapeData> out;
        reader.render(layer(), out);
        return out;
    }
};

TEST_F(GerberPolarityOrder, EachObjectActsOnWhatWasDrawnBeforeIt)
{
    struct Case
    {
        const char* what;
        std::string body;
        std::vector<double> rings; // absolute areas, largest first
        double copper;             // the signed total
    };
    const std::string dark = "%LPD*%\n";
    const std::string clear = "%LPC*%\n";
    // In the first case the signed total is 100 - 36 + 4 = 68: plane, less the window, plus the
    // dot. In the fourth the two equal dark squares count once, so clearing half leaves 50 and not
    // 150.
    const Case cases[] = {
        {"a clear square in a dark one, a dark dot in that",
         squareRegion(0, 0, 10, 10) + clear + squareRegion(2, 2, 8, 8) + dark +
             squareRegion(4, 4, 6, 6),
         {100, 36, 4},
         68},
        {"a clear object before any dark one", clear + squareRegion(0, 0, 10, 10), {}, 0},
        {"a dark object after a clear one in the same place",
         clear + squareRegion(0, 0, 10, 10) + dark + squareRegion(0, 0, 10, 10),
         {100},
         100},
        {"a clear object over two dark ones",
         squareRegion(0, 0, 10, 10) + squareRegion(0, 0, 10, 10) + clear +
             squareRegion(0, 0, 10, 5),
         {50},
         50},
        {"a clear object erases nothing drawn after it",
         squareRegion(0, 0, 4, 4) + clear + squareRegion(0, 0, 4, 4) + dark +
             squareRegion(10, 0, 14, 4),
         {16},
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ShapeData> out = copper(c.body);
        const std::vector<double> got = areas(out);
        // Stops on a differing ring count, because the loop below indexes both lists by the same
        // k.
        ASSERT_EQ(got.size(), c.rings.size());
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.rings[k], 1e-3) << k;
        // The absolute areas above cannot show a hole wound like an outline; the signed total
        // does.
        EXPECT_NEAR(copperSignedArea(out), c.copper, 1e-3);
    }
}

TEST_F(GerberPolarityOrder, ALayerThatChangesPolarityAtEveryPad)
{
    // A 60 x 10 plane; ten clear 4 x 8 windows, each with a dark 2 x 2 pad
    // drawn into it after it. The windows cut the plane each time, and the
    // holes and pads before them stay as they were.
    std::string body = squareRegion(0, 0, 60, 10);
    // Window k spans x from 6k + 1 to 6k + 5, leaving 2 mm of plane between neighbours; the last
    // ends at 59, inside the plane's 60.
    for (int k = 0; k < 10; ++k)
        body += "%LPC*%\n" + squareRegion(6 * k + 1, 1, 6 * k + 5, 9) + "%LPD*%\n" +
                squareRegion(6 * k + 2, 2, 6 * k + 4, 4);
    const std::vector<ShapeData> out = copper(body);
    // One plane outline, ten holes and ten pads.
    EXPECT_EQ(out.size(), 21u);
    EXPECT_NEAR(copperSignedArea(out), 600 - 10 * 32 + 10 * 4, 1e-3);
}

TEST_F(GerberPolarityOrder, AClearFlashUsesTheApertureSelectedBeforeIt)
{
    // %LPC*% leaves D10 selected: the flash clears a disc of diameter 2.
    const std::vector<ShapeData> out =
        copper("%ADD10C,2*%\nD10*\n" + squareRegion(0, 0, 10, 10) + "%LPC*%\nX50000Y50000D03*\n");
    const std::vector<double> got = areas(out);
    ASSERT_EQ(got.size(), 2u);
    // The flashed disc has radius 1 and so area pi; one percent leaves room for its outline being
    // a polygon.
    EXPECT_NEAR(got[1], Math::kPi, 0.01 * Math::kPi);
    // Subtracting the measured hole instead of pi keeps the polygon's error out, so the tight
    // tolerance holds.
    EXPECT_NEAR(copperSignedArea(out), 100.0 - got[1], 1e-3);
}

class CopperTrackArea : public boardtest::ShapeBuilderTest
{
};

TEST_F(CopperTrackArea, AThinTrackKeepsItsArea)
{
    struct Case
    {
        double width;
        glm::dvec2 from, to;
    };
    const Case cases[] = {
        {0.1, {0, 0}, {10, 0}},  {0.1, {0, 0}, {1, 0}},  {0.1, {0, 0}, {3, 4}},
        {0.1, {2, 2}, {2, 2.2}}, {0.12, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " to " + std::to_string(c.to.x));
        // The cases share the fixture, so the previous case's aperture is dropped before the next
        // is added.
        g.apertures.clear();
        bind();
        const int ap = aperture("C", {c.width});
        move(c.from.x, c.from.y, ap);
        draw(c.to.x, c.to.y, ap);
        const std::vector<ShapeData> out = builder.outData(false, false, -1);
        ASSERT_EQ(out.size(), 1u);
        const double length = glm::distance(c.from, c.to);
        // A round pen covers a rectangle plus two half discs at the ends: 0.1 wide and 5 long
        // gives 0.5 + 0.00785 = 0.50785.
        const double exact = c.width * length + Math::kPi * c.width * c.width / 4.0;
        const double kept = std::fabs(boardtest::signedRingArea(out[0].points));
        // The bound is relative because thin tracks lose area fastest: moving both long sides of a
        // 0.1 track inwards by 0.00005 already costs a thousandth.
        EXPECT_GE(kept, 0.999 * exact);
        EXPECT_LE(kept, 1.001 * exact);
    }
}

} // namespace
