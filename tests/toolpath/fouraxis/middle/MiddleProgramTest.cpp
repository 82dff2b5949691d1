// The middle-tool program and the stage-4 exchange files: the first blocks,
// the splitting of turning moves, modal words, the refusals before anything
// is written, the file forms with their field checks and a round trip, and
// the same text under a comma-decimal locale.

#include "tests/support/ProgramMoveLines.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/middle/MiddleCoordinate.h"
#include "toolpath/fouraxis/middle/MiddleToolStage4Connector.h"
#include "toolpath/fouraxis/middle/Stage4CsvFields.h"
#include "toolpath/fouraxis/middle/Stage4ExchangeFiles.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using namespace Path4d;
namespace shapes = brenwick::test::fouraxis;

// The tool line expected in the first program test follows from these values: the tip of 2.0 gives
// tipdiameter 2.000 and cornerradius 1.000, the shank of 4.0 gives handlediameter 4.000, and the
// overall length of 30.0 gives sticklength 30.000.
ToolGeometry programTool()
{
    ToolGeometry tool;
    tool.kind = 1;
    tool.variant = 1;
    tool.tipDiameter = 2.0;
    tool.shankDiameter = 4.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 10.0;
    return tool;
}

// A segment carries a single tool direction, the one reached at its end; the turn is made on the
// way from the previous segment's direction. Region, group, layer and pass ids keep their
// defaults, so tests that need them set them afterwards.
Stage4ConnectedSegment move(const std::string& motion, const glm::dvec3& a, const glm::dvec3& b,
                            const glm::dvec3& d, bool rapid = false)
{
    Stage4ConnectedSegment s;
    s.motion = motion;
    s.start = a;
    s.end = b;
    s.direction = d;
    s.rapid = rapid;
    return s;
}

// Reads in binary mode, so comparisons see the exact bytes, line ends included. A file that cannot
// be opened reads as an empty string.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The moving lines of a program, as the interpreter reads them.
std::vector<std::string> blocksOf(const std::string& program)
{
    return brenwick::test::programMoveTexts(program);
}

void writeText(const std::string& path, const std::string& text)
{
    // Replaces the whole content. The temporary stream is destroyed at the end of this statement,
    // which flushes and closes the file before the next line of a test reads it; binary mode keeps
    // "\r\n" and "\n" as given.
    std::ofstream(path, std::ios::binary) << text;
}

class MiddleProgram : public testing::Test
{
protected:
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // Writes the segments at a feed of 1200 and returns the complete text, header included; the
    // count of written moves goes to blocks if given. A second call in the same test overwrites
    // middle.gcode, but texts returned earlier are copies and stay valid.
    std::string program(const std::vector<Stage4ConnectedSegment>& segments, bool simultaneous,
                        std::size_t* blocks = nullptr)
    {
        const std::size_t n = MiddleToolStage4Connector::WriteGCode(
            segments, path("middle.gcode"), programTool(), 1200.0, simultaneous);
        if (blocks)
            *blocks = n;
        return readAll(path("middle.gcode"));
    }

private:
    QTemporaryDir dir_;
};

