// The viewer's own line parser: tool and toolpath comment lines, modes,
// arcs and canned cycles, the cap on the points of one line, number text
// in the C locale, and the locked variable table under a concurrent load.
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewCnc.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <clocale>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

CNC freshParser()
{
    CNC cnc;
    cnc.init("");
    return cnc;
}

CNC parsed(const std::vector<std::string>& lines)
{
    CNC cnc = freshParser();
    int n = 0;
    for (const std::string& line : lines)
        cnc.parseLine(line, ++n);
    return cnc;
}

} // namespace

TEST(ViewerGcodeParser, ToolCommentReadsOneDigitAndHeaderLineReplaces)
{
    CNC cnc = parsed({"; T12 - 6*"});
    ASSERT_EQ(cnc.tools.size(), 1u);
    ASSERT_EQ(cnc.tools.count(1), 1u) << "only the fourth character names the tool";
    EXPECT_EQ(cnc.tools[1].type, 0);
    EXPECT_FLOAT_EQ(cnc.tools[1].r1, 6.0f);
    EXPECT_FLOAT_EQ(cnc.tools[1].r2, 1.2f);
    EXPECT_FLOAT_EQ(cnc.tools[1].length, 10.0f);

    cnc.parseLine("; T1 - 3*", 2);
    EXPECT_FLOAT_EQ(cnc.tools[1].r1, 6.0f) << "an existing entry stays";

    cnc.parseLine(";@KSW|TOOL|number=1|type=Flat End|diameter=4|flutelength=12", 3);
    EXPECT_EQ(cnc.tools[1].type, 1);
    EXPECT_FLOAT_EQ(cnc.tools[1].r1, 2.0f);
    EXPECT_FLOAT_EQ(cnc.tools[1].length, 12.0f);

    cnc.parseLine(";@KSW|TOOL|number=3|type=V-bit|diameter=6|angle=90|halfAngle=10", 4);
    EXPECT_EQ(cnc.tools[3].type, 2);
    EXPECT_FLOAT_EQ(cnc.tools[3].r2, 3.0f);
    EXPECT_FLOAT_EQ(cnc.tools[3].r1, 0.1f);
    EXPECT_NEAR(cnc.tools[3].length, 3.0f, 1e-5f) << "cone of half angle 45 degrees";

    // A dimension that is not a number is a conversion error.
    EXPECT_THROW(cnc.parseLine(";@KSW|TOOL|number=4|type=Ball Nose|diameter=x", 5),
                 std::invalid_argument);
}

TEST(ViewerGcodeParser, ToolpathDefinitionsAndStockLine)
{
    CNC cnc =
        parsed({";@KSW|TOOLPATH|number=2|tool_number=1|name=Hole", ";@KSW|TOOLPATH|name=Laser",
                ";@KSW|STOCK|id=cuboid|length=200|width=150.5|height=abc"});
    ASSERT_EQ(cnc.toolpaths.size(), 2u);
    EXPECT_EQ(cnc.toolpaths[0], (ToolPathInfo{2, 1, "Hole"}));
    EXPECT_EQ(cnc.toolpaths[1], (ToolPathInfo{-1, -1, "Laser"}));
    EXPECT_EQ(cnc.stock_length, 200);
    EXPECT_EQ(cnc.stock_width, 150);
    EXPECT_EQ(cnc.stock_height, 0);
    EXPECT_THROW(cnc.parseLine(";@KSW|TOOLPATH|number=two", 4), std::invalid_argument);
}

TEST(ViewerGcodeParser, DistanceAndArcCentreModes)
{
    struct Case
    {
        const char* line;
        bool absolute;
        bool centresAbsolute;
    };
    const Case cases[] = {
        {"G90.1", true, true},
        {"G91.1", true, false},
        {"G90.2", true, false},
        {"G91", false, false},
    };
    CNC cnc = freshParser();
    for (const Case& c : cases) {
        cnc.parseLine(c.line, 1);
        EXPECT_EQ(cnc.state.absolute, c.absolute) << c.line;
        EXPECT_EQ(cnc.state.arcCentresAbsolute, c.centresAbsolute) << c.line;
    }
}

TEST(ViewerGcodeParser, FullCircleSplitsByAccuracy)
{
    CNC cnc = parsed({"G1 S1 F100", "G2 X0 Y0 I5"});
    // 2 acos(1 - 0.01 / 5) is about 0.1265 rad: 49 points, then the end.
    ASSERT_EQ(cnc.path.size(), 50u);
    for (std::size_t k = 0; k + 1 < cnc.path.size(); ++k) {
        EXPECT_NEAR(std::hypot(cnc.path[k].x - 5.0, cnc.path[k].y), 5.0, 1e-9);
        EXPECT_EQ(cnc.path[k].line, 2);
        EXPECT_FLOAT_EQ(cnc.path[k].color, 1.0f);
    }
    // Clockwise from the start at angle pi: the first points lie above.
    EXPECT_GT(cnc.path[0].y, 0.0);
    EXPECT_EQ(cnc.path.back().x, 0.0);
    EXPECT_EQ(cnc.path.back().y, 0.0);

    // A radius of at most the accuracy takes the pi/4 step: 7 points.
    CNC tiny = parsed({"G2 X0 Y0 I0.01"});
    EXPECT_EQ(tiny.path.size(), 8u);
}

