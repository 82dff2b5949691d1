// The routines beside the DXF text converter: the font chooser, the
// contour routines (points of an outline with its cubic segments sampled,
// the closed Catmull-Rom curve, the closed polygon resampled), the
// smoothed outline variant, the box of a TEXT entity, and the reader's
// filing of records under the current block.

#include "tests/import/DxfFiles.h"

#include "import/dxf/DxfReader.h"
#include "import/dxf/DxfTextFont.h"
#include "import/dxf/DxfTextRoutines.h"

#include <dime/entities/Text.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace dxfwrap;
using Points = std::vector<glm::vec2>;

// Compares index for index, so the order of the points and the choice of the first one count, not
// just the shape. A NaN coordinate fails too, since no comparison with NaN is true.
void expectPointsNear(const Points& actual, const Points& expected, float tolerance = 1e-4f)
{
    // A fatal assertion leaves only this helper, not the calling test. It has to come before the
    // loop, which indexes the actual points by the expected count.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_LT(glm::length(actual[i] - expected[i]), tolerance)
            << i << ": " << actual[i].x << ", " << actual[i].y;
}

TEST(DxfTextOutlineRoutines, TheFontChooserReadsTheName)
{
    const char* simsun = "C:/Windows/Fonts/simsun.ttc";
    const char* simhei = "C:/Windows/Fonts/simhei.ttf";
    const char* arial = "C:/Windows/Fonts/arial.ttf";
    // The match depends on case. Upper case GB is found anywhere in the name, as in xxGBxx, while
    // lower case gb2312 falls through to the last font and only gbbig5 is taken in lower case. The
    // escaped names fix the exact bytes compared, whatever the encoding of the source. An empty or
    // null name also ends at the fallback.
    const struct
    {
        const char* name;
        const char* file;
    } cases[] = {
        {"GB2312", simsun},
        {"xxGBxx", simsun},
        {"gbbig5", simsun},
        {"\xE5\xAE\x8B\xE4\xBD\x93", simsun},
        {"\xE9\xBB\x91\xE4\xBD\x93", simhei},
        {"gb2312", arial},
        {"Arial", arial},
        {"", arial},
        {nullptr, arial},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getFontPath(c.name), c.file) << (c.name ? c.name : "(null)");
}

TEST(DxfTextOutlineRoutines, CatmullRomThroughEveryPointOfTheLoop)
{
    // Three points come back unchanged whatever the step count, zero included, so callers need not
    // filter out short loops.
    const Points triangle{{0, 0}, {1, 0}, {0, 1}};
    for (int n : {0, 1, 4, 9})
        EXPECT_EQ(smoothCurve(triangle, n), triangle) << n;

    const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // With one step per segment the only sample is the segment's start, which gives back the input
    // exactly.
    EXPECT_EQ(smoothCurve(square, 1), square);
    const Points curve = smoothCurve(square, 4);
    // Four segments, the closing one included, with four samples each. The start is not repeated
    // at the end.
    ASSERT_EQ(curve.size(), 16u);
    for (std::size_t i = 0; i < square.size(); ++i)
        EXPECT_EQ(curve[4 * i], square[i]) << "every fourth sample is a point itself";
    // Half way along the bottom edge of the square the curve bulges out
    // below it: 0.5 (2 P1 + (P2 - P0) / 2 + ... ) with P0 = (0, 10).
    EXPECT_NEAR(curve[2].x, 5.0f, 1e-5f);
    // Sample 2 of 4 is t = 0.5, where the four points weigh -1/16, 9/16, 9/16 and -1/16. With P0 =
    // (0, 10), P1 = (0, 0), P2 = (10, 0) and P3 = (10, 10), x is 90/16 - 10/16 = 5 and y is -(10 +
    // 10)/16 = -1.25.
    EXPECT_NEAR(curve[2].y, -1.25f, 1e-5f);
}

TEST(DxfTextOutlineRoutines, UniformStepsAlongEveryEdgeOfTheLoop)
{
    EXPECT_TRUE(smoothCurveUniform({}, 3).empty());
    EXPECT_TRUE(smoothCurveUniform({{1, 1}, {2, 2}}, 0).empty());
    // A single point forms an edge to itself, so two steps give the same point twice.
    EXPECT_EQ(smoothCurveUniform({{1, 1}}, 2), (Points{{1, 1}, {1, 1}}));
    // Each edge gives its start and its middle but not its end, which the next edge supplies. The
    // last sample, (2, 1), is the middle of the closing edge from (4, 2) back to (0, 0).
    expectPointsNear(smoothCurveUniform({{0, 0}, {4, 0}, {4, 2}}, 2),
                     {{0, 0}, {2, 0}, {4, 0}, {4, 1}, {4, 2}, {2, 1}});
}