TEST_F(MiddleProgram, OneCutIsARapidToItsStartAndOneFeedWord)
{
    std::size_t blocks = 0;
    // In the simultaneous form the planning z becomes X and the distance along the tool direction
    // becomes Z, so (0, 10, 0) with direction +y is X0 Z10. The first block writes every axis; the
    // cut then changes only X from 0 to 5, so the other words are left out. The count of 2 covers
    // moves, not header lines.
    const std::string text =
        program({move("cut", {0, 10, 0}, {0, 10, 5}, {0, 1, 0})}, true, &blocks);
    EXPECT_EQ(blocksOf(text), (std::vector<std::string>{"G0 X0.00000 Y0.00000 Z10.00000 A0.00000",
                                                        "G1 X5.00000 F1200.00000"}));
    EXPECT_EQ(blocks, 2u);
    // A search from the back limited to position 0 can only match at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(text.rfind("; Simultaneous four-axis toolpath (A about +X, tool shank +Z)\n", 0), 0u);
    EXPECT_NE(text.find("\n; Tool length mm: 30.000\n; Tool diameter mm: 2.000\n"
                        "; Feed rate mm/min: 1200.000\n"
                        ";@KSW|TOOL|number=1|id=four_axis_cylindrical|name=Middle_Milling"
                        "|type=Ball End|handlediameter=4.000|sticklength=30.000"
                        "|shoulderlength=30.000|flutelength=30.000|diameter=4.000"
                        "|tipdiameter=2.000|cornerradius=1.000|angle=0.000|halfAngle=0.000\n"
                        "G21\nG90\nG94\nT1 M6\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "M30\n");
}

TEST_F(MiddleProgram, TurningMovesAreCutIntoBlocksOfTwoDegrees)
{
    std::size_t blocks = 0;
    // A repeated pose writes nothing; a quarter turn at radius 10 on the spot
    // takes 45 blocks, A continuous up to 90.
    const std::string text = program({move("cut", {0, 10, 0}, {0, 10, 0}, {0, 1, 0}),
                                      move("cut", {0, 10, 0}, {0, 10, 0}, {1, 0, 0})},
                                     true, &blocks);
    const std::vector<std::string> lines = blocksOf(text);
    EXPECT_EQ(blocks, 46u);
    ASSERT_EQ(lines.size(), 46u);
    // After the first step of 2 degrees the point at radius 10 lies at Y = -10 sin 2 = -0.34899
    // and Z = 10 cos 2 = 9.99391. The 46 blocks are the opening rapid plus 90 / 2 = 45 feed
    // blocks.
    EXPECT_EQ(lines[1], "G1 Y-0.34899 Z9.99391 A2.00000 F1200.00000");
    EXPECT_EQ(lines.back(), "G1 Y-10.00000 Z0.00000 A90.00000");

    // A short transfer is one block however it turns, behind its comment.
    const std::string single = program({move("cut", {0, 10, 0}, {0, 10, 0}, {0, 1, 0}),
                                        move("short_transfer", {0, 10, 0}, {0, 10, 0}, {1, 0, 0})},
                                       true, &blocks);
    EXPECT_EQ(blocks, 2u);
    EXPECT_NE(
        single.find("; T2 short transfer: target STL trial\nG1 Y-10.00000 Z0.00000 A90.00000"),
        std::string::npos);
}

TEST_F(MiddleProgram, TheNonSimultaneousFormWritesPlanningCoordinates)
{
    // Here the planning coordinates go out unchanged and A is the angle of the direction about z:
    // (1, 0, 0) gives 0 and (0, 1, 0) gives 90. The quarter turn stays a single block, not 45, and
    // Y is left out because it does not change.
    const std::string text = program({move("safe_approach", {12, 0, 1}, {10, 0, 1}, {1, 0, 0}),
                                      move("cut", {10, 0, 1}, {10, 0, 3}, {0, 1, 0})},
                                     false);
    EXPECT_EQ(text.rfind("; Non-simultaneous workpiece-coordinate toolpath\n", 0), 0u);
    // The approach is a feed move as the connector makes it (it may cross
    // uncut stock), so the feed word comes with it.
    EXPECT_EQ(blocksOf(text),
              (std::vector<std::string>{"G0 X12.00000 Y0.00000 Z1.00000 A0.00000",
                                        "G1 X10.00000 F1200.00000", "G1 Z3.00000 A90.00000"}));
}

TEST_F(MiddleProgram, PathsThatCannotBeWrittenAreRefusedBeforeTheFileIsTouched)
{
    const std::string out = path("middle.gcode");
    // This old content serves as a probe: opening the output for writing would empty it, so
    // finding it intact after a refusal shows that the checks ran before the file was opened.
    writeText(out, "old program\n");
    const glm::dvec3 y(0, 1, 0);
    struct Case
    {
        std::vector<Stage4ConnectedSegment> segments;
        double feed;
        bool simultaneous;
        const char* message;
        // Tells the two kinds of refusal apart: std::invalid_argument for values that cannot be
        // used, std::runtime_error for a path that is empty or has a gap. Neither type derives
        // from the other, so the order of the catch clauses below does not matter.
        bool invalidArgument;
    };
    // The NaN feed needs its own case because comparisons such as feed <= 0 are false for NaN and
    // would let it through. In the last case the second move starts 0.0002 mm beyond the end of
    // the first, which already counts as a gap.
    const std::vector<Case> cases{
        {{move("cut", {0, 10, 0}, {0, 10, 5}, y)}, 0.0, true, Stage4Messages::FeedRate, true},
        {{move("cut", {0, 10, 0}, {0, 10, 5}, y)}, NAN, true, Stage4Messages::FeedRate, true},
        {{}, 1200.0, true, Stage4Messages::EmptyPath, false},
        {{move("cut", {0, 10, 0}, {0, NAN, 5}, y)},
         1200.0,
         true,
         "Move 0 of the middle-tool program lies at (0, nan, 5) with tool direction (0, 1, 0), "
         "not at finite values; the program is not written.",
         true},
        {{move("short_transfer", {0, 10, 0}, {0, 10, 5}, y)},
         1200.0,
         false,
         Stage4Messages::ShortTransferNeedsSimultaneous,
         true},
        {{move("cut", {0, 10, 0}, {0, 10, 5}, y), move("cut", {0, 10, 5.0002}, {0, 10, 6}, y)},
         1200.0,
         true,
         Stage4Messages::DiscontinuousPath,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            MiddleToolStage4Connector::WriteGCode(c.segments, out, programTool(), c.feed,
                                                  c.simultaneous);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(c.invalidArgument);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.invalidArgument);
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(readAll(out), "old program\n");
    }
    // A gap of 0.00005 mm passes.
    EXPECT_NO_THROW(MiddleToolStage4Connector::WriteGCode(
        {move("cut", {0, 10, 0}, {0, 10, 5}, y), move("cut", {0, 10, 5.00005}, {0, 10, 6}, y)}, out,
        programTool(), 1200.0, true));

    // An output stream does not create directories, so opening a file in a missing one fails; the
    // error then names the path after the fixed text.
    const std::string nowhere = path("missing/middle.gcode");
    try {
        MiddleToolStage4Connector::WriteGCode({move("cut", {0, 10, 0}, {0, 10, 5}, y)}, nowhere,
                                              programTool(), 1200.0, true);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), Stage4Messages::CannotWriteProgram + nowhere);
    }
}

