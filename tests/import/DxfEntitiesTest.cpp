// DXF entities through dime into joined world records: lines, arcs under a
// mirrored object coordinate system, solids, polylines, block inserts and
// the guards against cyclic blocks, long numbers and the comma locale.

#include "geometry/MathConstants.h"
#include "tests/import/DxfFiles.h"
#include "tests/import/ImportFiles.h"

#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "import/dxf/DxfReader.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

using importtest::ImportFolder;
using namespace dxfwrap;

using importtest::block;
using importtest::codes;
using importtest::drawing;
using importtest::insert;
using importtest::lineEntity;
using importtest::section;
using DxfEntities = importtest::DxfReaderFixture;

// Lines whose ends meet become one record only when they share a layer.
TEST_F(DxfEntities, LinesJoinOnOneLayerAndStayApartOnTwo)
{
    // The second line is drawn from (1, 1) to (1, 0), so it touches the first with its end, not
    // its start, and has to be turned round to continue from (1, 0).
    const auto joined = read(drawing(section("ENTITIES", lineEntity("A", "0", "0", "1", "0") +
                                                             lineEntity("A", "1", "1", "1", "0"))));
    // A line that was joined keeps its slot in the list and is only retyped as MergedType, so the
    // raw count stays at 2. The points are kept as pairs, one per segment, which is why (1, 0)
    // appears twice.
    ASSERT_EQ(joined->geometries.size(), 2u);
    EXPECT_EQ(joined->geometries[1]->type, MergedType);
    expectPoints(static_cast<const LineList&>(*joined->geometries[0]).points,
                 {{0, 0}, {1, 0}, {1, 0}, {1, 1}});

    // The same coordinates as above, so only the layer can keep the two apart.
    const auto apart = read(drawing(section("ENTITIES", lineEntity("A", "0", "0", "1", "0") +
                                                            lineEntity("B", "1", "1", "1", "0"))));
    EXPECT_EQ(live(*apart).size(), 2u);
}

