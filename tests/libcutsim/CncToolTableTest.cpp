// Tool records: header TOOL lines, tool-table comments and the profiles
// built for every cutter kind.
#include "geometry/MathConstants.h"
#include "tests/libcutsim/CncTestSupport.h"

#include <cmath>
#include <stdexcept>

using cutsim::CNC;
using cutsim::CNCToolInfo;
using cutsim::test::readText;

namespace {

// Returns a copy, so the record outlives a temporary program passed in straight from readText.
CNCToolInfo onlyTool(const CNC& program)
{
    EXPECT_EQ(program.tools.size(), 1u);
    return program.tools.front();
}

// Pairs each radius with the height at its index, radius first, so a whole profile compares as one
// list: {3, 0}, {3, 20} is a cylinder of radius 3 from the tip up to 20.
std::vector<std::pair<float, float>> profilePoints(const CNCToolInfo& tool)
{
    std::vector<std::pair<float, float>> points;
    EXPECT_EQ(tool.profileRadii.size(), tool.profileHeights.size());
    for (std::size_t i = 0; i < tool.profileRadii.size(); ++i)
        points.emplace_back(tool.profileRadii[i], tool.profileHeights[i]);
    return points;
}

} // namespace

TEST(CncToolTable, CommentLinesBecomeTools)
{
    struct Case
    {
        const char* line;
        int number;
        const char* name;
        const char* type;
        float stickLength;
    };
    // The stick length comes from SL where it is given (25 for T2), from BL where that stands
    // without SL (30 for T7), and else from FL (20 for T1). The words "ball nose" count before
    // "tapered", so T7 is a plain ball nose while T8 is tapered; a drill is filed as flat end. T11
    // lacks its closing parenthesis and is still read to the end of the line.
    const Case cases[] = {
        {"(T1 D=6 FL=20 flat end mill)", 1, "T1 D=6 FL=20 flat end mill", "flat end", 20},
        {"(T2 D=3.175 FL=12 SL=25 ball end mill)", 2, "T2 D=3.175 FL=12 SL=25 ball end mill",
         "ball nose", 25},
        {"  ( T7 D=4 FL=10 BL=30 tapered ball nose) G90", 7, "T7 D=4 FL=10 BL=30 tapered ball nose",
         "ball nose", 30},
        {"(T8 D=4 FL=10 tapered ball mill)", 8, "T8 D=4 FL=10 tapered ball mill",
         "tapered ball nose", 10},
        {"(T9 D=4 FL=10 V-Bit 60)", 9, "T9 D=4 FL=10 V-Bit 60", "engraving", 10},
        {"(T10 D=2 FL=5 SL=7 BL=0 Engraving cutter)", 10, "T10 D=2 FL=5 SL=7 BL=0 Engraving cutter",
         "engraving", 7},
        {"(T11 SD=8 D=6 TD=1 FL=12 drill", 11, "T11 SD=8 D=6 TD=1 FL=12 drill", "flat end", 12},
    };
    for (const Case& c : cases) {
        // The line ends in CR LF, and the carriage return must not get into the name; T11 shows
        // it, having no parenthesis to end the name first.
        const CNC program = readText(std::string(c.line) + "\r\n");
        ASSERT_EQ(program.tools.size(), 1u) << c.line;
        const CNCToolInfo& tool = program.tools[0];
        EXPECT_EQ(tool.number, c.number) << c.line;
        EXPECT_EQ(tool.id, "T" + std::to_string(c.number)) << c.line;
        EXPECT_EQ(tool.name, c.name) << c.line;
        EXPECT_EQ(tool.type, c.type) << c.line;
        EXPECT_FLOAT_EQ(tool.stickLength, c.stickLength) << c.line;
        EXPECT_EQ(program.toolIndex.at(c.number), 0u) << c.line;
        EXPECT_TRUE(program.moves.empty()) << c.line;
    }
    // SD= and TD= end in the same letters as D=; the handle must get 8 and the tip 1, not the 6 of
    // D.
    const CNCToolInfo sized = onlyTool(readText("(T11 SD=8 D=6 TD=1 FL=12 drill\n"));
    EXPECT_FLOAT_EQ(sized.handleDiameter, 8.0f);
    EXPECT_FLOAT_EQ(sized.tipDiameter, 1.0f);
    EXPECT_EQ(profilePoints(onlyTool(readText("(T1 D=6 FL=20 flat end mill)\n"))),
              (std::vector<std::pair<float, float>>{{3, 0}, {3, 20}}));
}