TEST(MiddleProgramCsv, LinesSplitAtCommas)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> fields;
    };
    // A comma ends a field, and nothing after the last comma means no further field: "a,b," gives
    // two fields and "," gives one empty one, while an empty field in the middle is kept. A
    // carriage return stays in the last field, so readers of such lines have to deal with it
    // themselves.
    for (const Case& c : std::vector<Case>{{"", {}},
                                           {"a", {"a"}},
                                           {"a,b,", {"a", "b"}},
                                           {"a,,b", {"a", "", "b"}},
                                           {",", {""}},
                                           {"1,2\r", {"1", "2\r"}}})
        EXPECT_EQ(SplitCsvLine(c.line), c.fields) << c.line;
}

// Names 17 columns. Error messages count them from 1, so source_segment is column 8 and x0_mm is
// column 9.
constexpr const char* kRegionsHeaderLine =
    "spatial_region_id,exit_branch_id,machining_region_id,pass_id,slice_layer,polygon_id,"
    "offset_level,source_segment,x0_mm,y0_mm,z0_mm,x1_mm,y1_mm,z1_mm,dir_x,dir_y,dir_z";

TEST_F(MiddleProgram, RegionsFilesAreReadWholeFieldByField)
{
    const std::string file = path("regions.csv");
    // Mixes both kinds of line end with a blank line and a row of three fields. Those two are
    // skipped without an error, so two segments remain, and the leading space before the 9 is
    // accepted. The long number is the largest unsigned 64-bit value and must arrive without loss.
    writeText(file, std::string(kRegionsHeaderLine) +
                        "\r\n0,0,1,2,3,4,5,6,10.5,0,0,10.5,0,1,1,0,0\r\n\r\n1,2,3\n"
                        " 9,0,1,3,3,4,4,18446744073709551615,10.5,0,1,10.5,0,2,1,0,0\n");
    const std::vector<Stage4RegionSegment> read = ReadStage4Regions(file);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].MachiningRegionId, 1);
    EXPECT_EQ(read[0].PassId, 2);
    EXPECT_EQ(read[0].SliceLayer, 3);
    EXPECT_EQ(read[0].OffsetLevel, 5);
    EXPECT_EQ(read[0].SourceSegment, 6u);
    EXPECT_EQ(read[0].End, glm::dvec3(10.5, 0, 1));
    EXPECT_EQ(read[1].SpatialRegionId, 9);
    EXPECT_EQ(read[1].SourceSegment, 18446744073709551615u);

    const std::string row = "0,0,1,2,3,4,5,6,10.5,0,0,10.5,0,1,1,0,0";
    struct Case
    {
        std::string field;
        std::size_t column;
        bool outOfRange;
    };
    // The flag separates numbers too large or too small for their type from text that is no number
    // of that type. 3000000000 exceeds the 32-bit int maximum of 2147483647, and 1e999 exceeds the
    // range of double. The -1 in column 8 must not wrap round to the largest unsigned value, which
    // the file above uses as a valid entry.
    for (const Case& c : std::vector<Case>{{"-1", 8, true},
                                           {"3000000000", 3, true},
                                           {"1x", 4, false},
                                           {"0x10", 8, false},
                                           {"1.5", 1, false},
                                           {"", 9, false},
                                           {"1e999", 10, true}}) {
        SCOPED_TRACE(c.field);
        std::vector<std::string> fields = SplitCsvLine(row);
        // Columns count from 1, the vector from 0.
        fields[c.column - 1] = c.field;
        std::string line;
        // The comma is left out while the line is still empty, so the join relies on a first field
        // that is not empty; the one empty case above sits in column 9.
        for (const std::string& f : fields)
            line += (line.empty() ? "" : ",") + f;
        writeText(file, std::string(kRegionsHeaderLine) + "\n" + row + "\n" + line + "\n");
        const std::string where = "line 3, column " + std::to_string(c.column);
        try {
            ReadStage4Regions(file);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange);
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange);
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }

    writeText(file, "spatial_region_id\n");
    EXPECT_THROW(
        {
            try {
                ReadStage4Regions(file);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), Stage4Messages::InvalidRegionsHeader);
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception; the
                // inner catch is there only to compare the message.
                throw;
            }
        },
        std::runtime_error);
    try {
        ReadStage4Regions(path("none.csv"));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), Stage4Messages::CannotReadRegions);
    }
}

