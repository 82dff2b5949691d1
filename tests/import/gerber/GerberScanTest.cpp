// The text scans that cut numbers, words and fields off command texts, the
// locale-free number conversions, the whole-text passes, and the obround
// and arc outline points.

#include "import/gerber/GerberScan.h"
#include "geometry/MathConstants.h"
#include "import/gerber/GerberTextPasses.h"
#include "import/gerber/ObroundPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Calls the text helpers and the outline functions directly, with no reader and no file on disk.
// The cutting scans shorten the string they are given, so a caller can take a command apart piece
// by piece; the other helpers return their result and leave the input alone. The header, file
// function and gate checks decide how a whole text is treated. The outline tests compare points
// within a small tolerance, since the arcs are stepped with a rounded pi.
TEST(GerberScan, CutsRunsOffTheFront)
{
    struct Case
    {
        std::string (*cut)(std::string&);
        const char* text;
        const char* result;
        const char* left;
    };
    // Characters before the run are dropped along with it: "X-12.5Y3" loses the X and leaves "Y3".
    // With no run to find, the text stays whole. A number run is just a stretch of digits, signs
    // and points, so "1.2.3" and "5-3" come out in one piece. The comma scan drops the comma it
    // cuts at but does not cut at one in first place, so ",A,B" gives ",A".
    const Case cases[] = {
        {findFirstNumString, "X-12.5Y3", "-12.5", "Y3"},
        {findFirstNumString, "Y3", "3", ""},
        {findFirstNumString, "ABC", "", "ABC"},
        {findFirstNumString, "1.2.3X", "1.2.3", "X"},
        {findFirstNumString, "+-Q", "+-", "Q"},
        {findFirstNumString, "5-3", "5-3", ""},
        {findFirstNotnumString, "12ADD10", "ADD", "10"},
        {findFirstNotnumString, "123", "", "123"},
        {findStringEndByComma, "C,0.5", "C", "0.5"},
        {findStringEndByComma, ",A,B", ",A", "B"},
        {findStringEndByComma, "R", "R", ""},
        {findStringEndByComma, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The scan changes its argument, so it works on a copy of the table's text.
        std::string text = c.text;
        EXPECT_EQ(c.cut(text), c.result);
        EXPECT_EQ(text, c.left);
    }
}

TEST(GerberScan, FindFirstIntStoresTheValueAndLeavesTheCallersText)
{
    const std::string text = "G01X5";
    int value = 0;
    // Skips the G, reads "01" as 1 and returns what follows the digits.
    EXPECT_EQ(findFirstInt(text, value), "X5");
    EXPECT_EQ(value, 1);
    EXPECT_EQ(text, "G01X5");
    EXPECT_THROW(findFirstInt("GXY", value), std::invalid_argument);
    EXPECT_THROW(findFirstInt("G99999999999", value), std::out_of_range);
}

TEST(GerberScan, RegexHelpers)
{
    EXPECT_EQ(fastReplace("LAX24Y24", "X|Y", ""), "LA2424");
    EXPECT_EQ(fastReg("a12b345", "[0-9]+"), (std::vector<std::string>{"12", "345"}));
    // A pattern that matches the empty text still ends.
    EXPECT_EQ(fastReg("ab", "x*").size(), 3u);
}

// The conversions read the same under any locale and raise what std::stoi
// and std::stod raise.
TEST(GerberScan, NumberConversionsLikeTheStandardOnesWithoutLocale)
{
    EXPECT_EQ(gerber::toInt(" +12x"), 12);
    EXPECT_EQ(gerber::toInt("-7"), -7);
    // Reading stops at the point; the value is not rounded.
    EXPECT_EQ(gerber::toInt("1.9"), 1);
    EXPECT_THROW(gerber::toInt(""), std::invalid_argument);
    EXPECT_THROW(gerber::toInt("+-1"), std::invalid_argument);
    EXPECT_THROW(gerber::toInt("x1"), std::invalid_argument);
    EXPECT_THROW(gerber::toInt("3000000000"), std::out_of_range);
    EXPECT_DOUBLE_EQ(gerber::toDouble("0.8"), 0.8);
    EXPECT_DOUBLE_EQ(gerber::toDouble("+.5mm"), 0.5);
    // The number scan cuts "1.2.3" as one run, and the conversion then reads only up to the second
    // point.
    EXPECT_DOUBLE_EQ(gerber::toDouble("1.2.3"), 1.2);
    EXPECT_THROW(gerber::toDouble(""), std::invalid_argument);
    EXPECT_THROW(gerber::toDouble("."), std::invalid_argument);
    EXPECT_THROW(gerber::toDouble("1e999"), std::out_of_range);
}

TEST(GerberScan, WholeTextPassesMeanWhatTheirPatternsMean)
{
    EXPECT_EQ(gerber::removeWhitespace(" %FS LA*%\r\n\tX1 *\v\f"), "%FSLA*%X1*");

    struct Drill
    {
        const char* text;
        bool anyLine;
        bool atStart;
    };
    // Only blanks, line ends and percent signs may stand between the start of a line and "M48".
    // Other text on the same line, or a byte order mark, hides the header.
    const Drill drills[] = {
        {"M48\nT1C0.8", true, true},
        {" %\n% M48", true, true},
        {"G04 x*\nM48\n", true, false},
        {"G04 x*\n  %M48\n", true, false},
        {"G04 M48*\n", false, false},
        {"\xEF\xBB\xBFM48", false, false},
        {"", false, false},
        {"M4", false, false},
    };
    for (const Drill& d : drills) {
        SCOPED_TRACE(d.text);
        EXPECT_EQ(gerber::hasDrillHeader(d.text), d.anyLine);
        EXPECT_EQ(gerber::beginsWithDrillHeader(d.text), d.atStart);
    }

    // Everything up to and including the M48 goes, as do blanks and carriage returns. The line
    // feeds stay, since they separate the commands.
    EXPECT_EQ(gerber::prepareExcellonText(" %\nM48\r\nMETRIC, TZ\r\nT1 C0.8\n"),
              "\nMETRIC,TZ\nT1C0.8\n");
    // An M48 that is not at the start of the text is not cut off.
    EXPECT_EQ(gerber::prepareExcellonText("G90\nM48\n"), "G90\nM48\n");
}

TEST(GerberScan, FileFunctionSearch)
{
    struct Case
    {
        std::string text;
        const char* function; // nullptr: no match
        bool drill;
    };
    // Letter case does not matter, the closing star is required, and blanks inside the value are
    // kept. The order of the fields counts: "Plated" followed later by "Drill" is a drill file,
    // "Drill,Plated" is not. The 70000 blanks put the attribute out of the search's reach.
    const Case cases[] = {
        {"%TF.FileFunction,Plated,1,2,PTH,Drill*%", "Plated,1,2,PTH,Drill", true},
        {"G04 #@! TF.FileFunction, NonPlated ,1,2, NPTH , DRILL *",
         " NonPlated ,1,2, NPTH , DRILL ", true},
        {"%tf.filefunction ,Copper,L1,Top*%", "Copper,L1,Top", false},
        {"%TF.FileFunction,Drill,Plated*%", "Drill,Plated", false},
        {"G04#@!TF.FileFunction,Plated,Drill*", nullptr, false}, // G04 needs a blank after it
        {"XTF.FileFunction,Plated,Drill*", nullptr, false},
        {"%TF.FileFunction,Plated,Drill", nullptr, false},
        {std::string(70000, ' ') + "%TF.FileFunction,Plated,Drill*%", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const auto found = gerber::findFileFunction(c.text);
        ASSERT_EQ(found.has_value(), c.function != nullptr);
        if (found) {
            EXPECT_EQ(*found, c.function);
            EXPECT_EQ(gerber::fileFunctionIsDrill(*found), c.drill);
        }
    }
}

// A Gerber text needs both a format statement and a unit, as %MOMM or G71. A drill text needs its
// M48 at the start, with a byte order mark allowed before it, although hasDrillHeader does not
// find an M48 right after the mark.
TEST(GerberScan, TxtGate)
{
    EXPECT_TRUE(gerber::txtLooksLikeBoardFile("\xEF\xBB\xBF\nM48\n"));
    EXPECT_TRUE(gerber::txtLooksLikeBoardFile("\xEF\xBB\xBFM48\n"));
    EXPECT_TRUE(gerber::txtLooksLikeBoardFile("%fsLAX24Y24*%\n%momm*%"));
    EXPECT_TRUE(gerber::txtLooksLikeBoardFile("%FSLAX24Y24*%\nG71*\n"));
    EXPECT_FALSE(gerber::txtLooksLikeBoardFile("%FSLAX24Y24*%\nX1Y1D03*\n"));
    EXPECT_FALSE(gerber::txtLooksLikeBoardFile("notes\nM48\n"));
    EXPECT_FALSE(gerber::txtLooksLikeBoardFile("%FS" + std::string(70000, ' ') + "%MOMM*%"));
}

void expectNear(const glm::dvec2& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
}

// Looks for the point anywhere in the outline, whatever its position in the order.
bool passes(const std::vector<glm::dvec2>& points, double x, double y)
{
    for (const glm::dvec2& p : points)
        if (std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6)
            return true;
    return false;
}

TEST(ObroundPoints, UprightAndLyingObroundsAreClosedAndPassTheirCorners)
{
    struct Case
    {
        double w, h;
        glm::dvec2 start;
        glm::dvec2 corners[3];
    };
    // The corners are where the straight sides meet the half circles: for 1 by 3 the radius is 0.5
    // and the circle centres lie at y = 1 and y = -1.
    const Case cases[] = {
        {1, 3, {0.5, 1}, {{0.5, -1}, {-0.5, -1}, {-0.5, 1}}},
        {3, 1, {-1, 0.5}, {{1, 0.5}, {1, -0.5}, {-1, -0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const auto points = obroundOutline(0, 0, c.w, c.h, 1);
        // Stops the test before front() and back() would be called on an empty list.
        ASSERT_GE(points.size(), 4u);
        expectNear(points.front(), c.start.x, c.start.y);
        expectNear(points.back(), c.start.x, c.start.y);
        for (const glm::dvec2& corner : c.corners)
            EXPECT_TRUE(passes(points, corner.x, corner.y)) << corner.x << "," << corner.y;
        for (const glm::dvec2& p : points) {
            // Every point lies on the straight sides or the half circles.
            const double r = std::min(c.w, c.h) / 2;
            // Half the distance between the two circle centres, 1 for both cases.
            const double d = std::fabs(c.w - c.h) / 2;
            // Takes the straight part out of the long axis, so the sides and both half circles
            // fall onto one circle about the origin. In the 1 by 3 case (0.5, -1) becomes (0.5,
            // 0), at distance 0.5.
            const glm::dvec2 q = c.w < c.h ? glm::dvec2(p.x, std::max(0.0, std::fabs(p.y) - d))
                                           : glm::dvec2(std::max(0.0, std::fabs(p.x) - d), p.y);
            EXPECT_LE(std::hypot(q.x, q.y), r + 1e-9);
        }
    }
}

TEST(ObroundPoints, SquareObroundIsAScaledCircle)
{
    // The scale applies to centre and size alike: (2, 3) moves to (20, 30) and the radius 0.5
    // becomes 5.
    const auto points = obroundOutline(2, 3, 1, 1, 10);
    ASSERT_GT(points.size(), 300u);
    for (const glm::dvec2& p : points)
        EXPECT_NEAR(std::hypot(p.x - 20, p.y - 30), 5.0, 1e-9);
}

TEST(ObroundPoints, QuarterArcHasWholeStepsThenTheExactEnd)
{
    const double step = 3.1415926 / 180.0;
    const auto points = arcPoints(true, 0, 0, 1, 0, Math::kHalfPi, 1);
    // Steps 0 to 90 give 91 points and the exact end adds one more.
    ASSERT_EQ(points.size(), 92u);
    expectNear(points[90], std::cos(90 * step), std::sin(90 * step));
    // Ninety steps of the rounded pi stop about 3e-8 short of the quarter, so the last two points
    // nearly coincide but are not equal.
    EXPECT_NE(points[90], points[91]);
    expectNear(points[91], 0, 1);

    // Clockwise over the same quarter ends exactly at its end too.
    const auto back = arcPoints(false, 1, 1, 2, Math::kHalfPi, 0, 0.5);
    expectNear(back.front(), 0.5, 1.5);
    expectNear(back.back(), 1.5, 0.5);
}

} // namespace