TEST(CncToolTable, LinesThatAreNoToolTable)
{
    // Without a positive D, or without a T number, a comment is just a
    // comment (and as G-code it makes no move).
    for (const char* line :
         {"(T3 D=0 FL=3)", "(T3 FL=3)", "(T D=3)", "(X1 D=3)", "(T3)", "(T3 SD=3)", "(T3 D=)"}) {
        const CNC program = readText(std::string(line) + "\nG1 X1\n");
        EXPECT_TRUE(program.tools.empty()) << line;
        EXPECT_EQ(program.moves.size(), 1u) << line;
    }
    // Outside a comment "D=3" is no word: the line is refused, not read as T3.
    EXPECT_THROW(readText("T3 D=3\nG1 X1\n"), std::invalid_argument);
    // "D=" must stand after a blank: "SD=" and "TD=" are not it, and an empty
    // D= is passed over for a later one.
    EXPECT_FLOAT_EQ(onlyTool(readText("(T3 D= SD=9 D=2)\n")).diameter, 2.0f);
}

// The table is a comment: a move written after it on its line is the
// program's, not part of the tool.
TEST(CncToolTable, CodeAfterATableCommentIsRead)
{
    const CNC program = readText("G1 X0 Y0 Z0 F100\n(T1 D=6 FL=20 flat end mill) G1 X10\n");
    EXPECT_FLOAT_EQ(onlyTool(program).diameter, 6.0f);
    ASSERT_FALSE(program.moves.empty());
    EXPECT_FLOAT_EQ(program.moves.back().programPosition.x, 10.0f);
}

TEST(CncToolTable, HeaderLinesWinOverTableLines)
{
    // Five tool lines give four records. Both headers are kept though they share number 1, and the
    // index leads to the later one, b. The table line for T1 after them adds nothing, while T2,
    // which has no header, gets its record.
    const CNC program =
        readText("(T1 D=2 FL=5)\n;@KSW|TOOL|number=1|id=a|type=Flat End|diameter=6\n"
                 ";@KSW|TOOL|number=1|id=b|type=Ball Nose|diameter=4\n"
                 "(T1 D=8 FL=5)\n(T2 D=3 FL=5)\n");
    ASSERT_EQ(program.tools.size(), 4u);
    const CNCToolInfo& counted = program.tools[program.toolIndex.at(1)];
    EXPECT_EQ(counted.id, "b");
    EXPECT_EQ(counted.type, "ball nose");
    EXPECT_EQ(program.tools[1].id, "a") << "the older record stays";
    EXPECT_EQ(program.tools[program.toolIndex.at(2)].id, "T2");
}

TEST(CncToolTable, HeaderFieldsAndFallbacks)
{
    // Blanks around the 12 are dropped, FLAT END is lowered, a junk corner radius becomes 0, and
    // nan counts as no tip diameter, so the diameter of 6 stands in.
    const CNCToolInfo tool = onlyTool(
        readText(";@KSW|TOOL|number= 12 |id=x|name=Flat 6mm|type=FLAT END|handlediameter=6|"
                 "sticklength=25|shoulderlength=20|flutelength=18|diameter=6|tipdiameter=nan|"
                 "cornerradius=junk|angle=90|halfAngle=15|halfangle=40|name=Second\n"));
    EXPECT_EQ(tool.number, 12);
    EXPECT_EQ(tool.name, "Flat 6mm") << "the first occurrence of a key counts";
    EXPECT_EQ(tool.type, "flat end");
    EXPECT_FLOAT_EQ(tool.handleDiameter, 6.0f);
    EXPECT_FLOAT_EQ(tool.stickLength, 25.0f);
    EXPECT_FLOAT_EQ(tool.shoulderLength, 20.0f);
    EXPECT_FLOAT_EQ(tool.tipDiameter, 6.0f) << "an unconvertible tip diameter is the diameter";
    EXPECT_FLOAT_EQ(tool.cornerRadius, 0.0f);
    EXPECT_FLOAT_EQ(tool.angle, 90.0f);
    EXPECT_FLOAT_EQ(tool.halfAngle, 15.0f) << "the key is matched exactly";

    // Number and diameter fall back to 0, and the unknown type still gets a profile of two points,
    // with a height of 0.0001 in place of the missing flute length.
    const CNCToolInfo bare = onlyTool(readText(";@KSW|TOOL|type=whatever\n"));
    EXPECT_EQ(bare.number, 0);
    EXPECT_EQ(profilePoints(bare), (std::vector<std::pair<float, float>>{{0, 0}, {0, 0.0001f}}))
        << "no flute length makes a thin disc";
}

