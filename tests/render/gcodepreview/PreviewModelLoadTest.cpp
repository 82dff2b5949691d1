// The preview model's load without a display: what it reads from the
// program reader and from its own scan, the drawn segments, the filters,
// its errors, and whose bounds it writes.
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "render/gcodepreview/PreviewMesh.h"
#include "tests/render/gcodepreview/PreviewStreams.h"

#include "cutsim/CNC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <istream>
#include <stdexcept>
#include <string>

using Controller::GcodeViewer;

namespace {

// The box expected by default in the cases below that name none, which are those without moves.
CutBounds zeroBounds()
{
    return CutBounds{};
}

std::string repeat(const std::string& line, int times)
{
    std::string text;
    for (int k = 0; k < times; ++k)
        text += line;
    return text;
}

} // namespace

// Moves of tool 0 are read and counted and give the cut box, yet nothing is drawn from them: the
// vertex count is 0, without even the label strokes, and the distance stays 0.
TEST(PreviewModelLoad, ProgramsThatDrawNothing)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::size_t moves;
        const char* thumbnail;
        // A job's cuts give its box whatever cutter they name.
        CutBounds bounds = zeroBounds();
    };
    const Case cases[] = {
        {"no T word: every move has tool 0", "G1 X0 Y0 F100\nG1 X10 Y5\nG1 X20\n", 3, "",
         CutBounds{0, 20, 0, 5, 0, 0}},
        {"empty file", "", 0, ""},
        {"thumbnail only", ";(thumbnail_image_begin)\n;QUJD\n; REVG\n;\n;(thumbnail_image_end)\n",
         0, "QUJDREVG"},
    };
    for (const Case& c : cases) {
        // A box with six different values goes in first, so that a load which wrote nothing could
        // not pass by luck.
        CNC::vars.setBounds({1, 2, 3, 4, 5, 6});
        // The argument true makes this viewer write its bounds to CNC::vars, which is what the
        // comparison further down reads.
        GcodeViewer viewer(true);
        viewer.loadContent(c.text);
        ASSERT_NE(viewer.parsedProgram(), nullptr) << c.name;
        EXPECT_EQ(viewer.parsedProgram()->moves.size(), c.moves) << c.name;
        ASSERT_NE(viewer.lineMesh(), nullptr) << c.name;
        EXPECT_EQ(viewer.lineMesh()->arrayVertexCount(), 0u) << c.name;
        EXPECT_EQ(viewer.getTotalDistance(), 0.0f) << c.name;
        EXPECT_EQ(CNC::vars.bounds(), c.bounds) << c.name;
        EXPECT_EQ(viewer.thumbnailBase64, c.thumbnail) << c.name;
        // Only cases without moves are held to zero lines and zero time. The program without a T
        // word has feeds and lengths, so its figures are left open here.
        if (c.moves == 0) {
            EXPECT_EQ(viewer.getTotalSegCount(), 0) << c.name;
            EXPECT_EQ(viewer.GetEstimatedTotalCuttingTime(), 0.0f) << c.name;
        }
    }
}

// Six moves give five segments and so ten vertices, two for each. The path is 10 + 5 + 10 + 5 + 10
// = 40, rapids included. The cut box comes from the G1 moves alone and stays at Z 0, though the
// rapid rises to 5.
TEST(PreviewModelLoad, RapidBetweenCutsIsDrawnButOutsideTheBounds)
{
    GcodeViewer viewer(true);
    // Only the preparation is run. The geometry is still pending in the viewer at this point,
    // whereas a complete load hands it over to the mesh.
    viewer.prepareFromContent("T1\nG1 X0 Y0 Z0 F100\nG1 X10\nG0 Z5\nG0 X20\nG0 Z0\nG1 X30\n");
    const Controller::LineGeometry& geometry = viewer.getPendingGeometry();
    ASSERT_EQ(geometry.vertices.size(), 10u);
    EXPECT_EQ(geometry.maxLine, 7);
    // The second segment rises as a rapid: colour 0, line 4, tool 1.
    EXPECT_EQ(geometry.vertices[2].color, 0.0f);
    EXPECT_EQ(geometry.vertices[3].z, 5.0f);
    EXPECT_EQ(geometry.vertices[3].line_no, 4.0f);
    EXPECT_EQ(geometry.vertices[3].tool, 1.0f);
    EXPECT_EQ(geometry.vertices[0].color, 1.0f);
    EXPECT_FLOAT_EQ(viewer.getTotalDistance(), 40.0f);
    // This counts program lines, not segments: the text has seven lines but draws five segments.
    EXPECT_EQ(viewer.getTotalSegCount(), 7);
    EXPECT_EQ(geometry.max.z, 5.0f) << "the drawn box holds the rapid";
    const CutBounds cut{0, 30, 0, 0, 0, 0};
    EXPECT_EQ(CNC::vars.bounds(), cut) << "the cut box does not";
    EXPECT_EQ(viewer.cutBounds(), cut);
    ASSERT_EQ(viewer.getSegmentRanges().size(), 1u);
    // Counting moves from 0, the drawn segments end at moves 1 to 5, and the range's second number
    // is one past the last of them.
    EXPECT_EQ(viewer.getSegmentRanges()[0], (Controller::SegmentRange{1, 6}));
}

