// Drawings written in other programs' idioms read as the shapes they
// draw: over a seeded family of outlines (tests/import/DxfStyleFamily.h)
// each style of entities gives one closed outline on the outline's layer,
// within a few micrometres of the true shape both ways, of its area and
// bounds; and the faults each style showed, on small fixtures.

#include "tests/import/DxfFiles.h"
#include "tests/import/DxfStyleFamily.h"
#include "tests/import/RingCells.h"

#include "import/dxf/DxfGeometry2D.h"
#include "import/dxf/DxfReader.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using dxfstyles::Style;
using namespace dxfwrap;
using importtest::farthest;

// What the reader made on one layer: its outlines as rings (a point equal
// to its predecessor dropped), and whether each closes.
struct ReadOutline
{
    std::vector<glm::dvec2> ring;
    bool closed = false;
};

std::vector<ReadOutline> outlinesOn(const dimeDXFReader& reader, const std::string& layer)
{
    std::vector<ReadOutline> out;
    for (const auto& g : reader.geometries) {
        if (g->type == MergedType || g->layerName != layer)
            continue;
        ReadOutline o;
        if (g->type == CircleType) {
            const auto& c = static_cast<const Circle&>(*g);
            for (int k = 0; k < 3600; ++k)
                o.ring.push_back(glm::dvec2(c.center) +
                                 double(c.radius) *
                                     glm::dvec2(std::cos(2 * dxfstyles::kPi * k / 3600),
                                                std::sin(2 * dxfstyles::kPi * k / 3600)));
            o.closed = true;
        } else if (const std::vector<glm::vec2>* points = outlinePoints(*g)) {
            for (const glm::vec2& p : *points)
                if (o.ring.empty() || glm::dvec2(p) != o.ring.back())
                    o.ring.emplace_back(p);
            // Closed as the 2D operations take an outline: its ends agree
            // to within 1e-4.
            o.closed = o.ring.size() > 2 && glm::length(o.ring.front() - o.ring.back()) < 1e-4;
            if (o.closed)
                o.ring.pop_back();
        }
        out.push_back(std::move(o));
    }
    return out;
}

class DxfOtherStylesFamily : public importtest::DxfReaderFixture,
                             public ::testing::WithParamInterface<Style>
{
};

// Both ways within 5 micrometres: the reader's flattening (a micrometre
// off its arcs), the single precision of its points far from the origin,
// and a spline's fifty steps a span stay well inside.
constexpr double kShapeTolerance = 0.005;

TEST_P(DxfOtherStylesFamily, EverySeedReadsAsTheOutlineItDraws)
{
    const Style style = GetParam();
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const dxfstyles::StyledDrawing drawing = dxfstyles::makeStyledDrawing(style, seed);
        const std::string where = std::string("seed ") + std::to_string(seed) + ", style " +
                                  dxfstyles::styleName(style) + " (" + drawing.description + ")";
        std::unique_ptr<dimeDXFReader> reader;
        try {
            reader = read(drawing.text);
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << ": refused: " << e.what();
            continue;
        }
        const std::vector<ReadOutline> outlines = outlinesOn(*reader, drawing.layer);
        if (outlines.size() != 1u) {
            ADD_FAILURE() << where << ": " << outlines.size() << " outlines on the layer";
            continue;
        }
        const ReadOutline& read = outlines.front();
        EXPECT_TRUE(read.closed) << where << ": the outline is open";
        if (read.ring.size() < 3)
            continue;
        const double area = std::abs(dxfstyles::signedRingArea(read.ring));
        glm::dvec2 low(1e18), high(-1e18);
        for (const glm::dvec2& p : read.ring) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        const double away = farthest(read.ring, drawing.truth);
        const double missed = farthest(drawing.truth, read.ring);
        std::printf("[ style ] %s | seed %u | area %.4f of %.4f | off %.4f | missed %.4f\n",
                    dxfstyles::styleName(style), seed, area, drawing.area, away, missed);
        EXPECT_LE(away, kShapeTolerance) << where << ": a read point off the true outline";
        EXPECT_LE(missed, kShapeTolerance) << where << ": the true outline missed";
        const double length =
            2.0 * ((drawing.high.x - drawing.low.x) + (drawing.high.y - drawing.low.y));
        EXPECT_NEAR(area, drawing.area, kShapeTolerance * length) << where;
        EXPECT_NEAR(low.x, drawing.low.x, kShapeTolerance) << where;
        EXPECT_NEAR(low.y, drawing.low.y, kShapeTolerance) << where;
        EXPECT_NEAR(high.x, drawing.high.x, kShapeTolerance) << where;
        EXPECT_NEAR(high.y, drawing.high.y, kShapeTolerance) << where;
    }
}