// With an extrusion of (0, 0, -1) the object's X axis points along the world's -X while Y stays,
// so (x, y) is drawn at (-x, y).
TEST_F(DxfEntities, ArcUnderMirroredOcsRunsFromTheImageOfItsStart)
{
    const auto reader = read(drawing(section("ENTITIES", codes({{0, "ARC"},
                                                                {8, "0"},
                                                                {10, "0"},
                                                                {20, "0"},
                                                                {30, "0"},
                                                                {40, "1"},
                                                                {210, "0"},
                                                                {220, "0"},
                                                                {230, "-1"},
                                                                {50, "0"},
                                                                {51, "90"}}))));
    ASSERT_EQ(reader->geometries.size(), 1u);
    ASSERT_EQ(reader->geometries[0]->type, ArcType);
    const auto& arc = static_cast<const Arc&>(*reader->geometries[0]);
    // The start at 0 degrees, (1, 0), lands on (-1, 0), and the end at 90 degrees stays on (0, 1).
    // The angles are stored in rising order, from pi / 2 to pi, while the points run from the
    // image of the start, so the first point lies at endAngle and the last at startAngle.
    EXPECT_NEAR(arc.startAngle, 1.5707963f, 1e-5f);
    EXPECT_NEAR(arc.endAngle, Math::kPiF, 1e-5f);
    EXPECT_NEAR(glm::length(arc.points.front() - glm::vec2(-1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(arc.points.back() - glm::vec2(0, 1)), 0.0f, 1e-5f);
}

TEST_F(DxfEntities, SolidsAndPolylinesBecomeOutlines)
{
    // A SOLID gives its corners in a zigzag: (0, 0), (1, 0), (0, 1), (1, 1). The outline has to
    // visit the fourth before the third, or its edges would cross, and it repeats the first corner
    // to close.
    const std::string solid = codes({{0, "SOLID"},
                                     {8, "0"},
                                     {10, "0"},
                                     {20, "0"},
                                     {30, "0"},
                                     {11, "1"},
                                     {21, "0"},
                                     {31, "0"},
                                     {12, "0"},
                                     {22, "1"},
                                     {32, "0"},
                                     {13, "1"},
                                     {23, "1"},
                                     {33, "0"}});
    // Each vertex is written on layer "P", whichever polyline holds it; the test compares points
    // and the number of records, not layers.
    auto vertex = [](const char* x, const char* y) {
        return codes({{0, "VERTEX"}, {8, "P"}, {10, x}, {20, y}, {30, "0"}});
    };
    // Flagged closed (70 is 1) and also ending on its first vertex. Closing it must not add
    // another (5, 5), so three points are expected, not four.
    const std::string closedRepeating = codes({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, "1"}}) +
                                        vertex("5", "5") + vertex("6", "5") + vertex("5", "5") +
                                        codes({{0, "SEQEND"}, {8, "P"}});
    const std::string open = codes({{0, "POLYLINE"}, {8, "Q"}, {66, "1"}, {70, "0"}}) +
                             vertex("10", "0") + vertex("11", "0") + vertex("11", "1") +
                             codes({{0, "SEQEND"}, {8, "Q"}});
    // A 70 of 8 marks a 3D polyline.
    const std::string threeD = codes({{0, "POLYLINE"}, {8, "R"}, {66, "1"}, {70, "8"}}) +
                               vertex("20", "0") + vertex("21", "0") +
                               codes({{0, "SEQEND"}, {8, "R"}});
    // The four outlines lie apart and touch nowhere, so none can join another, and the records
    // come back in the order of the file.
    const auto reader = read(drawing(section("ENTITIES", solid + closedRepeating + open + threeD)));
    const auto records = live(*reader);
    // A 3D polyline lying flat is read in X and Y like the others.
    ASSERT_EQ(records.size(), 4u);
    expectPoints(static_cast<const LineList&>(*records[3]).points, {{20, 0}, {21, 0}});
    expectPoints(static_cast<const LineList&>(*records[0]).points,
                 {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    expectPoints(static_cast<const LineList&>(*records[1]).points, {{5, 5}, {6, 5}, {5, 5}});
    expectPoints(static_cast<const LineList&>(*records[2]).points, {{10, 0}, {11, 0}, {11, 1}});
}

TEST_F(DxfEntities, CurvesAreSampledThroughTheReader)
{
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. From (0, 0)
    // to (2, 0) it has centre (1, 0) and radius 1, and being counterclockwise it passes below,
    // through (1, -1). That is the middle one of the 37 points, index 18.
    const std::string bulged = codes({{0, "LWPOLYLINE"},
                                      {8, "L"},
                                      {90, "2"},
                                      {70, "0"},
                                      {10, "0"},
                                      {20, "0"},
                                      {42, "1"},
                                      {10, "2"},
                                      {20, "0"}});
    // Code 11 gives the end of the major axis relative to the centre, so the half-axes are 2 and 2
    // * 0.5 = 1, and a quarter turn from (12, 0) ends on (10, 1).
    const std::string ellipse = codes({{0, "ELLIPSE"},
                                       {8, "E"},
                                       {10, "10"},
                                       {20, "0"},
                                       {30, "0"},
                                       {11, "2"},
                                       {21, "0"},
                                       {31, "0"},
                                       {40, "0.5"},
                                       {41, "0"},
                                       {42, "1.5707963"}});
    const auto reader = read(drawing(section("ENTITIES", bulged + ellipse)));
    const auto records = live(*reader);
    ASSERT_EQ(records.size(), 2u);
    const auto& arc = static_cast<const LineList&>(*records[0]).points;
    ASSERT_EQ(arc.size(), 37u);
    EXPECT_NEAR(arc[18].y, -1.0f, 1e-5f);
    const auto& quarter = static_cast<const LineList&>(*records[1]).points;
    // The end parameter is written just short of pi / 2, so the samples are the whole degrees 0 to
    // 89 and then the end itself: 91. Rounded up instead, it would let in 90 degrees as well and
    // make 92.
    ASSERT_EQ(quarter.size(), 91u);
    EXPECT_NEAR(glm::length(quarter.back() - glm::vec2(10, 1)), 0.0f, 1e-5f);
}

// The expected lines follow from the block's line (0, 0) to (1, 0) turned by 90 degrees, which
// points it along +Y, and placed at (5, 5).
TEST_F(DxfEntities, InsertsRotateMirrorScaleAndLendTheirLayer)
{
    struct Case
    {
        const char* what;
        // Text for the Z of the extrusion. "-1" mirrors the insertion point along with the block:
        // the line (5, 5) to (5, 6) is drawn from (-5, 5) to (-5, 6).
        const char* extrusionZ;
        const char* scale;
        std::vector<glm::vec2> line;
    };
    const Case cases[] = {
        {"rotated", "1", "1", {{5, 5}, {5, 6}}},
        {"scaled", "1", "2", {{5, 5}, {5, 7}}},
        {"mirrored", "-1", "1", {{-5, 5}, {-5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reader = read(
            drawing(section("BLOCKS", block("B", lineEntity("0", "0", "0", "1", "0"))) +
                    section("ENTITIES", insert("B", "W", "5", "5", "90", c.extrusionZ, c.scale))));
        const auto records = live(*reader);
        ASSERT_EQ(records.size(), 1u);
        // The line is on layer "0": it takes the INSERT's layer.
        EXPECT_EQ(records[0]->layerName, "W");
        expectPoints(static_cast<const LineList&>(*records[0]).points, c.line);
    }

    // Entities before the blocks: the insert finds no block yet.
    const auto early =
        read(drawing(section("ENTITIES", insert("B", "W", "5", "5", "0")) +
                     section("BLOCKS", block("B", lineEntity("0", "0", "0", "1", "0")))));
    // An INSERT of an unknown block is passed over without an error, and the block read later is
    // not placed after the fact.
    EXPECT_TRUE(early->geometries.empty());
}

// The block holds an INSERT of itself, so placing it would never end without the limit. The chain
// is cut quietly: the read succeeds and keeps what was placed so far. The exact count also catches
// a limit that is off by one.
TEST_F(DxfEntities, SelfInsertingBlocksStopAtTheDepthLimit)
{
    const auto reader =
        read(drawing(section("BLOCKS", block("C", lineEntity("0", "0", "0", "1", "0") +
                                                      insert("C", "0", "0", "2", "0"))) +
                     section("ENTITIES", insert("C", "0", "0", "0", "0"))));
    // One line for the top insert and one for each nested level up to the
    // limit; nothing joins (the copies are 2 apart).
    EXPECT_EQ(reader->geometries.size(), std::size_t(kMaxInsertDepth + 1));
}

TEST_F(DxfEntities, BlocksInsertingThemselvesTwiceAreRefusedAsTooLarge)
{
    // Each level doubles the placements: two to the 32nd at the depth limit.
    for (const std::string& own : {std::string(), lineEntity("0", "0", "0", "1", "0")}) {
        SCOPED_TRACE(own.empty() ? "inserts only" : "a line and inserts");
        const std::string twice = insert("C", "0", "0", "2", "0") + insert("C", "0", "0", "0", "2");
        try {
            read(drawing(section("BLOCKS", block("C", own + twice)) +
                         section("ENTITIES", insert("C", "0", "0", "0", "0"))));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            // rfind from position 0 can match only at the start, so this tests for a prefix and
            // leaves the rest of the message free.
            EXPECT_EQ(std::string(e.what()).rfind("DXF drawing is too large", 0), 0u) << e.what();
        }
    }
}

TEST_F(DxfEntities, NumbersReadTheSameUnderACommaLocale)
{
    // With a null name setlocale only reports the current locale. The text it points to may be
    // overwritten by the next call, hence the copy before the locale is changed.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // A null result means the locale is not installed and the old one is still in force; the read
    // then proves nothing, and the test is skipped below.
    const bool haveComma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const auto reader = read(drawing(section("ENTITIES", lineEntity("0", "0", "0", "12.5", "0"))));
    // Restored before the skip and the assertions, which return from the test and would leave the
    // comma locale to the tests after it.
    std::setlocale(LC_ALL, saved.c_str());
    if (!haveComma)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    ASSERT_EQ(reader->geometries.size(), 1u);
    // A parser that followed the locale would stop at the point and give 12.
    EXPECT_FLOAT_EQ(static_cast<const LineList&>(*reader->geometries[0]).points[1].x, 12.5f);
}

TEST_F(DxfEntities, UnreadableFilesAndLongNumbersAreRefused)
{
    struct Case
    {
        const char* what;
        // The whole file as written to disk. Rows that must break the section structure spell it
        // out instead of using drawing().
        std::string text;
    };
    const Case cases[] = {
        {"600 digits",
         drawing(
             section("ENTITIES", lineEntity("0", "0", "0", std::string(600, '7').c_str(), "0")))},
        {"not a drawing", "hello\n"},
        // A code line that is not a number, then the end inside an entity:
        // dime itself would dereference null here.
        {"malformed code line", "0\nSECTION\n2\nENTITIES\n0LI//////NE///\xcf\xae"
                                "EOF\n"},
        {"value missing", "0\nSECTION\n2\nENTITIES\n0\n"},
        // A last value of blanks with no line end: dime compares the null
        // name it reads there.
        {"blank last value", "0\nSECTION\n2\nENTITIES\n0\n "},
        {"blank last value in a block", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n0\n\t"},
        // Control points stated but not given: dime would hand out a null
        // array for them.
        {"spline short of its control points", drawing(section("ENTITIES", codes({{0, "SPLINE"},
                                                                                  {8, "S"},
                                                                                  {71, "1"},
                                                                                  {72, "0"},
                                                                                  {73, "2"},
                                                                                  {10, "0"},
                                                                                  {20, "0"},
                                                                                  {30, "0"}})))},
        {"spline points before their count", drawing(section("ENTITIES", codes({{0, "SPLINE"},
                                                                                {8, "S"},
                                                                                {71, "1"},
                                                                                {10, "0"},
                                                                                {20, "0"},
                                                                                {30, "0"},
                                                                                {73, "1"}})))},
        {"empty", ""},
        // A section named by an empty or blank value: dime takes the next
        // line for its name and then compares a null string at the end.
        {"section without a name", "0\nSECTION\n2\n\n0\nEOF\n"},
        {"section with a blank name", "0\nSECTION\n2\n  \n0\nEOF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed expectation lets the loop go on, so one run names each row that was read or
        // threw another type.
        EXPECT_THROW(read(c.text), std::runtime_error);
    }
    // EXPECT_THROW drops the exception, so this text is read again to compare its message. That it
    // throws at all is settled by the "not a drawing" row.
    try {
        read("hello\n");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DXF file could not be read");
    }
}

TEST_F(DxfEntities, DxfImportGivesOneGroupPerLayerInNameOrder)
{
    // Four lines end to end around a unit square. They must join into a single mesh, since each
    // layer is expected to hold just one.
    const std::string contour =
        lineEntity("b", "0", "0", "1", "0") + lineEntity("b", "1", "0", "1", "1") +
        lineEntity("b", "1", "1", "0", "1") + lineEntity("b", "0", "1", "0", "0");
    const std::string circle =
        codes({{0, "CIRCLE"}, {8, "A"}, {10, "5"}, {20, "5"}, {30, "0"}, {40, "2"}});
    const std::string arc = codes(
        {{0, "ARC"}, {8, "a"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "0"}, {51, "90"}});
    // A POINT makes no mesh, so layer "P" gets no group and three groups are expected, not four.
    const std::string point = codes({{0, "POINT"}, {8, "P"}, {10, "0"}, {20, "0"}, {30, "0"}});
    // The name has to end in .dxf, as the loader is told to go by the extension.
    const std::string file =
        write("two layers.dxf", drawing(section("ENTITIES", contour + circle + arc + point)));
    LoadingManager loader;
    const std::vector<Mesh*> groups =
        loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
    ASSERT_EQ(groups.size(), 3u) << loader.lastError();
    // Names sort by character code, capitals first, and "A" and "a" are two layers. The file has
    // them in the order b, A, a, so keeping the file's order would fail.
    const char* names[] = {"A", "a", "b"};
    // The prefix tells what the mesh was made from, in step with the names above; the joined
    // contour counts as a spline.
    const char* prefixes[] = {"circle_", "arc_", "spline_"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(groups[i]->name, names[i]);
        EXPECT_EQ(groups[i]->kind, MeshType::ModelLayer);
        std::vector<Mesh*> lines;
        for (Mesh* child : groups[i]->children)
            if (child->kind == MeshType::Vector2D)
                lines.push_back(child);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->name, prefixes[i] + lines[0]->uuid);
    }
    // The circle reaches furthest right: centre 5 plus radius 2. The square and the arc end at 1.
    EXPECT_NEAR(loader.contentBox.max.x, 7.0f, 1e-4f);
    EXPECT_EQ(loader.loadedMeshes, groups);
    loader.release();
}

} // namespace
