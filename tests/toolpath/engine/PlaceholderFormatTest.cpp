// The placeholder formatter and the plain G-code line writer built on it.
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/Format.h"
#include "toolpath/engine/GCodeGenerateHelper.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

namespace {

// Makes the comma-decimal locale the process's C++ locale for one test
// (the locale of the environment when that one is missing), so a stream
// that follows the global locale would print "1,5".
class CommaDecimalLocale
{
public:
    CommaDecimalLocale() : saved(std::locale())
    {
        try {
            std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::runtime_error&) {
            std::locale::global(std::locale(""));
        }
    }
    ~CommaDecimalLocale() { std::locale::global(saved); }

private:
    std::locale saved;
};

TEST(PlaceholderFormat, FillsPatterns)
{
    struct Case
    {
        std::string expected;
        std::string actual;
    };
    const std::vector<Case> cases = {
        {"G0 X1.5 Y-2.25 Z10", Format::format("G0 X{0} Y{1} Z{2}", 1.5, -2.25, 10.0)},
        {"1234.57", Format::format("{0}", 1234.5678)},
        {"1e-07", Format::format("{0}", 0.0000001)},
        {"0.1", Format::format("{0}", 0.1f)},
        {"G2 X1 Y-2 I0.5 J0", Format::format("{0} X{1} Y{2} I{3} J{4}", "G2", 1.0, -2.0, 0.5, 0.0)},
        {"T3 M6", Format::format("T{0} {1}", 3, std::string("M6"))},
        // Escapes and braces without a placeholder.
        {"{0}", Format::format("{{0}", 7)},
        {"7{}", Format::format("{0}{{}", 7)},
        {"a}b 7", Format::format("a}b {0}", 7)},
        // Indices: out of range writes nothing, "{}" and blanks with a sign read 0.
        {"[]", Format::format("[{1}]", 7)},
        {"[]", Format::format("[{-1}]", 7)},
        {"[7]", Format::format("[{}]", 7)},
        {"[7]", Format::format("[{ +0}]", 7)},
        // Widths right-align, negative ones left-align, for this value only.
        {"     3|3", Format::format("{0,6}|{0}", 3)},
        {"3     |3", Format::format("{0,-6}|{0}", 3)},
        {"12345678", Format::format("{0,3}", 12345678)},
        // The format text is accepted and ignored.
        {"1.5", Format::format("{0:F2}", 1.5)},
        {"  1.5", Format::format("{0,5:F2}", 1.5)},
        // An unclosed brace copies the rest of the pattern unchanged.
        {"X1 Y{1", Format::format("X{0} Y{1", 1.0, 2.0)},
        {"no placeholders", Format::format("no placeholders", 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(PlaceholderFormat, NumberTextIgnoresTheProcessLocale)
{
    const CommaDecimalLocale locale;
    EXPECT_EQ(Format::format("G1 X{0} Y{1} Z{2}", 1.5, -2.25, 1234.5678),
              "G1 X1.5 Y-2.25 Z1234.57");
    EXPECT_EQ(Format::format("{0}", 12345678), "12345678"); // no digit grouping
    EXPECT_EQ(Format::format("{0}", 0.25f), "0.25");
}

TEST(GCodeLineWriter, WritesPassesAsTheLineRulesSay)
{
    const double savedSafe = PathContant::safe_height;
    PathContant::safe_height = 5.0;
    using enginetest::vertex;
    constexpr int32_t rapid = PathVertex::kRapid;
    constexpr int32_t cut = PathVertex::kCut;

    GCodeGenerateHelper pass;
    pass.addVertex(vertex(0, 0, -1, cut), true, false);
    pass.addVertex(vertex(10, 0, -1, cut), false, false);
    pass.addVertex(vertex(10, 10, -1, cut), false, true);
    EXPECT_EQ(pass.lines, (std::vector<std::string>{"G0 X0 Y0 Z5", "G1 X10 Y0 Z-1",
                                                    "G1 X10 Y10 Z-1", "G0 X10 Y10 Z5"}));

    GCodeGenerateHelper single;
    single.addVertex(vertex(1, 2, -1, cut), true, true); // first wins: one line
    EXPECT_EQ(single.lines, (std::vector<std::string>{"G0 X1 Y2 Z5"}));

    GCodeGenerateHelper moves;
    moves.addVertex(vertex(0, 0, -1, rapid), true, false);
    moves.addVertex(vertex(1, 1, -1, rapid), false, false);
    moves.addVertex(vertex(3, 4, -1, rapid), false, false); // rapids collapse into one line
    moves.addVertex(vertex(5, 4, -2, cut), false, false);   // fed down where the tool is, then on
    moves.addVertex(vertex(5, 6, -2, PathVertex::kRamp), false,
                    false); // a ramp vertex writes nothing
    moves.addVertex(vertex(7, 6, -2.5, cut), false, false);
    moves.addVertex(vertex(9, 9, -1, rapid), false, false); // lift where the tool is
    EXPECT_EQ(moves.lines, (std::vector<std::string>{"G0 X3 Y4 Z5", "G1 X3 Y4 Z-2", "G1 X5 Y4 Z-2",
                                                     "G1 X5 Y6 Z-2.5", "G1 X7 Y6 Z-2.5",
                                                     "G0 X7 Y6 Z5", "G0 X9 Y9 Z5"}));

    // A cut to the very point of the rapid before it is the way down itself:
    // one line, at the feed.
    GCodeGenerateHelper inPlace;
    inPlace.addVertex(vertex(1, 1, -1, rapid), true, false);
    inPlace.addVertex(vertex(1, 1, -1, cut), false, false);
    inPlace.addVertex(vertex(2, 1, -1, cut), false, true);
    EXPECT_EQ(inPlace.lines, (std::vector<std::string>{"G0 X1 Y1 Z5", "G1 X1 Y1 Z-1",
                                                       "G1 X2 Y1 Z-1", "G0 X2 Y1 Z5"}));
    PathContant::safe_height = savedSafe;
}

TEST(GCodeLineWriter, EachBuilderRemembersItsOwnVertex)
{
    const double savedSafe = PathContant::safe_height;
    PathContant::safe_height = 5.0;
    GCodeGenerateHelper a;
    GCodeGenerateHelper b;
    a.addVertex(enginetest::vertex(1, 1, -1, PathVertex::kRapid), true, false);
    b.addVertex(enginetest::vertex(8, 8, -1, PathVertex::kCut), true, false);
    a.addVertex(enginetest::vertex(2, 1, -1, PathVertex::kCut), false, false);
    EXPECT_EQ(a.lines, (std::vector<std::string>{"G0 X1 Y1 Z5", "G1 X1 Y1 Z-1", "G1 X2 Y1 Z-1"}));
    PathContant::safe_height = savedSafe;
}

} // namespace