TEST(CncToolTable, BallNoseIs13BallPointsAndTheShank)
{
    const CNCToolInfo ball = onlyTool(readText("(T2 D=3.175 FL=12 SL=25 ball end mill)\n"));
    const auto points = profilePoints(ball);
    ASSERT_EQ(points.size(), 14u);
    const float r = 3.175f / 2.0f;
    // At height h above the tip, a ball of radius r has the radius sqrt(r * r - (r - h) * (r -
    // h)). With r = 1.5875 and k = 6, h is 0.79375 and the result about 1.375. The max keeps
    // rounding from putting a negative number under the root.
    for (int k = 0; k <= 12; ++k) {
        const float h = static_cast<float>(k) * r / 12.0f;
        EXPECT_FLOAT_EQ(points[k].second, h);
        EXPECT_NEAR(points[k].first, std::sqrt(std::max(r * r - (r - h) * (r - h), 0.0f)), 1e-6f);
    }
    EXPECT_FLOAT_EQ(points[0].first, 0.0f);
    EXPECT_NEAR(points[12].first, r, 1e-6f);
    // The last point carries the full radius to the flute length of 12; the stick length of 25
    // plays no part.
    EXPECT_EQ(points[13], std::make_pair(r, 12.0f));

    // A flute shorter than the radius ends the ball at the flute.
    const auto stubby = profilePoints(onlyTool(readText("(T2 D=10 FL=2 ball nose)\n")));
    EXPECT_EQ(stubby.size(), 13u);
    EXPECT_FLOAT_EQ(stubby.back().second, 2.0f);
}

TEST(CncToolTable, ConesOfEngravingAndVBitTools)
{
    const CNCToolInfo vbit = onlyTool(readText(
        ";@KSW|TOOL|number=3|type=V-Bit|diameter=6|tipdiameter=0.2|halfAngle=30|flutelength=10\n"));
    const auto points = profilePoints(vbit);
    ASSERT_EQ(points.size(), 10u);
    // The half angle is measured from the tool's axis: the radius grows by 2.9, from 0.1 to 3,
    // over a height of 2.9 / tan(30 degrees). Points 0 to 8 span this cone, and point 9 takes the
    // full radius on to the flute length.
    const float coneHeight = (3.0f - 0.1f) / std::tan(30.0f * Math::kPiF / 180.0f);
    EXPECT_NEAR(coneHeight, 5.02f, 0.01f);
    EXPECT_NEAR(points[0].first, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(points[0].second, 0.0f);
    EXPECT_NEAR(points[8].first, 3.0f, 1e-5f);
    EXPECT_NEAR(points[8].second, coneHeight, 1e-4f);
    EXPECT_EQ(points[9], std::make_pair(3.0f, 10.0f));

    // No half angle: nine points at the tip radius, then the full radius.
    const auto flat = profilePoints(onlyTool(
        readText(";@KSW|TOOL|number=3|type=engraving|diameter=6|tipdiameter=1|flutelength=4\n")));
    ASSERT_EQ(flat.size(), 10u);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(flat[k], std::make_pair(0.5f, 0.0f));
    EXPECT_EQ(flat[9], std::make_pair(3.0f, 4.0f));
}

TEST(CncToolTable, TaperedBallNose)
{
    const auto withoutCorner = profilePoints(onlyTool(
        readText(";@KSW|TOOL|number=4|type=tapered ball nose|diameter=6|flutelength=20\n")));
    // Without a corner radius there is no ball to taper from, and the profile is that of a flat
    // end.
    EXPECT_EQ(withoutCorner, (std::vector<std::pair<float, float>>{{3, 0}, {3, 20}}));

    const auto tapered = profilePoints(onlyTool(readText(
        ";@KSW|TOOL|number=4|type=tapered ball nose|diameter=6|cornerradius=1|flutelength=21\n")));
    ASSERT_EQ(tapered.size(), 13u + 8u);
    // Points 0 to 12 are the ball, ending at radius 1 and height 1. Eight equal steps then lead to
    // (3, 21): 2 / 8 = 0.25 outwards and 20 / 8 = 2.5 upwards, so the first is (1.25, 3.5). These
    // values are exact in binary and need no tolerance.
    EXPECT_EQ(tapered[12], std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(tapered[13], std::make_pair(1.25f, 3.5f));
    EXPECT_EQ(tapered.back(), std::make_pair(3.0f, 21.0f));
}

TEST(CncToolTable, BuildToolProfileClearsAndNeverFails)
{
    CNCToolInfo tool;
    // Three stale points stand in each list; a build that appended would end with 17 entries and
    // not 14.
    tool.profileRadii = {9, 9, 9};
    tool.profileHeights = {1, 2, 3};
    tool.type = "ball nose";
    tool.diameter = -4; // degenerate: repeated points, no failure
    tool.fluteLength = std::nanf("");
    cutsim::BuildToolProfile(tool);
    // The 13 ball points, then the flute point (the flute of 0.0001 is
    // longer than the negative radius).
    EXPECT_EQ(tool.profileRadii.size(), 14u);
    EXPECT_EQ(tool.profileRadii.size(), tool.profileHeights.size());
}