TEST_F(MiddleProgram, ConnectedPathsRoundTripAndTheirRowsAreChecked)
{
    const std::vector<Stage4ConnectedSegment> path0{
        // Fed, as the connector makes every way in onto a pass.
        move("safe_approach", {12.25, 0, 1}, {10.5, 0, 1}, {1, 0, 0}),
        move("cut", {10.5, 0, 1}, {10.5, 0.1234567, 2}, {0.6, 0.8, 0}),
        move("short_retract_feed", {10.5, 0.1234567, 2}, {11, 0, 2}, {1, 0, 0}),
        move("layer_connect", {11, 0, 2}, {11, 0, 3}, {1, 0, 0}),
        move("safe_transfer", {11, 0, 3}, {0, 11, 3}, {0, 1, 0}, true)};
    // Only the last move is rapid, and the ids differ from row to row where the reader could mix
    // them up. The negative slice layer shows that signed values survive the file.
    std::vector<Stage4ConnectedSegment> written = path0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        written[i].machiningRegionId = int(i);
        written[i].directionGroupId = 2;
        written[i].sliceLayer = -3;
        written[i].passId = int(10 + i);
    }
    const std::string file = path("connected.csv");
    WriteStage4ConnectedPath(file, written);
    const std::vector<Stage4ConnectedSegment> read = ReadStage4ConnectedPath(file);
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].motion, written[i].motion);
        EXPECT_EQ(read[i].rapid, written[i].rapid) << written[i].motion;
        EXPECT_EQ(read[i].machiningRegionId, int(i));
        EXPECT_EQ(read[i].sliceLayer, -3);
        EXPECT_EQ(read[i].passId, int(10 + i));
        // The file holds rounded coordinates, so the values read back are compared with the
        // rounded originals and not the originals: 0.1234567 comes back as 0.123457, six decimals.
        EXPECT_EQ(read[i].start, glm::dvec3(RoundMiddleCoordinate(written[i].start.x),
                                            RoundMiddleCoordinate(written[i].start.y),
                                            RoundMiddleCoordinate(written[i].start.z)));
    }
    EXPECT_EQ(read[1].end.y, 0.123457);

    // The file form of the writer gives the same program.
    const std::string direct = program(written, true);
    MiddleToolStage4Connector::WriteGCode(file, path("from-file.gcode"), programTool(), 1200.0,
                                          true);
    EXPECT_EQ(readAll(path("from-file.gcode")), direct);

    const std::string text = readAll(file);
    // Each text is the complete good file with one bad line added: a blank line, a row of three
    // fields, a row ending in 5. Unlike the regions reader, this one refuses blank and short
    // lines, since a row dropped in silence could leave a gap in the path.
    for (const std::string& bad :
         {text + "\n", text + "1,2,3\n", text + "0,0,0,0,0,cut,0,0,0,0,0,0,1,0,0,5\n"}) {
        writeText(file, bad);
        try {
            ReadStage4ConnectedPath(file);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), Stage4Messages::InvalidConnectedPathRow);
        }
    }
    // Carriage returns at the line ends are accepted; the sequence is not read.
    std::string crlf;
    for (const char ch : text)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    writeText(file, crlf);
    EXPECT_EQ(ReadStage4ConnectedPath(file).size(), written.size());
    writeText(file, "sequence\n");
    try {
        ReadStage4ConnectedPath(file);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), Stage4Messages::InvalidConnectedPathHeader);
    }
}