TEST(PreviewModelLoad, ToolsAndToolpathsAreNeverJoined)
{
    // The steps from X10 to X20 (new tool) and from X20 to X30 (new toolpath) are not joined, so
    // the distance is 10 + 10 = 20 and not 40. It includes the segment of tool 1 although the
    // toolpath filter keeps that one from being drawn.
    GcodeViewer viewer;
    viewer.loadContent("T1\nG1 X0 F100\nG1 X10\nT2\nG1 X20\n"
                       ";@KSW|TOOLPATH_START|toolpath_number=2\nG1 X30\nG1 X40\n");
    // Drawable: (X0, X10) of tool 1 and (X30, X40) of tool 2 in toolpath
    // 2. Once a program has toolpath numbers, moves outside them (toolpath
    // 0) do not pass the toolpath filter.
    ASSERT_EQ(viewer.getSegmentRanges().size(), 1u);
    EXPECT_EQ(viewer.lineMesh()->pendingLineVertices().size(), 2u + 16u)
        << "one segment and the label strokes";
    EXPECT_FLOAT_EQ(viewer.getTotalDistance(), 20.0f);
    EXPECT_EQ(viewer.getDefinedTools(), (std::vector<std::int32_t>{1, 2}));
    // The program gives the toolpath no name, so the expected one is made from its number.
    EXPECT_EQ(viewer.getDefinedToolPaths(), (std::vector<ToolPathInfo>{{2, 2, "toolpath2"}}));
    EXPECT_EQ(viewer.getFirstToolNumber(), 1);
}

// The header line is looked for in the first 50 lines only, and its first value field decides,
// even when that is zero or no number.
TEST(PreviewModelLoad, HeaderMaximumFeedRate)
{
    struct Case
    {
        const char* name;
        std::string text;
        float rate;
    };
    const std::string header = ";@KSW|MAXFEEDRATE|";
    const Case cases[] = {
        {"first line", header + "value=5000\n", 5000.0f},
        {"the first value counts, a zero one too", header + "value=0|value=4000\n", 0.0f},
        {"other fields passed over", header + "unit=mm|value=4500\n", 4500.0f},
        {"not a number stops the search", header + "value=x|value=4000\n", 0.0f},
        {"line 50", repeat(";\n", 49) + header + "value=2500\n", 2500.0f},
        {"line 51 is too late", repeat(";\n", 50) + header + "value=2500\n", 0.0f},
    };
    for (const Case& c : cases) {
        GcodeViewer viewer;
        viewer.prepareFromContent(c.text + "T1\nG0 X100\n");
        EXPECT_EQ(viewer.getMaxFeedRate(), c.rate) << c.name;
        // The rapid of 100 mm takes 100 / 5000 * 60 = 1.2 s at a header rate of 5000. With a rate
        // of 0 the estimate falls back to 3000 and gives 2 s, while getMaxFeedRate still reports
        // 0.
        const float seconds = 100.0f / (c.rate > 0.0f ? c.rate : 3000.0f) * 60.0f;
        EXPECT_NEAR(viewer.GetEstimatedTotalCuttingTime(), seconds, 1e-4f) << c.name;
    }
}

TEST(PreviewModelLoad, RapidWithoutCoordinatesMakesNoTimedMove)
{
    GcodeViewer viewer;
    viewer.prepareFromContent("T1\nG0 X10\nG0\nG1 F600\nG1 X20 (note) ; rest\ng1 x30\n");
    const std::vector<Controller::TimeSegment>& segments = viewer.getTimeSegments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].line, 2);
    // A rapid is stored with feed 0; its speed is chosen when the time is worked out.
    EXPECT_EQ(segments[0].feed, 0.0f);
    EXPECT_EQ(segments[1].line, 5);
    EXPECT_EQ(segments[1].distance, 10.0f) << "from X10: the bare G0 did not move";
    EXPECT_EQ(segments[1].feed, 600.0f);
    EXPECT_EQ(segments[2].line, 6) << "lower-case words are read";
}

