// The stage-4 region builder from an intersections file to a regions file.

#include "tests/toolpath/fouraxis/rest/RestSliceFixtures.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"

#include <QTemporaryDir>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace rt = brenwick::test::rest;
using Path4d::MiddleToolStage4Regions;
using Path4d::Stage4RegionSettings;

// The builder compares this line exactly: the tests below show that a trailing blank or carriage
// return makes it invalid. It has no newline here, so a test can append the ending it wants. Its
// 17 names set the field count a row needs, and error messages count columns from 1, so segment_id
// is column 5.
const std::string kInputHeader =
    "slice_role,slice_layer,polygon_id,offset_level,segment_id,x0_mm,y0_mm,z0_mm,x1_mm,y1_mm,"
    "z1_mm,dir0_x,dir0_y,dir0_z,dir1_x,dir1_y,dir1_z";
// Ends in its newline, unlike the input header, because it is compared as the whole output when
// there are no segments.
const std::string kRegionsHeader =
    "spatial_region_id,exit_branch_id,machining_region_id,pass_id,slice_layer,polygon_id,"
    "offset_level,source_segment,x0_mm,y0_mm,z0_mm,x1_mm,y1_mm,z1_mm,dir_x,dir_y,dir_z\n";

// Owns a temporary folder and silences the report sink for as long as it lives. Nested instances
// must end in reverse order, as locals do, so that the outermost puts the original sink back last.
struct RegionFiles
{
    // Must stay the first member: the two paths below are built from it during initialisation.
    QTemporaryDir dir;
    std::string input = dir.filePath("intersections.csv").toStdString();
    std::string output = dir.filePath("regions.csv").toStdString();
    FourAxis::ReportSink previous =
        FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
    ~RegionFiles() { FourAxis::SetReportSink(previous); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // build reads it. Binary mode keeps the \r and \n bytes as given.
    void write(const std::string& text) const { std::ofstream(input, std::ios::binary) << text; }
    Path4d::Stage4RegionResult build(const Stage4RegionSettings& settings = {}) const
    {
        return MiddleToolStage4Regions::Build(input, output, settings);
    }
    // Turns a throw into its message. A build that succeeds gives "no error", so a missing
    // exception shows up as a text mismatch.
    std::string error(const Stage4RegionSettings& settings = {}) const
    {
        try {
            build(settings);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }
};

// One 17-field row: a segment along X at y 0.5 and z 1, whatever the layer, with both directions
// +Y. The id is text so that malformed numbers can be passed through.
std::string row(const char* role, int layer, int polygon, int level, const char* id, double x0,
                double x1)
{
    return fmt::format("{},{},{},{},{},{},0.5,1,{},0.5,1,0,1,0,0,1,0\n", role, layer, polygon,
                       level, id, x0, x1);
}

TEST(Stage4RegionFiles, RowsReadInFileOrderAndTheFileFormEqualsTheMemoryForm)
{
    RegionFiles f;
    ASSERT_TRUE(f.dir.isValid());
    f.write(kInputHeader + "\n");
    const auto none = f.build();
    EXPECT_TRUE(none.Segments.empty());
    EXPECT_EQ(rt::readText(f.output), kRegionsHeader);

    // Lines of 16 and 18 fields and a blank line are skipped; a trailing
    // comma adds no field, a trailing carriage return and leading blanks
    // read, the role column is not read.
    f.write(kInputHeader + "\n" + row("layer", 2, 0, 1, "7", 0, 1) +
            "layer,2,0,1,8,1,0.5,1,2,0.5,1,0,1,0,0,1\n" +
            "layer,2,0,1,8,1,0.5,1,2,0.5,1,0,1,0,0,1,0,9\n" + "\n" +
            row("anything", 2, 0, 1, " 9", 1, 2) + "layer,3,1,0,10,0,0,3,1,0,3,0,-1,0,0,-1,0,\n" +
            "layer,3,1,0,11,1,0,3,2,0,3,0,-1,0,0,-1,-4e-7\r\n");
    const auto r = f.build();
    // Seven lines follow the header; ids 7, 9, 10 and 11 survive, while both rows with id 8 and
    // the blank line drop out.
    ASSERT_EQ(r.Segments.size(), 4u);
    EXPECT_EQ(r.Segments[0].SourceSegment, 7u);
    EXPECT_EQ(r.Segments[1].SourceSegment, 9u);
    EXPECT_EQ(r.Segments[3].SourceSegment, 11u);
    EXPECT_EQ(r.Segments[3].End, glm::dvec3(2, 0, 3));

    // The same segments in memory give the same result, and the file holds
    // it in six-decimal text (a tiny negative written as -0.000000).
    std::vector<Path4d::MiddleIntersectionSegment> memory(4);
    const double xs[4][2] = {{0, 1}, {1, 2}, {0, 1}, {1, 2}};
    for (std::size_t i = 0; i < 4; ++i) {
        auto& s = memory[i];
        s.SliceLayer = i < 2 ? 2 : 3;
        s.PolygonId = i < 2 ? 0 : 1;
        s.OffsetLevel = i < 2 ? 1 : 0;
        // Gives 7 and 9 for the first two, then 10 and 11, matching the rows that were kept.
        s.SegmentId = std::uint64_t(i < 2 ? 7 + 2 * i : 8 + i);
        s.Start = {xs[i][0], i < 2 ? 0.5 : 0.0, i < 2 ? 1.0 : 3.0};
        s.End = {xs[i][1], i < 2 ? 0.5 : 0.0, i < 2 ? 1.0 : 3.0};
        s.StartDirection = i < 2 ? glm::dvec3(0, 1, 0) : glm::dvec3(0, -1, 0);
        s.EndDirection = i < 2 ? glm::dvec3(0, 1, 0) : glm::dvec3(0, -1, i == 3 ? -4e-7 : 0.0);
    }
    const auto inMemory = MiddleToolStage4Regions::Build(memory, {});
    std::string expected = kRegionsHeader;
    ASSERT_EQ(inMemory.Segments.size(), r.Segments.size());
    for (std::size_t i = 0; i < r.Segments.size(); ++i) {
        const auto& a = r.Segments[i];
        const auto& b = inMemory.Segments[i];
        // Compared without tolerance: both forms must reach the very same doubles, so parsing may
        // not lose precision.
        EXPECT_EQ(a.PassId, b.PassId);
        EXPECT_EQ(a.MachiningRegionId, b.MachiningRegionId);
        EXPECT_EQ(a.SpatialRegionId, b.SpatialRegionId);
        EXPECT_EQ(a.Direction, b.Direction);
        EXPECT_EQ(a.Start, b.Start);
        // Formatted from the in-memory result, so the text comparison below ties the file to the
        // other overload and not to its own return value.
        expected += fmt::format("{},{},{},{},{},{},{},{},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},"
                                "{:.6f},{:.6f},{:.6f}\n",
                                b.SpatialRegionId, b.ExitBranchId, b.MachiningRegionId, b.PassId,
                                b.SliceLayer, b.PolygonId, b.OffsetLevel, b.SourceSegment,
                                b.Start.x, b.Start.y, b.Start.z, b.End.x, b.End.y, b.End.z,
                                b.Direction.x, b.Direction.y, b.Direction.z);
    }
    EXPECT_EQ(rt::readText(f.output), expected);
    // Proves the sample really holds the signed zero. A z between -5e-7 and 0 rounds to zero in
    // six decimals but keeps its minus sign.
    EXPECT_NE(expected.find(",-0.000000\n"), std::string::npos);
}

TEST(Stage4RegionFiles, BadFilesAndFields)
{
    RegionFiles f;
    ASSERT_TRUE(f.dir.isValid());
    // Nothing has been written yet, so the input file does not exist; the empty string below gives
    // a file that exists but has no header.
    EXPECT_EQ(f.error(), "Cannot read middle intersections");
    for (const std::string& header :
         {std::string(), kInputHeader + "\r\n", kInputHeader + " \n", "x" + kInputHeader + "\n"}) {
        f.write(header);
        EXPECT_EQ(f.error(), "Invalid middle intersections header");
    }
    EXPECT_FALSE(std::filesystem::exists(f.output));

    // Whole fields only, each error naming its line and column; the
    // standard exception types.
    struct Case
    {
        const char* id;
        bool outOfRange;
        const char* message;
    };
    // Segment ids are unsigned 64-bit: -1 lies below the range and 18446744073709551616 is 2^64,
    // one past the largest value.
    const Case cases[] = {
        {"-1", true, "Middle intersections number out of range at line 2, column 5"},
        {"18446744073709551616", true,
         "Middle intersections number out of range at line 2, column 5"},
        {"12x", false, "Middle intersections field is not a number at line 2, column 5"},
        {"", false, "Middle intersections field is not a number at line 2, column 5"},
        {"abc", false, "Middle intersections field is not a number at line 2, column 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        f.write(kInputHeader + "\n" + row("layer", 2, 0, 1, c.id, 0, 1));
        // Caught by type here, since error() would hide which exception was thrown. Neither type
        // derives from the other, so the order of the handlers does not matter.
        try {
            f.build();
            ADD_FAILURE() << "accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // 3000000000 is above 2147483647, the largest 32-bit int. This file stays in place for the
    // first check with the zero distance.
    f.write(kInputHeader + "\n" + "layer,3000000000,0,1,7,0,0.5,1,1,0.5,1,0,1,0,0,1,0\n");
    EXPECT_EQ(f.error(), "Middle intersections number out of range at line 2, column 2");

    // The settings are checked once the file is read: a bad field comes
    // first, then the distance of 0; no regions file either way.
    Stage4RegionSettings zero;
    zero.RegionAdjacencyDistance = 0.0;
    EXPECT_EQ(f.error(zero), "Middle intersections number out of range at line 2, column 2");
    f.write(kInputHeader + "\n" + row("layer", 2, 0, 1, "7", 0, 1));
    EXPECT_EQ(f.error(zero), "Stage-4 region adjacency distance must be positive");
    // Holds because every build on f so far has thrown; one successful build earlier in this test
    // would leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(f.output));

    // A regions file that cannot be opened or written.
    RegionFiles g;
    g.write(kInputHeader + "\n" + row("layer", 2, 0, 1, "7", 0, 1));
    // The folder "no" is not created, so opening the output fails although the input is valid.
    g.output = g.dir.filePath("no/regions.csv").toStdString();
    EXPECT_EQ(g.error(), "Cannot write the stage-4 regions CSV");
    // On Linux this device opens normally but fails writes with "no space left", which reaches the
    // write error and not the open error. Systems without it skip the check.
    if (std::filesystem::exists("/dev/full")) {
        g.output = "/dev/full";
        EXPECT_EQ(g.error(), "Writing middle regions failed");
    }
}

} // namespace
