// Entities placed by their extrusion: seen from below a solid's corners are
// mirrored, in a leaning plane circles and arcs are foreshortened into the
// ellipses the top view shows and text with them, and what cannot be drawn in the plane (an
// upright plane, arcs of polylines, ellipses and inserts in a leaning one)
// is refused with its reason.

#include "tests/import/DxfFiles.h"

#include "import/dxf/DxfReader.h"
#include "import/dxf/DxfTextFont.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using namespace dxfwrap;
using importtest::codes;
using importtest::drawing;
using importtest::section;
using DxfExtrusionPlaced = importtest::DxfReaderFixture;

// Returns a pointer into `points`, so the vector must outlive it, and must not be empty, since the
// end iterator would be dereferenced. Of equal points the first wins.
const glm::vec2* lowest(const std::vector<glm::vec2>& points, bool byY)
{
    return &*std::min_element(points.begin(), points.end(), [byY](const auto& a, const auto& b) {
        return byY ? a.y < b.y : a.x < b.x;
    });
}

TEST_F(DxfExtrusionPlaced, SolidSeenFromBelowIsMirrored)
{
    // With extrusion (0, 0, -1) the object X axis becomes world -X while Y stays, so the corner at
    // x 60 is expected at -60 and its y is unchanged.
    const auto reader = read(drawing(section("ENTITIES", codes({{0, "SOLID"},
                                                                {8, "0"},
                                                                {10, "60"},
                                                                {20, "0"},
                                                                {30, "0"},
                                                                {11, "65"},
                                                                {21, "0"},
                                                                {31, "0"},
                                                                {12, "60"},
                                                                {22, "5"},
                                                                {32, "0"},
                                                                {13, "65"},
                                                                {23, "5"},
                                                                {33, "0"},
                                                                {210, "0"},
                                                                {220, "0"},
                                                                {230, "-1"}}))));
    const auto records = live(*reader);
    ASSERT_EQ(records.size(), 1u);
    // SOLID lists its last two corners crosswise: the outline runs first, second, fourth, third,
    // then back to the first. So (65, 5), given fourth, comes third here as (-65, 5). The cast is
    // unchecked and relies on the reader storing a SOLID as a LineList.
    expectPoints(static_cast<const LineList&>(*records[0]).points,
                 {{-60, 0}, {-65, 0}, {-65, 5}, {-60, 5}, {-60, 0}});
}