TEST(PreviewModelLoad, FiltersByToolAndToolpath)
{
    GcodeViewer viewer;
    viewer.loadContent(";@KSW|TOOLPATH_START|toolpath_number=1\nT1\nG1 X0 F100\nG1 X10\n"
                       ";@KSW|TOOLPATH_START|toolpath_number=2\nT2\nG1 X20\nG1 X30\n");
    // Takes away the 16 vertices of the label strokes and halves the rest. With nothing drawn the
    // strokes are missing too, and the size check keeps the unsigned subtraction from wrapping
    // around.
    const auto drawnSegments = [&viewer] {
        const std::size_t count = viewer.lineMesh()->pendingLineVertices().size();
        return count >= 16 ? (count - 16) / 2 : count / 2;
    };
    EXPECT_EQ(drawnSegments(), 2u);
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> tools;
        std::size_t segments;
    };
    const Case cases[] = {
        {"tool 2 only", {2}, 1},
        {"empty list hides every tool", {}, 0},
        {"unknown numbers hide every tool", {7, 9}, 0},
        {"both", {1, 2}, 2},
    };
    // A new list replaces the previous one: after the empty list and the unknown numbers, {1, 2}
    // brings both segments back.
    for (const Case& c : cases) {
        viewer.setDisplayTool(c.tools);
        EXPECT_EQ(viewer.lineMesh()->pendingLineVertices().size(),
                  c.segments == 0 ? 0u : 2 * c.segments + 16)
            << c.name;
        // Changing the filter puts the display position at the end of its range, also when nothing
        // is left to draw.
        EXPECT_EQ(viewer.getCurPosIndex().first, viewer.getCurPosIndex().second) << c.name;
    }
    // The last case left both tools shown, so from here on the toolpath filter alone decides what
    // is drawn.
    viewer.setDisplayToolPaths({1});
    EXPECT_EQ(drawnSegments(), 1u);
    viewer.setDisplayToolPaths({});
    EXPECT_EQ(viewer.lineMesh()->pendingLineVertices().size(), 0u);
}

// The callback runs in the middle of reading the second program. The getters must then show
// neither the first program's tool and toolpath nor a half-read new one.
TEST(PreviewModelLoad, GettersAreEmptyDuringAPreparation)
{
    GcodeViewer viewer;
    viewer.loadContent("T1\n;@KSW|TOOLPATH_START|toolpath_number=1\nG1 X0 F100\nG1 X10\n");
    ASSERT_EQ(viewer.getDefinedToolPaths().size(), 1u);

    previewtest::ScriptedBuffer buffer("T3\nG1 X0 F100\nG1 X10\n", -1);
    std::istream in(&buffer);
    // 99 is no possible answer here. Had the callback not run, the checks for 0 would fail instead
    // of passing on untouched variables.
    std::size_t toolpathsSeen = 99, toolsSeen = 99;
    std::int32_t firstSeen = 99;
    bool loadingSeen = false;
    buffer.onRead = [&] {
        toolpathsSeen = viewer.getDefinedToolPaths().size();
        toolsSeen = viewer.getDefinedTools().size();
        firstSeen = viewer.getFirstToolNumber();
        loadingSeen = viewer.isLoading();
        // An empty list would hide every tool if it were taken. The vertex count after
        // finalizeLoading shows that a filter set during a preparation is ignored.
        viewer.setDisplayTool({});
    };
    viewer.prepareFromStream(in, "scripted");
    EXPECT_TRUE(loadingSeen);
    EXPECT_EQ(toolpathsSeen, 0u);
    EXPECT_EQ(toolsSeen, 0u);
    EXPECT_EQ(firstSeen, 0);
    viewer.finalizeLoading();
    EXPECT_FALSE(viewer.isLoading());
    EXPECT_EQ(viewer.getDefinedTools(), (std::vector<std::int32_t>{3}));
    EXPECT_GT(viewer.lineMesh()->arrayVertexCount(), 0u) << "the filter did nothing meanwhile";
}

// One stream is gone through by the reader, the line scan and the thumbnail search in turn, with a
// seek in between. The number of seeks allowed before the failure selects the pass that breaks,
// and each pass has its own text. With -1 the buffer does not fail.
TEST(PreviewModelLoad, ErrorTexts)
{
    const std::string job = "T1\nG1 X0 F100\nG1 X10\n;(thumbnail_image_begin)\n;QUJD\n"
                            ";(thumbnail_image_end)\n";
    struct Case
    {
        const char* name;
        int seeksBeforeFailure;
        const char* message;
    };
    const Case cases[] = {
        {"the reader's read fails", 0, "failed to read GCode source: scripted"},
        {"the scan's read fails", 1, "failed to scan GCode source"},
        {"the thumbnail's read fails", 2, "failed to read GCode thumbnail"},
    };
    for (const Case& c : cases) {
        GcodeViewer viewer;
        previewtest::ScriptedBuffer buffer(job, c.seeksBeforeFailure);
        std::istream in(&buffer);
        try {
            viewer.prepareFromStream(in, "scripted");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
    }
    GcodeViewer viewer;
    previewtest::ScriptedBuffer fine(job, -1);
    std::istream in(&fine);
    viewer.prepareFromStream(in, "scripted");
    EXPECT_EQ(viewer.thumbnailBase64, "QUJD");

    try {
        // The thumbnail from the good preparation above is still there afterwards, so opening the
        // file has to come before any state is reset.
        viewer.prepareFromFile("/nonexistent/job.nc");
        ADD_FAILURE() << "no error for a missing file";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "failed to open GCode file: /nonexistent/job.nc");
    }
    EXPECT_EQ(viewer.thumbnailBase64, "QUJD") << "a failed open touches nothing";
    // X- has no digits. The reader's invalid_argument comes through unchanged, and as it is not a
    // runtime_error, a caller that catches only the latter would miss it.
    EXPECT_THROW(viewer.prepareFromContent("T1\nG1 X- F100\n"), std::invalid_argument);
}