// From a regions file through the connector to the program, on one pass.
TEST_F(MiddleProgram, TheConnectorRunsFromItsFiles)
{
    const std::string regions = path("regions.csv");
    // Two rows of the same pass, the second starting at z 1 where the first ends, both at radius
    // 10.5 with the tool along +y.
    writeText(regions, std::string(kRegionsHeaderLine) +
                           "\n0,0,1,2,3,4,5,6,0,10.5,0,0,10.5,1,0,1,0\n"
                           "0,0,1,2,3,4,5,7,0,10.5,1,0,10.5,2,0,1,0\n");
    FourAxisContours::TriangleMesh mesh;
    // The part is a small box whose top lies 100 mm below the start of the pass along z, so it
    // stays far from the cuts.
    mesh.triangles = shapes::boxTriangles({-1, -1, -101}, {1, 1, -100});
    // Build returns the segments and also writes them to connected.csv; the steps below rely on
    // that file.
    const Stage4ConnectionResult r = MiddleToolStage4Connector::Build(
        regions, path("connected.csv"), mesh, programTool(), Stage4ConnectionSettings{});
    const std::vector<Stage4ConnectedSegment> read = ReadStage4ConnectedPath(path("connected.csv"));
    ASSERT_EQ(read.size(), r.segments.size());
    // The two rows give four segments: the first cut follows the way in at index 0, and the final
    // retract closes the path at index 3.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[1].motion, "cut");
    EXPECT_EQ(read[3].motion, "safe_final_retract");
    std::size_t blocks = 0;
    const std::string direct = program(r.segments, true, &blocks);
    EXPECT_EQ(MiddleToolStage4Connector::WriteGCode(path("connected.csv"), path("b.gcode"),
                                                    programTool(), 1200.0, true),
              blocks);
    EXPECT_EQ(readAll(path("b.gcode")), direct);
}

// The runs of rapid (0) and feed (1) blocks of a program, in order.
std::string rapidFeedRuns(const std::string& program)
{
    std::string runs;
    for (const brenwick::test::ProgramMoveLine& block : brenwick::test::programMoveLines(program)) {
        const char kind = block.rapid() ? '0' : '1';
        if (runs.empty() || runs.back() != kind)
            runs += kind;
    }
    return runs;
}