// Extrusion (0, 1, 1): the object X axis is world -X, its Y axis leans by
// 45 degrees, so a circle of radius 10 is an ellipse of half-axes 10 and
// 10 cos 45 in the top view.
TEST_F(DxfExtrusionPlaced, CirclesAndArcsInALeaningPlaneAreForeshortened)
{
    // cos 45 equals the square root of 0.5, so the short half-axis is about 7.071.
    const float minor = 10.0f * std::sqrt(0.5f);
    const std::string circle = codes({{0, "CIRCLE"},
                                      {8, "C"},
                                      {10, "0"},
                                      {20, "0"},
                                      {30, "0"},
                                      {40, "10"},
                                      {210, "0"},
                                      {220, "1"},
                                      {230, "1"}});
    const std::string arc = codes({{0, "ARC"},
                                   {8, "A"},
                                   {10, "0"},
                                   {20, "0"},
                                   {30, "0"},
                                   {40, "10"},
                                   {50, "0"},
                                   {51, "90"},
                                   {210, "0"},
                                   {220, "1"},
                                   {230, "1"}});
    const auto reader = read(drawing(section("ENTITIES", circle + arc)));
    const auto records = live(*reader);
    // The checks below index by file order: record 0 is the circle, record 1 the arc.
    ASSERT_EQ(records.size(), 2u);
    for (const auto* record : records) {
        SCOPED_TRACE(record->layerName);
        const auto& points = static_cast<const LineList&>(*record).points;
        // Without a lower bound an empty outline would pass the loop below unchecked.
        ASSERT_GT(points.size(), 8u);
        // Dividing each coordinate by its half-axis turns the ellipse into the unit circle, so one
        // length test fits the whole circle and the arc alike.
        for (const glm::vec2& p : points)
            EXPECT_NEAR(std::hypot(p.x / 10.0f, p.y / minor), 1.0f, 1e-4f);
    }
    const auto& whole = static_cast<const LineList&>(*records[0]).points;
    // Lying on the ellipse is not enough, since a short piece of it would do too. Reaching y =
    // -7.071 and x = -10 shows that the curve extends to both half-axes.
    EXPECT_NEAR(lowest(whole, true)->y, -minor, 1e-3f);
    EXPECT_NEAR(lowest(whole, false)->x, -10.0f, 1e-3f);
    // A full circle is stored closed, its first point repeated at the end.
    EXPECT_NEAR(glm::length(whole.front() - whole.back()), 0.0f, 1e-4f);
    const auto& quarter = static_cast<const LineList&>(*records[1]).points;
    // Angle 0 is object (10, 0), which lands at (-10, 0), and angle 90 is object (0, 10), which
    // lands at (0, -7.071). Checking front and back separately also fixes the direction: start
    // angle first.
    EXPECT_NEAR(glm::length(quarter.front() - glm::vec2(-10, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(quarter.back() - glm::vec2(0, -minor)), 0.0f, 1e-4f);
}

// A TEXT at (2, 3), 12.5 high, in the plane of `extrusion`.
std::string leaningText(const char* layer, const char* y, const char* z)
{
    // The extrusion's X is fixed at 0, so `y` and `z` alone choose the plane: ("0", "1") is flat,
    // ("1", "1") leans by 45 degrees and ("1", "0") stands upright.
    return codes({{0, "TEXT"},
                  {8, layer},
                  {10, "2"},
                  {20, "3"},
                  {30, "0"},
                  {40, "12.5"},
                  {1, "Fb"},
                  {210, "0"},
                  {220, y},
                  {230, z}});
}

// The glyphs of a TEXT in the leaning plane of (0, 1, 1) are those of the
// flat text with object X along world -X and object Y foreshortened by
// cos 45 along world -Y, as the circle above.
TEST_F(DxfExtrusionPlaced, TextInALeaningPlaneIsForeshortened)
{
    // Glyph outlines need a font file, so a machine without one fails here with a clear message
    // instead of at a later comparison.
    ASSERT_FALSE(resolveTextFontFile().empty()) << "no font for DXF text";
    const auto flatReader = read(drawing(section("ENTITIES", leaningText("T", "0", "1"))));
    const auto leaningReader = read(drawing(section("ENTITIES", leaningText("T", "1", "1"))));
    const auto flat = live(*flatReader);
    const auto leaning = live(*leaningReader);
    // Two empty lists would have equal sizes and skip the loop, so the flat text must have
    // produced something first.
    ASSERT_FALSE(flat.empty());
    ASSERT_EQ(leaning.size(), flat.size());
    const float lean = std::sqrt(0.5f);
    // Outlines and their points are paired by index, which requires both readings to yield the
    // glyphs in the same order and with the same number of points.
    for (std::size_t c = 0; c < flat.size(); ++c) {
        const auto& a = static_cast<const LineList&>(*flat[c]).points;
        const auto& b = static_cast<const LineList&>(*leaning[c]).points;
        ASSERT_EQ(a.size(), b.size());
        // The formula applies to placed coordinates, so the insertion point is projected along
        // with the glyph shapes: a point at (2, 3) is expected at (-2, -2.121).
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_LT(glm::length(b[i] - glm::vec2(-a[i].x, -lean * a[i].y)), 1e-3f);
    }
}

TEST_F(DxfExtrusionPlaced, WhatCannotBeDrawnInThePlaneIsRefusedWithWhy)
{
    // Kept apart from the entity codes so that each case can put the extrusion at its own place
    // among them: after a SOLID's corners, before an LWPOLYLINE's vertices, between an ELLIPSE's
    // axis and its ratio.
    const auto normal = [](const char* x, const char* y, const char* z) {
        return codes({{210, x}, {220, y}, {230, z}});
    };
    // `said` is the beginning of the expected message, not all of it, so a case may stop early, as
    // the upright solid does.
    struct Case
    {
        const char* name;
        std::string entity;
        const char* said;
    };
    // A normal with Z 0 makes the plane project to a line, which refuses even circles, solids and
    // text. The (0, 1, 1) cases hold shapes refused merely for leaning; bulge 1 there is a half
    // circle.
    const Case cases[] = {
        {"upright circle",
         codes({{0, "CIRCLE"}, {8, "U"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "5"}}) +
             normal("0", "1", "0"),
         "DXF drawing holds a CIRCLE (layer \"U\") whose plane stands upright to the top view"},
        {"upright solid",
         codes({{0, "SOLID"},
                {8, "S"},
                {10, "0"},
                {20, "0"},
                {30, "0"},
                {11, "1"},
                {21, "0"},
                {31, "0"},
                {12, "0"},
                {22, "1"},
                {32, "0"},
                {13, "0"},
                {23, "1"},
                {33, "0"}}) +
             normal("1", "0", "0"),
         "DXF drawing holds a SOLID (layer \"S\") whose plane stands upright"},
        {"bulged polyline leaning",
         codes({{0, "LWPOLYLINE"}, {8, "L"}, {90, "2"}, {70, "0"}}) + normal("0", "1", "1") +
             codes({{10, "0"}, {20, "0"}, {42, "1"}, {10, "2"}, {20, "0"}}),
         "DXF drawing holds an LWPOLYLINE with arcs (layer \"L\") in a plane tilted to the top "
         "view"},
        {"ellipse leaning",
         codes({{0, "ELLIPSE"},
                {8, "E"},
                {10, "0"},
                {20, "0"},
                {30, "0"},
                {11, "2"},
                {21, "0"},
                {31, "0"}}) +
             normal("0", "1", "1") + codes({{40, "0.5"}, {41, "0"}, {42, "1"}}),
         "DXF drawing holds an ELLIPSE (layer \"E\") in a plane tilted to the top view"},
        {"upright text", leaningText("X", "1", "0"),
         "DXF drawing holds a TEXT (layer \"X\") whose plane stands upright to the top view"},
    };
    // Each entity is read in a drawing of its own, because the first refusal ends the reading.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty when nothing is thrown, and an empty string cannot start with `said`, so a
        // drawing wrongly accepted fails the check below.
        std::string error;
        try {
            read(drawing(section("ENTITIES", c.entity)));
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test.
        EXPECT_EQ(error.rfind(c.said, 0), 0u) << error;
    }

    // Unbulged, a polyline in a leaning plane is its projected corners.
    const auto reader = read(
        drawing(section("ENTITIES", codes({{0, "LWPOLYLINE"}, {8, "P"}, {90, "2"}, {70, "0"}}) +
                                        normal("0", "1", "1") +
                                        codes({{10, "1"}, {20, "0"}, {10, "0"}, {20, "2"}}))));
    const auto records = live(*reader);
    ASSERT_EQ(records.size(), 1u);
    const float lean = std::sqrt(0.5f);
    // Vertex (1, 0) goes to (-1, 0) and (0, 2) to (0, -1.414). Flag 70 is 0, an open polyline, so
    // no closing point follows.
    expectPoints(static_cast<const LineList&>(*records[0]).points, {{-1, 0}, {0, -2 * lean}});
}

} // namespace