using DxfOtherStyles = importtest::DxfReaderFixture;
using importtest::codes;
using importtest::drawing;
using importtest::lineEntity;
using importtest::section;

std::string vertex(const char* x, const char* y, const char* bulge = nullptr)
{
    std::string v = codes({{0, "VERTEX"}, {8, "P"}, {10, x}, {20, y}, {30, "0"}});
    return bulge ? v + codes({{42, bulge}}) : v;
}

std::string unitsHeader(const char* insunits)
{
    return section("HEADER", codes({{9, "$INSUNITS"}, {70, insunits}}));
}

// Old-style polylines keep their bulges: a half round of radius 1 from
// (0, 0) to (2, 0) passes (1, -1); drawn from (0, 10) to (2, 10) under the
// mirrored object system, whose X runs the other way, it passes (-1, 9).
TEST_F(DxfOtherStyles, OldPolylinesKeepTheirBulges)
{
    const std::string plain = codes({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, "0"}}) +
                              vertex("0", "0", "1") + vertex("2", "0") +
                              codes({{0, "SEQEND"}, {8, "P"}});
    const std::string mirrored = codes({{0, "POLYLINE"},
                                        {8, "P"},
                                        {66, "1"},
                                        {70, "0"},
                                        {210, "0"},
                                        {220, "0"},
                                        {230, "-1"}}) +
                                 vertex("0", "10", "1") + vertex("2", "10") +
                                 codes({{0, "SEQEND"}, {8, "P"}});
    for (const auto& [text, through, end] :
         {std::tuple{plain, glm::vec2(1, -1), glm::vec2(2, 0)},
          std::tuple{mirrored, glm::vec2(-1, 9), glm::vec2(-2, 10)}}) {
        const auto reader = read(drawing(section("ENTITIES", text)));
        const auto records = live(*reader);
        ASSERT_EQ(records.size(), 1u);
        const auto& points = static_cast<const LineList&>(*records[0]).points;
        EXPECT_GT(points.size(), 30u);
        EXPECT_EQ(points.back(), end);
        float nearest = 1e9f;
        for (const glm::vec2& p : points)
            nearest = std::min(nearest, glm::length(p - through));
        EXPECT_LT(nearest, 1e-3f);
    }
}

// The header's $INSUNITS: an inch drawing's lengths become millimetres;
// unitless and millimetre drawings stay as stored.
TEST_F(DxfOtherStyles, InchDrawingsAreReadInMillimetres)
{
    const std::string entities =
        section("ENTITIES",
                lineEntity("0", "0", "0", "1", "0") +
                    codes({{0, "CIRCLE"}, {8, "C"}, {10, "2"}, {20, "0"}, {30, "0"}, {40, "0.5"}}));
    for (const auto& [units, factor] : {std::pair{"1", 25.4f}, std::pair{"4", 1.0f},
                                        std::pair{"0", 1.0f}, std::pair{"5", 10.0f}}) {
        const auto reader = read(drawing(unitsHeader(units) + entities));
        const auto records = live(*reader);
        ASSERT_EQ(records.size(), 2u) << units;
        EXPECT_NEAR(static_cast<const LineList&>(*records[0]).points.back().x, factor, 1e-5f)
            << units;
        const auto& circle = static_cast<const Circle&>(*records[1]);
        EXPECT_NEAR(circle.center.x, 2.0f * factor, 1e-5f) << units;
        EXPECT_NEAR(circle.radius, 0.5f * factor, 1e-5f) << units;
    }
}

// What the reader cannot draw is refused with the reason, never left out.
TEST_F(DxfOtherStyles, CurvesThatCannotBeDrawnAreRefusedWithTheReason)
{
    const std::string climbing =
        codes({{0, "POLYLINE"}, {8, "R"}, {66, "1"}, {70, "8"}}) +
        codes({{0, "VERTEX"}, {8, "R"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "32"}}) +
        codes({{0, "VERTEX"}, {8, "R"}, {10, "1"}, {20, "0"}, {30, "2"}, {70, "32"}}) +
        codes({{0, "SEQEND"}, {8, "R"}});
    const std::string fitted = codes({{0, "SPLINE"},
                                      {8, "S"},
                                      {70, "8"},
                                      {71, "3"},
                                      {72, "0"},
                                      {73, "0"},
                                      {74, "3"},
                                      {11, "0"},
                                      {21, "0"},
                                      {31, "0"},
                                      {11, "1"},
                                      {21, "1"},
                                      {31, "0"},
                                      {11, "2"},
                                      {21, "0"},
                                      {31, "0"}});
    for (const auto& [text, said] :
         {std::pair{climbing, "3D polyline that does not lie flat (layer \"R\")"},
          std::pair{fitted, "SPLINE given by fit points alone (layer \"S\")"}}) {
        try {
            read(drawing(section("ENTITIES", lineEntity("0", "0", "0", "1", "0") + text)));
            ADD_FAILURE() << "read without a word: " << said;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << e.what();
        }
    }
}