TEST(ViewerGcodeParser, XzPlaneSwapsTheSense)
{
    CNC xz = parsed({"G18 G2 X10 Z0 I5"});
    CNC xy = parsed({"G17 G3 X10 Y0 I5"});
    ASSERT_EQ(xz.path.size(), xy.path.size());
    ASSERT_GT(xz.path.size(), 2u);
    for (std::size_t k = 0; k < xz.path.size(); ++k) {
        EXPECT_NEAR(xz.path[k].x, xy.path[k].x, 1e-9);
        EXPECT_NEAR(xz.path[k].z, xy.path[k].y, 1e-9);
    }
    EXPECT_LT(xz.path[xz.path.size() / 2].z, 0.0);
}

TEST(ViewerGcodeParser, CommentAndBlankLinesCallNothing)
{
    CNC cnc = parsed({"M3 S1"});
    ASSERT_EQ(cnc.state.mcode, 3);
    for (const char* line : {"", "    ", "(only a note)", "; a comment", "%", "#1=2"}) {
        cnc.parseLine(line, 9);
        EXPECT_EQ(cnc.state.mcode, 3) << '"' << line << '"';
        EXPECT_TRUE(cnc.path.empty()) << '"' << line << '"';
    }
}

TEST(ViewerGcodeParser, InitLeavesTheEmptyBounds)
{
    CNC::vars.setBounds({1, 2, 3, 4, 5, 6});
    CNC cnc;
    const CutBounds b = CNC::vars.bounds();
    EXPECT_EQ(b.xmin, 1000000.0);
    EXPECT_EQ(b.xmax, -1000000.0);
    EXPECT_EQ(b.zmin, 1000000.0);
    EXPECT_EQ(b.zmax, -1000000.0);

    // Cutting points widen them; rapids do not.
    cnc.parseLine("G0 X50 Y50 Z10", 1);
    cnc.parseLine("G1 X-2 Y3 Z-1", 2);
    const CutBounds cut = CNC::vars.bounds();
    EXPECT_EQ(cut.xmin, -2.0);
    EXPECT_EQ(cut.xmax, -2.0);
    EXPECT_EQ(cut.zmin, -1.0);

    // An object made with publishing off keeps its own bounds.
    CNC own(false);
    own.parseLine("G1 X7 Y8 Z9", 1);
    EXPECT_EQ(CNC::vars.bounds(), cut);
    EXPECT_EQ(own.margins().xmax, 7.0);
}

TEST(ViewerGcodeParser, CannedCyclesAbsoluteAndIncremental)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::array<double, 3>> points;
        double endX;
    };
    const Case cases[] = {
        {"absolute: one repeat, back to the initial height",
         {"G0 X0 Y0 Z5", "G81 X10 Y0 Z-3 R2 L2"},
         {{0, 0, 5}, {10, 0, 5}, {10, 0, -3}, {10, 0, 5}},
         10.0},
        {"absolute G99: back to R",
         {"G0 X0 Y0 Z5", "G99 G81 X10 Y0 Z-3 R2"},
         {{0, 0, 5}, {0, 0, 2}, {10, 0, 2}, {10, 0, -3}, {10, 0, 2}},
         10.0},
        {"incremental: L2 at the same hole, the start moves twice",
         {"G0 X0 Y0 Z5", "G91 G81 X10 Y0 Z-3 R-2 L2"},
         {{0, 0, 5}, {0, 0, 3}, {10, 0, 3}, {10, 0, 0}, {10, 0, 3}, {10, 0, 0}, {10, 0, 3}},
         20.0},
    };
    for (const Case& c : cases) {
        CNC cnc = parsed(c.lines);
        ASSERT_EQ(cnc.path.size(), c.points.size()) << c.name;
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_DOUBLE_EQ(cnc.path[k].x, c.points[k][0]) << c.name << " point " << k;
            EXPECT_DOUBLE_EQ(cnc.path[k].z, c.points[k][2]) << c.name << " point " << k;
        }
        EXPECT_DOUBLE_EQ(cnc.state.x0, c.endX) << c.name;
    }
}

TEST(ViewerGcodeParser, OnlyWordsOutsideCommentsMove)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        std::array<double, 3> end;
        std::size_t points;
    };
    const Case cases[] = {
        {"spaces join digits, case folds", {"g0 x1 2 Y 3 (Z7) ; Z9"}, {12, 3, 0}, 1},
        {"an unclosed comment hides the rest", {"G0 X1 (move to Y5"}, {1, 0, 0}, 1},
        {"no exponent: E5 is a word of its own", {"G0 X1E5"}, {1, 0, 0}, 1},
        {"a line without words repeats no cycle",
         {"G0 X0 Y0 Z5", "G81 X10 Y0 Z-3 R2", "\t", "X", "G80"},
         {10, 0, 5},
         4},
    };
    for (const Case& c : cases) {
        CNC cnc = parsed(c.lines);
        EXPECT_DOUBLE_EQ(cnc.state.x, c.end[0]) << c.name;
        EXPECT_DOUBLE_EQ(cnc.state.y, c.end[1]) << c.name;
        EXPECT_DOUBLE_EQ(cnc.state.z, c.end[2]) << c.name;
        EXPECT_EQ(cnc.path.size(), c.points) << c.name;
    }
}

