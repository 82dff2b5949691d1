/*
 * Feeds path texts to parsePathData and compares the painter path it returns, element by element,
 * with lists worked out by hand. One table of cases serves two tests: the first reads it in the
 * program's usual locale, the second under a German one, where a comma is the decimal sign. A new
 * row is therefore checked in both. Texts that yield no path at all have a test of their own.
 */
#include "ui/jobsetup/SvgPathReader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using svg_path_reader::parsePathData;

// A plain aggregate, so the expected lists can be written as braces such as {Line, 3, 4}.
struct Element
{
    QPainterPath::ElementType type;
    double x;
    double y;
};

// A cubic curve takes up three elements: the first control point as Curve, then the second control
// point and the end point as Data.
std::vector<Element> elementsOf(const QPainterPath& path)
{
    std::vector<Element> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        out.push_back({e.type, e.x, e.y});
    }
    return out;
}

const auto Move = QPainterPath::MoveToElement;
const auto Line = QPainterPath::LineToElement;
const auto Curve = QPainterPath::CurveToElement;
const auto Data = QPainterPath::CurveToDataElement;

struct ReaderCase
{
    const char* name;
    const char* text;
    // Includes the closing line back to the start, which appears even where the text has no Z.
    std::vector<Element> expected;
};

// closeSubpath adds a line back to the start unless already there.
const std::vector<ReaderCase> readerCases = {
    {"absolute lines",
     "M1 2 L3 4 H10 V20",
     {{Move, 1, 2}, {Line, 3, 4}, {Line, 10, 4}, {Line, 10, 20}, {Line, 1, 2}}},
    {"relative lines",
     "m1 2 l3 4 h10 v-20",
     {{Move, 1, 2}, {Line, 4, 6}, {Line, 14, 6}, {Line, 14, -14}, {Line, 1, 2}}},
    {"implicit repeats, after M as L",
     "M0 0 1 1 2 0 L3 3 4 4",
     {{Move, 0, 0}, {Line, 1, 1}, {Line, 2, 0}, {Line, 3, 3}, {Line, 4, 4}, {Line, 0, 0}}},
    {"relative implicit repeats",
     "m1 1 1 1 h1 1",
     {{Move, 1, 1}, {Line, 2, 2}, {Line, 3, 2}, {Line, 4, 2}, {Line, 1, 1}}},
    {"signs and commas separate numbers",
     "M1-2L3,4,5-6",
     {{Move, 1, -2}, {Line, 3, 4}, {Line, 5, -6}, {Line, 1, -2}}},
    {"tabs and line ends separate",
     "M1\t2\r\nL.5\n.25",
     {{Move, 1, 2}, {Line, 0.5, 0.25}, {Line, 1, 2}}},
    {"cubic and smooth reflection",
     "M0 0 C1 2 3 4 5 5 S9 8 10 10",
     {{Move, 0, 0},
      {Curve, 1, 2},
      {Data, 3, 4},
      {Data, 5, 5},
      {Curve, 7, 6},
      {Data, 9, 8},
      {Data, 10, 10},
      {Line, 0, 0}}},
    {"smooth after a line starts at the current point",
     "M0 0 L2 0 S4 4 6 0",
     {{Move, 0, 0}, {Line, 2, 0}, {Curve, 2, 0}, {Data, 4, 4}, {Data, 6, 0}, {Line, 0, 0}}},
    {"relative cubic",
     "m1 1 c1 0 2 0 2 2 s1 2 2 2",
     {{Move, 1, 1},
      {Curve, 2, 1},
      {Data, 3, 1},
      {Data, 3, 3},
      {Curve, 3, 5},
      {Data, 4, 5},
      {Data, 5, 5},
      {Line, 1, 1}}},
    {"Z returns to the start for relative moves",
     "M5 5 l5 0 z l0 5",
     {{Move, 5, 5}, {Line, 10, 5}, {Line, 5, 5}, {Move, 5, 5}, {Line, 5, 10}, {Line, 5, 5}}},
    {"numbers after Z end the reading",
     "M0 0 L1 0 Z 4 4 L9 9",
     {{Move, 0, 0}, {Line, 1, 0}, {Line, 0, 0}}},
    {"an unknown letter ends the reading",
     "M0 0 L1 1 Q2 2 3 3",
     {{Move, 0, 0}, {Line, 1, 1}, {Line, 0, 0}}},
    {"an unreadable number ends the reading",
     "M0 0 L1 1 L2 x",
     {{Move, 0, 0}, {Line, 1, 1}, {Line, 0, 0}}},
    {"M closes an open subpath",
     "M0 0 L1 0 M5 5 L6 5",
     {{Move, 0, 0}, {Line, 1, 0}, {Line, 0, 0}, {Move, 5, 5}, {Line, 6, 5}, {Line, 5, 5}}},
    {"exponents and a leading plus",
     "M1e1 +2 L2.5E-1 0",
     {{Move, 10, 2}, {Line, 0.25, 0}, {Line, 10, 2}}},
};

void expectElements(const QPainterPath& path, const std::vector<Element>& expected,
                    const std::string& name)
{
    const auto actual = elementsOf(path);
    // Stops before the loop when the counts differ, since the loop uses one index for both lists.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].type, expected[i].type) << name << " element " << i;
        EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x) << name << " element " << i;
        EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y) << name << " element " << i;
    }
}

// The smooth curve shows the reflection: the last control point 3, 4 mirrored in the end point 5,
// 5 gives 7, 6. Where reading stops early, the part read so far is kept and closed.
TEST(SvgPathReader, ReadsTheCommandsAndTheirForms)
{
    for (const ReaderCase& c : readerCases)
        expectElements(parsePathData(QString::fromLatin1(c.text)), c.expected, c.name);
}

TEST(SvgPathReader, NoTextOrNoCommandGivesAnEmptyPath)
{
    EXPECT_TRUE(parsePathData(QString()).isEmpty());
    EXPECT_TRUE(parsePathData("   ").isEmpty());
    // Numbers ahead of the first command belong to nothing, so reading ends at once.
    EXPECT_TRUE(parsePathData("1 2 3").isEmpty());
}

// A comma-decimal user locale must not change what the outlines read.
class SvgPathReaderLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        // Copied into a string, because a later setlocale call may overwrite the text behind the
        // pointer. It is stored before the ASSERT, so TearDown has a name to restore even if the
        // switch fails.
        previous = current ? current : "C";
        // Without this locale installed the test has to fail here; carrying on with a
        // point-decimal locale would prove nothing.
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    }
    // The locale belongs to the whole process, so leaving it changed would affect the tests that
    // run afterwards.
    void TearDown() override { std::setlocale(LC_ALL, previous.c_str()); }

    std::string previous;
};

TEST_F(SvgPathReaderLocale, ReadsPointDecimalsUnderACommaLocale)
{
    for (const ReaderCase& c : readerCases)
        expectElements(parsePathData(QString::fromLatin1(c.text)), c.expected, c.name);
    // Read as four numbers: a start at 1, 5 and an implied line to 2, 5. With decimal commas it
    // would be the single point 1.5, 2.5.
    expectElements(parsePathData("M1,5 2,5"), {{Move, 1, 5}, {Line, 2, 5}, {Line, 1, 5}},
                   "comma stays a separator");
}

} // namespace