// A contour of six points: on, cubic, cubic, on, conic, on (in 26.6).
struct HandOutline
{
    HandOutline()
    {
        // 64 units make one, so the points read (0, 0), (1, 2), (3, 2), (4, 0), (5, -1) and (6, 0)
        // once converted.
        const FT_Pos xy[6][2] = {{0, 0}, {64, 128}, {192, 128}, {256, 0}, {320, -64}, {384, 0}};
        for (int i = 0; i < 6; ++i)
            points[i] = FT_Vector{xy[i][0], xy[i][1]};
        outline.n_contours = 1;
        outline.n_points = 6;
        // The outline borrows this object's own arrays. A copy of the struct would still point
        // into the source object, so keep one instance alive and use it in place.
        outline.points = points;
        outline.tags = tags;
        outline.contours = ends;
        outline.flags = 0;
    }
    FT_Vector points[6];
    // The low two bits give the kind of point: 1 is on the curve, 0 a conic control point, 2 a
    // cubic one.
    char tags[6] = {1, 2, 2, 1, 0, 1};
    // Index of the contour's last point, inclusive, so a range that ends at 6 is already outside.
    short ends[1] = {5};
    FT_Outline outline{};
};

TEST(DxfTextOutlineRoutines, ContourPointsWithTheirCubicsSampledAtEighths)
{
    // The pen moves x only: the first point lands at 10 + 5 = 15 across and stays at 20 up.
    // Without smoothing, control points are returned like the others.
    HandOutline hand;
    // Every point, offset by (10, 20) and the pen at 5.
    expectPointsNear(extractContourPoints(hand.outline, 0, 5, 10, 20, 5, false),
                     {{15, 20}, {16, 22}, {18, 22}, {19, 20}, {20, 19}, {21, 20}});

    // Sample k of the cubic is t = k/8 and sits at index k, because index 0 holds the start. The
    // on point that ends the cubic is not added again after the eighth sample.
    Points smooth = extractContourPoints(hand.outline, 0, 5, 0, 0, 0, true);
    ASSERT_EQ(smooth.size(), 1u + 8u + 1u) << "the on point, eight samples, the last on point";
    EXPECT_EQ(smooth.front(), glm::vec2(0, 0));
    // The cubic from (0, 0) through (1, 2) and (3, 2) to (4, 0): its middle.
    EXPECT_NEAR(smooth[4].x, 2.0f, 1e-5f);
    // At t = 0.5 the weights are 1, 3, 3, 1 over 8: x = (0 + 3 + 9 + 4)/8 = 2 and y = (0 + 6 + 6 +
    // 0)/8 = 1.5.
    EXPECT_NEAR(smooth[4].y, 1.5f, 1e-5f);
    EXPECT_EQ(smooth[8], glm::vec2(4, 0)) << "the eighth eighth ends the segment";
    EXPECT_EQ(smooth[9], glm::vec2(6, 0)) << "the conic point is skipped";
    EXPECT_EQ(smoothCurveWithFreetype(hand.outline, 0, 5, 0, 0, 0), smooth);

    // Indices outside the outline give nothing.
    for (auto [first, last] : {std::pair{-1, 3}, {4, 2}, {0, 6}})
        EXPECT_TRUE(extractContourPoints(hand.outline, first, last, 0, 0, 0, true).empty())
            << first << ".." << last;
}

std::string routineFontFile()
{
    const std::string file = resolveTextFontFile();
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and the empty name still goes back to the caller.
    EXPECT_FALSE(file.empty()) << "no font for DXF text (scripts/setup installs one)";
    return file;
}