// Unlike prepareFromFile, load does not throw: it writes the error to stderr and drops the program
// shown before. The mesh object itself stays and is merely empty, so lineMesh can still be used.
TEST(PreviewModelLoad, LoadReportsAFailureAndClears)
{
    GcodeViewer viewer;
    viewer.loadContent("T1\nG1 X0 F100\nG1 X10\n");
    ASSERT_EQ(viewer.getTotalSegCount(), 3);
    testing::internal::CaptureStderr();
    viewer.load("/nonexistent/job.nc");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "GcodeViewer::load failed: failed to open GCode file: /nonexistent/job.nc\n");
    EXPECT_EQ(viewer.getTotalSegCount(), 0);
    EXPECT_EQ(viewer.parsedProgram(), nullptr);
    EXPECT_EQ(viewer.lineMesh()->arrayVertexCount(), 0u);
    EXPECT_FALSE(viewer.isLoading());
}

// A viewer made without the argument keeps its box to itself: the shared table still holds the
// sentinel after a load, while cutBounds has the real values. Each axis is given as minimum then
// maximum, so Z reads -2, -1.
TEST(PreviewModelLoad, WorkspaceViewerNeverTouchesTheVariableTable)
{
    const CutBounds sentinel{-1, 1, -2, 2, -3, 3};
    CNC::vars.setBounds(sentinel);
    GcodeViewer workspace;
    EXPECT_FALSE(workspace.publishesBounds());
    workspace.loadContent("T1\nG1 X5 Y6 Z-1 F100\nG1 X15 Y16 Z-2\n");
    EXPECT_EQ(CNC::vars.bounds(), sentinel);
    EXPECT_EQ(workspace.cutBounds(), (CutBounds{5, 15, 6, 16, -2, -1}));

    // Constructing a publishing viewer already overwrites the shared table, before any program is
    // loaded.
    GcodeViewer device(true);
    EXPECT_EQ(CNC::vars.bounds(), CutBounds::empty()) << "a publishing viewer starts empty";
    device.loadContent("T1\nG1 X5 Y6 Z-1 F100\nG1 X15 Y16 Z-2\n");
    EXPECT_EQ(CNC::vars.bounds(), (CutBounds{5, 15, 6, 16, -2, -1}));
}

TEST(PreviewModelLoad, RotaryProgramsAreTurnedByTheReader)
{
    GcodeViewer flat;
    flat.loadContent("T1\nG1 X0 Y0 Z5 F100\nG1 X10\n");
    EXPECT_EQ(flat.getGCodeType(), 0);

    // A 90-degree turn about X carries (x, 0, 5) to (x, -5, 0); the reader
    // splits the move into short steps along the turn.
    GcodeViewer rotary;
    // An A word in the program is what makes its type 1; the flat program above has none and gets
    // 0.
    rotary.loadContent("T1\nG1 X0 Y0 Z5 A0 F100\nG1 X10 A90\n");
    EXPECT_EQ(rotary.getGCodeType(), 1);
    ASSERT_NE(rotary.parsedProgram(), nullptr);
    const std::vector<cutsim::CNCMove>& moves = rotary.parsedProgram()->moves;
    ASSERT_GT(moves.size(), 2u);
    const glm::vec3 end = moves.back().programPosition;
    EXPECT_NEAR(end.x, 10.0f, 1e-4f);
    // The turn must keep the distance of 5 from the X axis. Checking |y| = 5 as well shows that
    // the point made the full quarter turn and no longer lies along Z.
    EXPECT_NEAR(std::hypot(end.y, end.z), 5.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(end.y), 5.0f, 1e-4f);
    const Controller::LineGeometry& drawn = rotary.getPendingGeometry();
    EXPECT_TRUE(drawn.vertices.empty()) << "handed to the mesh";
    // All moves belong to one tool and are joined, so n moves give n - 1 segments of two vertices
    // each, plus the 16 of the label strokes.
    EXPECT_EQ(rotary.lineMesh()->arrayVertexCount(), 2 * (moves.size() - 1) + 16);
}