TEST(ViewerGcodeParser, OneLineMakesAtMostTheCappedPoints)
{
    // A radius so large that the chord step rounds to 0 would never end.
    CNC arc = parsed({"G2 X10 Y0 R1000000000000000"});
    ASSERT_FALSE(arc.path.empty());
    EXPECT_LE(arc.path.size(), 65537u);
    EXPECT_EQ(arc.path.back().x, 10.0);
    EXPECT_EQ(arc.path.back().y, 0.0);
    // Written with an exponent, "e15" is a word of its own: R1 is shorter
    // than half the chord, and the arc is only its target.
    CNC exponent = parsed({"G2 X10 Y0 R1e15"});
    ASSERT_EQ(exponent.path.size(), 1u);
    EXPECT_EQ(exponent.path[0].x, 10.0);

    CNC drill = parsed({"G0 X0 Y0 Z5", "G91 G81 X1 Z-3 R-2 L2000000000"});
    EXPECT_LE(drill.path.size(), 65537u);

    // Numbers that do not fit a double are skipped like words that do not
    // read (letters start new words, so no exponent or "inf" reaches one).
    const std::string huge(400, '9');
    CNC odd = parsed({"G1 X" + huge + " Y2", "G1 X-" + huge + " Y3", "G1 X. Y4"});
    ASSERT_EQ(odd.path.size(), 3u);
    for (const Point4D& p : odd.path)
        EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(odd.path.back().y, 4.0);
}

TEST(ViewerGcodeParser, NumbersReadInTheCLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    CNC cnc = parsed({"G1 X12.5 Y-0.25", "; T2 - 1.5*"});
    const CutBounds bounds = CNC::vars.bounds();
    std::setlocale(LC_ALL, before.c_str());
    if (!comma)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    ASSERT_EQ(cnc.path.size(), 1u);
    EXPECT_EQ(cnc.path[0].x, 12.5);
    EXPECT_EQ(cnc.path[0].y, -0.25);
    EXPECT_FLOAT_EQ(cnc.tools[2].r1, 1.5f);
    EXPECT_EQ(bounds.xmax, 12.5);
}

TEST(ViewerGcodeParser, VariableTableReadsWithoutInserting)
{
    CncVariables table;
    EXPECT_EQ(table.size(), 41u);
    EXPECT_EQ(table.value("prbfeed"), 10.0);
    EXPECT_EQ(table.value("laser_module_offset_x"), -37.3);
    EXPECT_EQ(table.value("worksize_y"), 240.0);
    EXPECT_EQ(table.value("no such entry"), 0.0);
    EXPECT_FALSE(table.contains("no such entry"));
    EXPECT_EQ(table.size(), 41u);
    table.set("wx", 3.5);
    EXPECT_EQ(table.value("wx"), 3.5);
}

// A load on a worker thread while this thread reads the bounds: every read
// is the whole of one state, the empty bounds a load starts from or the box
// of one of the two jobs.
TEST(ViewerGcodeParser, ReadersSeeWholeBoundsDuringLoads)
{
    const std::string first = "T1\nG1 X0 Y0 Z0 F100\nG1 X10 Y20 Z-1\n";
    const std::string second = "T1\nG1 X-5 Y-6 Z-7 F100\nG1 X50 Y60 Z-2\n";
    const CutBounds boxA{0, 10, 0, 20, -1, 0};
    const CutBounds boxB{-5, 50, -6, 60, -7, -2};
    const CutBounds empty = CutBounds::empty();

    Controller::GcodeViewer viewer(true);
    std::atomic<bool> readerStarted{false};
    std::atomic<bool> done{false};
    std::thread loader([&] {
        // On a loaded machine the loader could otherwise finish every load
        // before this thread reads once, and nothing would be tested.
        while (!readerStarted)
            std::this_thread::yield();
        for (int k = 0; k < 300; ++k)
            viewer.prepareFromContent(k % 2 == 0 ? first : second);
        done = true;
    });
    std::size_t reads = 0, torn = 0;
    while (!done) {
        const CutBounds b = CNC::vars.bounds();
        ++reads;
        readerStarted = true;
        if (!(b == boxA || b == boxB || b == empty))
            ++torn;
        const double x = CNC::vars.value("xmin");
        if (!(x == 0.0 || x == -5.0 || x == 1000000.0))
            ++torn;
    }
    loader.join();
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(torn, 0u);
    EXPECT_EQ(CNC::vars.bounds(), boxB);
}
