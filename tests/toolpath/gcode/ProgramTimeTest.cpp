// The machining time read from a written program's moves, and the job
// header's material line on a round bar: what a laser, rotary or four-axis
// job's header is made of.
#include "toolpath/gcode/ProgramTime.h"
#include "toolpath/gcode/JobHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(HeaderTimeFromMoves, ProgramSecondsFromItsMoves)
{
    struct Case
    {
        const char* what;
        std::string program;
        double seconds;
    };
    // A quarter circle of radius 10 is about 15.708 mm, which takes 1.571 s at F600, or 10 mm/s.
    // The A turns use it too: with the tool at Z10 they sweep a circle of that radius.
    const double quarter = 3.14159265358979323846 / 2.0 * 10.0; // mm
    // The ceiling of 3000 mm/min is 50 mm/s, so the 50 mm of G0 X30 Y40 take 1 s and the recurring
    // 0.2 is a 10 mm rapid. In the drilling case the rapids are 5 mm up to Z5, 4 down to R1 and 3
    // back up to it, 12 / 50 = 0.24 s; the stroke from 1 to -2 is 3 mm at 1 mm/s, so 3 s.
    const std::vector<Case> cases = {
        {"a feed of 60 mm at F60", "G1 X60 F60\n", 60.0},
        {"the feed stays in force", "G1 X30 F60\nG1 Y30\n", 60.0},
        {"rapids at the machine's ceiling", "G0 X30 Y40\n", 1.0},
        {"a feed move before any F word runs as a rapid", "G1 X50\n", 1.0},
        {"a height move", "G0 Z10\nG1 Z-20 F600\n", 0.2 + 3.0},
        {"laser lines with S words", "M321\nG0 Z0\nS0\nM3\nG1 X10 S80 F600\nG1 S0\nM5\n", 1.0},
        {"a quarter arc along its length", "G0 X10\nG3 X0 Y10 I-10 J0 F600\n",
         0.2 + quarter / 600.0 * 60.0},
        {"a clockwise arc the long way", "G0 X10\nG2 X0 Y10 I-10 J0 F600\n",
         0.2 + 3.0 * quarter / 600.0 * 60.0},
        // F is the speed over the work: a turn counts along the circle the
        // tool sweeps, combined with the move along the axis.
        {"an A turn at the tool's distance from the axis", "G0 Z10\nG1 A90 F600\n",
         0.2 + quarter / 600.0 * 60.0},
        {"a turn combined with a move along the axis", "G0 Z10\nG1 X30 A180 F600\n",
         0.2 + std::hypot(30.0, 2.0 * quarter) / 600.0 * 60.0},
        {"comments and set-up lines time nothing",
         ";@KSW|TIME|seconds=3120\n(G1 X1000)\nG92.4 A0 R0\nT1 M6\nG1 X60 F60 ; to the edge\n",
         60.0},
        // Read through the one interpreter: what a machine runs, not the
        // words alone.
        {"a helix of three turns (P) down 3 mm", "G0 X10\nG3 X10 Y0 Z-3 I-10 J0 P3 F600\n",
         0.2 + std::hypot(12.0 * quarter, 3.0) / 600.0 * 60.0},
        {"a full circle in the XZ plane", "G0 X10\nG18 G2 X10 Z0 I-10 K0 F600\n",
         0.2 + 4.0 * quarter / 600.0 * 60.0},
        {"relative moves", "G91 G1 X30 F60\nG1 X30\n", 60.0},
        {"G92 moves the frame", "G1 X30 F60\nG92 X0\nG1 X30\n", 60.0},
        {"inches, the feed too", "G20 G1 X1 F10\n", 6.0},
        {"a drilling cycle's feed and rapids", "G0 Z5\nG99 G81 X0 Y0 Z-2 R1 F60\nG80\n",
         (5.0 + 4.0 + 3.0) / 50.0 + 3.0},
        {"nothing", "", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(gcode::programSeconds(c.program, 3000.0), c.seconds, 1e-9) << c.what;
    // A ceiling of 0 gives 0 for the whole program, even though this line's own feed would make it
    // 60 s.
    EXPECT_EQ(gcode::programSeconds("G1 X60 F60\n", 0.0), 0.0);
}

TEST(HeaderTimeFromMoves, RoundBarHeaderNamesTheBarNotABlock)
{
    struct Case
    {
        int stockShape;
        const char* specShape;
        const char* expected;
    };
    // A stockShape of 0 is a round bar and 1 a block; the entry's shape is "C" or "R" to match.
    // Where the two disagree the id is emptied together with the name, so the header does not
    // point at an entry of the wrong shape. An empty shape does not count as a disagreement and
    // the entry stays.
    const std::vector<Case> cases = {
        // A block's size left on a round bar: the bar's own size.
        {0, "R", ";@KSW|MATERIAL|id=|name3=Round 35 x 120 mm|name1=Aluminium|name2=6061|uuid1=u-1"},
        {0, "C", ";@KSW|MATERIAL|id=s-1|name3=Chosen size|name1=Aluminium|name2=6061|uuid1=u-1"},
        {1, "R", ";@KSW|MATERIAL|id=s-1|name3=Chosen size|name1=Aluminium|name2=6061|uuid1=u-1"},
        {1, "C", ";@KSW|MATERIAL|id=|name3=100 x 80 x 10 mm|name1=Aluminium|name2=6061|uuid1=u-1"},
        {0, "", ";@KSW|MATERIAL|id=s-1|name3=Chosen size|name1=Aluminium|name2=6061|uuid1=u-1"},
    };
    for (const Case& c : cases) {
        JobHeaderProject project;
        project.materialSpecId = "s-1";
        project.materialSpecName = "Chosen size";
        project.materialSpecShape = c.specShape;
        project.materialName = "Aluminium";
        project.materialCategory = "6061";
        project.materialId = "u-1";
        project.stockShape = c.stockShape;
        // The bar keeps a block's width and height on purpose: "Round 35 x 120 mm" has to come
        // from the diameter and length, not from the leftover 80 and 10.
        project.length = c.stockShape == 0 ? 120.0 : 100.0;
        project.width = 80.0;
        project.height = 10.0;
        project.diameter = 35.0;
        const std::string header = buildJobHeader(project, {});
        const std::size_t at = header.find(";@KSW|MATERIAL|");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(header.substr(at, header.find('\n', at) - at), c.expected)
            << c.stockShape << c.specShape;
    }
}

// The header's material line names the stock as it is: a size entry whose
// sizes the stock no longer has, or the user's own "other" size, gives way
// to the stock's own size.
TEST(HeaderStockName, TheMaterialLineNamesTheStockAsItIs)
{
    struct Case
    {
        const char* what;
        const char* specId;
        const char* specName;
        const char* specShape;
        double specLength, specWidth, specHeight, specDiameter;
        int stockShape;
        double length, width, height, diameter;
        const char* name3;
    };
    // One changed size drops the entry: height 8 against 10, or diameter 40 against 35. "Bar 35"
    // stays although its width and height are 0 against the stock's 80 and 10, so those do not
    // count for a bar. Without an id, the name "other" is replaced by the stock's size, while an
    // empty name stays empty.
    const std::vector<Case> cases = {
        {"the entry's own block", "s-1", "100 x 100 x 10 mm", "R", 100, 100, 10, 0, 1, 100, 100, 10,
         0, "id=s-1|name3=100 x 100 x 10 mm"},
        {"a block grown by hand", "s-1", "100 x 100 x 10 mm", "R", 100, 100, 10, 0, 1, 200, 150, 20,
         0, "id=|name3=200 x 150 x 20 mm"},
        {"a block made thinner", "s-1", "Plate", "R", 100, 100, 10, 0, 1, 100, 100, 8, 0,
         "id=|name3=100 x 100 x 8 mm"},
        {"the entry's own bar", "s-2", "Bar 35", "C", 120, 0, 0, 35, 0, 120, 80, 10, 35,
         "id=s-2|name3=Bar 35"},
        {"a thicker bar", "s-2", "Bar 35", "C", 120, 0, 0, 35, 0, 120, 80, 10, 40,
         "id=|name3=Round 40 x 120 mm"},
        {"the user's own size", "", "other", "", 0, 0, 0, 0, 1, 200, 150, 20, 0,
         "id=|name3=200 x 150 x 20 mm"},
        {"no entry at all", "", "", "", 0, 0, 0, 0, 1, 200, 150, 20, 0, "id=|name3="},
    };
    for (const Case& c : cases) {
        JobHeaderProject project;
        project.materialSpecId = c.specId;
        project.materialSpecName = c.specName;
        project.materialSpecShape = c.specShape;
        project.materialSpecLength = c.specLength;
        project.materialSpecWidth = c.specWidth;
        project.materialSpecHeight = c.specHeight;
        project.materialSpecDiameter = c.specDiameter;
        project.stockShape = c.stockShape;
        project.length = c.length;
        project.width = c.width;
        project.height = c.height;
        project.diameter = c.diameter;
        const std::string header = buildJobHeader(project, {});
        // Ending on the next field's name pins where name3 stops. Without it, the case that
        // expects an empty name3 would match whatever name was written.
        const std::string expected = std::string(";@KSW|MATERIAL|") + c.name3 + "|name1=";
        EXPECT_NE(header.find(expected), std::string::npos) << c.what << "\n" << header;
    }
}

} // namespace