TEST(DxfTextOutlineRoutines, SmoothedOutlinesAreThinnedAndTurnAboutTheFirstPoint)
{
    TextEntity text;
    text.text = "O";
    text.height = 10.0f;
    text.firstAlignment = {3.0f, 4.0f, 0.0f};
    // A decoy: if this point were used as the anchor, the x range checked below would be missed by
    // far.
    text.secondAlignment = {50.0f, 50.0f, 0.0f};
    text.hasSecondAlignment = true;
    text.horizontalJustification = 2; // no justification in this variant
    const auto outlines = smoothedTextOutlines(text, routineFontFile());
    ASSERT_EQ(outlines.size(), 2u) << "the outer and the inner ring of the O";
    // 0.05 for this height. The thinning distance grows with the text, so the number of points
    // kept does not depend on its size.
    const float spacing = 0.005f * text.height;
    for (const Points& ring : outlines) {
        ASSERT_GE(ring.size(), 8u);
        for (std::size_t i = 1; i < ring.size(); ++i)
            EXPECT_GT(glm::length(ring[i] - ring[i - 1]), spacing) << i;
        // The ring is left open: its last point keeps the same distance from the first, where
        // textOutlines repeats the first point to close a contour.
        EXPECT_GT(glm::length(ring.back() - ring.front()), spacing);
        for (const glm::vec2& p : ring) {
            EXPECT_GT(p.x, 3.0f - 1.0f) << "from the first point on";
            EXPECT_LT(p.x, 3.0f + 10.0f);
        }
    }

    // A quarter turn counterclockwise about (3, 4) takes (5, 4) to (3, 6). The point counts must
    // match as well, so the thinning has to pick the same points in either direction.
    text.rotation = 90.0f;
    const auto turned = smoothedTextOutlines(text, routineFontFile());
    ASSERT_EQ(turned.size(), outlines.size());
    for (std::size_t c = 0; c < outlines.size(); ++c) {
        Points expected;
        for (const glm::vec2& p : outlines[c])
            expected.emplace_back(3.0f - (p.y - 4.0f), 4.0f + (p.x - 3.0f));
        expectPointsNear(turned[c], expected, 1e-3f);
    }

    text.height = 0.0f;
    EXPECT_TRUE(smoothedTextOutlines(text, routineFontFile()).empty());
    // Restored so that the empty result below can come only from the font.
    text.height = 10.0f;
    EXPECT_TRUE(smoothedTextOutlines(text, "/nonexistent/font.ttf").empty());
}

using DxfTextOutlineRoutinesReader = importtest::DxfReaderFixture;

TEST_F(DxfTextOutlineRoutinesReader, TheTextBoxTurnsWithTheText)
{
    // An empty ENTITIES section gives a reader with no records, so the counts below come from the
    // direct calls alone.
    auto reader = read(importtest::drawing(importtest::section("ENTITIES", "")));
    dimeText text;
    text.setTextString("ABC");
    text.setOrigin(dimeVec3f(1, 2, 0));
    text.setHeight(5);
    // Given outright, so the expected right edge is 1 + 9 = 10 without measuring a string in some
    // font.
    text.setWidth(9);
    reader->processText(&text, false);
    ASSERT_EQ(reader->geometries.size(), 1u);
    const Points box = static_cast<const LineList&>(*reader->geometries[0]).points;
    ASSERT_GE(box.size(), 4u);
    EXPECT_EQ(box.front(), glm::vec2(1, 2));
    // Only the first corner is fixed. The extremes are searched for, so the test does not depend
    // on the order of the others.
    float top = box.front().y, right = box.front().x;
    for (const glm::vec2& p : box) {
        top = std::max(top, p.y);
        right = std::max(right, p.x);
    }
    EXPECT_NEAR(top, 7.0f, 1e-4f) << "as high as the text";
    EXPECT_NEAR(right, 10.0f, 1e-4f) << "as wide as the library takes the text";

    // The second call appends a record and leaves the first in place. About the origin (1, 2), the
    // corner (10, 2) goes to (1, 11).
    text.setRotation(90);
    reader->processText(&text, false);
    ASSERT_EQ(reader->geometries.size(), 2u);
    Points expected;
    for (const glm::vec2& p : box)
        expected.emplace_back(1.0f - (p.y - 2.0f), 2.0f + (p.x - 1.0f));
    expectPointsNear(static_cast<const LineList&>(*reader->geometries[1]).points, expected, 1e-3f);
}

TEST_F(DxfTextOutlineRoutinesReader, RecordsGoUnderTheCurrentBlockOrToTheTop)
{
    auto reader = read(importtest::drawing(importtest::section("ENTITIES", "")));
    // Stays set for the whole test, so the later calls show that the flag, not this name, decides
    // between the block and the top level.
    reader->currentBlockName = "B";
    reader->addGeoToBlock(std::make_unique<LineList>(Points{{0, 0}, {1, 1}}, "L"));
    ASSERT_EQ(reader->blocks["B"].size(), 1u);

    dimeText text;
    text.setTextString("I");
    text.setHeight(10);
    reader->processTextWithFreetypeO(&text, true);
    // More than one, because the line added above is still filed there.
    EXPECT_GT(reader->blocks["B"].size(), 1u);
    EXPECT_TRUE(reader->geometries.empty());
    reader->processTextWithFreetypeO(&text, false);
    ASSERT_FALSE(reader->geometries.empty());
    // The library may return null for an entity without a layer, and the record then carries an
    // empty name.
    const char* layer = text.getLayerName();
    EXPECT_EQ(reader->geometries[0]->layerName, layer ? layer : "");

    // An empty string adds nothing.
    const std::size_t held = reader->geometries.size();
    text.setTextString("");
    reader->processTextWithFreetypeO(&text, false);
    EXPECT_EQ(reader->geometries.size(), held);
}

} // namespace