// A line drawn twice over itself, either way, is one line; a circle
// twice is one circle.
TEST_F(DxfOtherStyles, RepeatedEntitiesAreReadOnce)
{
    const std::string circle =
        codes({{0, "CIRCLE"}, {8, "A"}, {10, "5"}, {20, "5"}, {30, "0"}, {40, "1"}});
    const auto reader = read(drawing(section(
        "ENTITIES", lineEntity("A", "0", "0", "1", "0") + lineEntity("A", "1", "0", "0", "0") +
                        lineEntity("A", "1", "0", "1", "1") + circle + circle +
                        lineEntity("B", "0", "0", "1", "0"))));
    const auto records = live(*reader);
    ASSERT_EQ(records.size(), 3u);
    expectPoints(static_cast<const LineList&>(*records[0]).points,
                 {{0, 0}, {1, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(records[1]->type, CircleType);
    EXPECT_EQ(records[2]->layerName, "B");
}

// An INSERT with columns and rows places the block once a cell, along
// its own turned axes: a unit line in a 3 x 2 array 10 and 20 apart,
// turned 90 degrees at (5, 5), inside a block placed twice (nested).
TEST_F(DxfOtherStyles, InsertArraysPlaceTheBlockInEveryCell)
{
    const std::string array = codes({{0, "INSERT"},
                                     {8, "0"},
                                     {2, "B"},
                                     {10, "5"},
                                     {20, "5"},
                                     {30, "0"},
                                     {50, "90"},
                                     {70, "3"},
                                     {71, "2"},
                                     {44, "10"},
                                     {45, "20"}});
    const auto reader =
        read(drawing(section("BLOCKS", importtest::block("B", lineEntity("0", "0", "0", "1", "0")) +
                                           importtest::block("A", array)) +
                     section("ENTITIES", importtest::insert("A", "W", "0", "0", "0") +
                                             importtest::insert("A", "W", "100", "0", "0"))));
    const auto records = live(*reader);
    ASSERT_EQ(records.size(), 12u);
    std::vector<glm::vec2> starts;
    for (const Geometry2D* record : records) {
        const auto& points = static_cast<const LineList&>(*record).points;
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(glm::length(points[1] - points[0] - glm::vec2(0, 1)), 0.0f, 1e-5f);
        starts.push_back(points[0]);
    }
    // Columns run along the turned X (world Y), rows along the turned Y
    // (world -X).
    for (float x0 : {0.0f, 100.0f})
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                const glm::vec2 at(x0 + 5.0f - 20.0f * row, 5.0f + 10.0f * column);
                EXPECT_TRUE(
                    std::any_of(starts.begin(), starts.end(),
                                [&](const glm::vec2& p) { return glm::length(p - at) < 1e-4f; }))
                    << at.x << ", " << at.y;
            }
}

// A polygon or polyface mesh written as a POLYLINE is a surface, as a
// 3DFACE is, not an outline: its vertices joined in file order made a
// zig-zag through the mesh. A spline-fit polyline is its fitted curve,
// not its frame.
TEST_F(DxfOtherStyles, PolylineMeshesAreNoOutlinesAndFitPolylinesTheirCurve)
{
    const auto v = [](const char* layer, const char* x, const char* y, const char* flags) {
        return codes({{0, "VERTEX"}, {8, layer}, {10, x}, {20, y}, {30, "0"}, {70, flags}});
    };
    const std::string fit = codes({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, "4"}, {75, "6"}}) +
                            v("P", "0", "0", "16") + v("P", "10", "10", "16") +
                            v("P", "20", "0", "16") + v("P", "0", "0", "8") +
                            v("P", "10", "5", "8") + v("P", "20", "0", "8") +
                            codes({{0, "SEQEND"}, {8, "P"}});
    const std::string polyface =
        codes({{0, "POLYLINE"}, {8, "M"}, {66, "1"}, {70, "64"}, {71, "3"}, {72, "1"}}) +
        v("M", "0", "0", "192") + v("M", "10", "0", "192") + v("M", "0", "10", "192") +
        codes({{0, "VERTEX"},
               {8, "M"},
               {10, "0"},
               {20, "0"},
               {30, "0"},
               {70, "128"},
               {71, "1"},
               {72, "2"},
               {73, "3"}}) +
        codes({{0, "SEQEND"}, {8, "M"}});
    const std::string grid =
        codes({{0, "POLYLINE"}, {8, "G"}, {66, "1"}, {70, "16"}, {71, "2"}, {72, "2"}}) +
        v("G", "0", "0", "64") + v("G", "0", "5", "64") + v("G", "5", "0", "64") +
        v("G", "5", "5", "64") + codes({{0, "SEQEND"}, {8, "G"}});
    const auto reader = read(drawing(section("ENTITIES", fit + polyface + grid)));
    const auto records = live(*reader);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->layerName, "P");
    expectPoints(static_cast<const LineList&>(*records[0]).points, {{0, 0}, {10, 5}, {20, 0}});
}