// A descent onto a pass entry may cross stock the roughing left, which the
// connector's checks against the part cannot see: every way in is fed, from
// the first approach on, and only the way out and round the cylinder is
// rapid; the program written through the connected-path file says the same.
TEST_F(MiddleProgram, TheWaysInToThePassesAreFedAndTheWaysOutRapid)
{
    const std::string regions = path("regions.csv");
    // Two regions, one pass each, at 0 and 90 degrees about the axis.
    writeText(regions, std::string(kRegionsHeaderLine) +
                           "\n0,0,1,1,0,0,0,0,10.5,0,0,10.5,0,2,1,0,0\n"
                           "0,0,2,2,0,0,0,1,0,10.5,0,0,10.5,2,0,1,0\n");
    FourAxisContours::TriangleMesh mesh;
    mesh.triangles = shapes::boxTriangles({-1, -1, -101}, {1, 1, -100});
    const Stage4ConnectionResult r = MiddleToolStage4Connector::Build(
        regions, path("connected.csv"), mesh, programTool(), Stage4ConnectionSettings{});
    std::vector<std::string> motions;
    for (const Stage4ConnectedSegment& s : r.segments) {
        if (motions.empty() || motions.back() != s.motion)
            motions.push_back(s.motion);
        // Checked on each segment, before repeated motions are merged into the list compared
        // below.
        EXPECT_EQ(s.rapid, s.motion != "safe_approach" && s.motion != "cut") << s.motion;
    }
    ASSERT_EQ(motions,
              (std::vector<std::string>{"safe_approach", "cut", "safe_retract", "safe_transfer",
                                        "safe_approach", "cut", "safe_final_retract"}));
    const std::string direct = program(r.segments, true);
    // The opening rapid onto the cylinder, in and cut, out and across, in
    // and cut, out.
    EXPECT_EQ(rapidFeedRuns(direct), "01010");
    // Block 0 is the opening rapid to the start of the approach, so block 1 is the first move
    // towards the pass and has to be a feed move.
    EXPECT_EQ(brenwick::test::programMoveLines(direct).at(1).motion,
              gcode::LineMotionReader::Motion::Feed);
    MiddleToolStage4Connector::WriteGCode(path("connected.csv"), path("b.gcode"), programTool(),
                                          1200.0, true);
    EXPECT_EQ(readAll(path("b.gcode")), direct);
}

// Restores the C locale however the test ends.
struct MiddleCommaLocale
{
    bool active = false;
    MiddleCommaLocale()
    {
        // setlocale returns null if the locale is not installed. Testing that first matters,
        // because the std::locale constructor throws for an unknown name; active then stays false
        // and the test can skip.
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            std::locale::global(std::locale("de_DE.UTF-8"));
            active = true;
        }
    }
    ~MiddleCommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

TEST_F(MiddleProgram, TextIsTheSameUnderACommaDecimalLocale)
{
    const std::vector<Stage4ConnectedSegment> path0{
        move("cut", {0, 10.25, 0}, {0, 10.25, 5.5}, {0, 1, 0}),
        move("cut", {0, 10.25, 5.5}, {1.5, 10.25, 5.5}, {0.6, 0.8, 0})};
    // The reference texts are made before the switch, under the locale the test starts with.
    const std::string text = program(path0, true);
    WriteStage4ConnectedPath(path("c.csv"), path0);
    const std::string csv = readAll(path("c.csv"));
    {
        // Lives only in this block, so its destructor restores the locale at the closing brace and
        // also when GTEST_SKIP returns early. With a decimal comma 5.5 would turn into "5,5",
        // which in the CSV file would split into two fields.
        const MiddleCommaLocale comma;
        if (!comma.active)
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
        EXPECT_EQ(program(path0, true), text);
        WriteStage4ConnectedPath(path("c.csv"), path0);
        EXPECT_EQ(readAll(path("c.csv")), csv);
        EXPECT_EQ(ReadStage4ConnectedPath(path("c.csv")).size(), 2u);
    }
    // Equal texts alone would not show that the reference itself has a decimal point, so one word
    // is checked directly: planning z 5.5 becomes X5.50000.
    EXPECT_NE(text.find("X5.50000"), std::string::npos);
}

} // namespace