// Ends meet within what the file's digits can tell apart, and never
// farther: an arc worked out from a centre and radius written with six
// digits ends 0.0005 from the line written to meet it, and the two close
// one outline; the same gap in a file that writes every digit is a gap,
// and ends a hundredth apart stay apart in a file of any precision.
TEST_F(DxfOtherStyles, EndsMeetWithinTheDigitsTheFileWasWrittenWith)
{
    const std::string halfRound = codes({{0, "ARC"},
                                         {8, "P"},
                                         {10, "123.456"},
                                         {20, "234.567"},
                                         {30, "0"},
                                         {40, "45.6785"},
                                         {50, "0"},
                                         {51, "180"}});
    const auto lwpolyline = [](std::initializer_list<const char*> xy) {
        std::string text =
            codes({{0, "LWPOLYLINE"}, {8, "P"}, {90, std::to_string(xy.size() / 2)}, {70, "0"}});
        for (auto it = xy.begin(); it != xy.end(); it += 2)
            text += codes({{10, it[0]}, {20, it[1]}});
        return text;
    };
    struct Case
    {
        const char* what;
        std::string entities;
        // Outlines on layer "P" and how many of them are closed.
        std::size_t outlines, closed;
        // Drawn in inches ($INSUNITS 1): the digits are the file's own,
        // a step of 0.00001 inch at 5 inches.
        bool inches = false;
    };
    const Case cases[] = {
        {"six digits: the arc's end 0.0005 from the line's",
         halfRound + lineEntity("P", "169.135", "234.567", "77.7775", "234.567"), 1, 1},
        {"every digit: the same gap stays a gap (the other end meets)",
         halfRound + lineEntity("P", "169.135000000001", "234.567", "77.7775", "234.567"), 1, 0},
        {"six digits: an open polyline whose last point is one digit (0.001) from its first",
         lwpolyline({"150.25", "100.5", "180.25", "100.5", "180.25", "130.5", "150.251", "100.5"}),
         1, 1},
        {"six digits: lines whose ends lie 0.01 apart",
         lineEntity("P", "100.5", "100.5", "150.5", "100.5") +
             lineEntity("P", "150.51", "100.5", "150.51", "140.123") +
             lineEntity("P", "150.51", "140.123", "100.5", "100.51"),
         2, 0},
        {"six digits at 1000 mm: lines whose ends lie 0.01 apart",
         lineEntity("P", "1000.12", "0", "1234.51", "0") +
             lineEntity("P", "1234.52", "0", "1234.52", "20"),
         2, 0},
        {"six digits: a run of segments 0.001 long stays open",
         lwpolyline({"100.001", "100.001", "100.002", "100.001", "100.003", "100.002", "100.002",
                     "100.003"}),
         1, 0},
        {"six digits in inches: the last point two digits (0.0005 mm) from the first",
         lwpolyline({"4.5", "3.5", "5.5", "3.5", "5.5", "4.5", "4.50002", "3.5"}), 1, 1, true},
        {"six digits in inches: the last point five digits (0.0013 mm) from the first",
         lwpolyline({"4.5", "3.5", "5.5", "3.5", "5.5", "4.5", "4.50005", "3.5"}), 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reader = read(drawing((c.inches ? unitsHeader("1") : std::string()) +
                                         section("ENTITIES", c.entities)));
        std::size_t outlines = 0, closed = 0;
        for (const Geometry2D* record : live(*reader)) {
            const std::vector<glm::vec2>* points = outlinePoints(*record);
            if (!points || record->layerName != "P")
                continue;
            ++outlines;
            closed += points->front() == points->back();
        }
        EXPECT_EQ(outlines, c.outlines);
        EXPECT_EQ(closed, c.closed);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, DxfOtherStylesFamily, ::testing::ValuesIn(dxfstyles::allStyles()),
                         [](const ::testing::TestParamInfo<Style>& info) {
                             std::string name = dxfstyles::styleName(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
