// Number text of the G-code lines: the 0.01 grid, shortest round-trip text
// and the fixed-pattern lines, the same in every locale.
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/WriterLines.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the numbers in G-code lines at three levels: rounding to the 0.01 grid, the text made
// from a double or float, and whole lines built around such text. Tables pin chosen edge cases,
// while a seeded random run reads texts back and compares them with fmt's. The locale test
// computes numberLinesSample twice, before and after switching the process locale, and expects the
// same strings.
struct NumberCase
{
    double value;
    std::string text;
};

std::vector<std::string> numberLinesSample()
{
    using namespace gcode;
    // The locale test reads the second entry by index, so additions belong after it.
    return {
        numberText(gridValue(-0.004f)),
        numberText(gridValue(0.125f)),
        numberText(gridValue(1.005f)),
        numberText(gridValueDouble(1.005f)),
        numberText(gridValue(12.345f)),
        numberText(gridValue(-12.345f)),
        toolChangeLine(3),
        spindleLine(12000.0f),
        rapidZLine(-0.25),
        toolCommentLine(2, ""),
        rapidXLine(gridValue(12345.67f)),
        spindleLine(1200000.0f),
    };
}

// 0.125 is exact in binary, so its product 12.5 is a true half and goes to 13. -0.004 rounds to
// negative zero, which is written without its sign.
TEST(GCodeNumbers, GridRoundsHalfAwayFromZeroInSinglePrecision)
{
    // 1.005f is stored as 1.00499999...; its single-precision product is
    // exactly 100.5, while the double product stays below it.
    const std::vector<NumberCase> cases = {
        {gcode::gridValue(-0.004f), "0"},     {gcode::gridValue(0.125f), "0.13"},
        {gcode::gridValue(1.005f), "1.01"},   {gcode::gridValueDouble(1.005f), "1"},
        {gcode::gridValue(12.345f), "12.35"}, {gcode::gridValue(-12.345f), "-12.35"},
        {gcode::gridValue(12.0f), "12"},      {gcode::gridValue(-0.25f), "-0.25"},
        {gcode::gridAngle(33.335), "33.34"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(gcode::numberText(c.value), c.text) << c.value;
}

TEST(GCodeNumbers, ShortestDigitsNeverTakeAnExponent)
{
    // 0.0001 and 1e15 are still plain in fmt's own output; 0.00001 and 1e16 lie just past that
    // range, where fmt writes 1e-05 and 1e+16, so the zeros have to be filled in.
    const std::vector<NumberCase> cases = {
        {0.0001, "0.0001"},          {0.00001, "0.00001"}, {1e15, "1000000000000000"},
        {1e16, "10000000000000000"}, {-0.0, "0"},          {12345.67, "12345.67"},
        {1.5e-7, "0.00000015"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(gcode::numberText(c.value), c.text) << c.value;
    EXPECT_EQ(gcode::floatText(1500.0f), "1500");
    // Widened to double, 0.1f would read 0.10000000149011612, so the digits must be the shortest
    // for a float.
    EXPECT_EQ(gcode::floatText(0.1f), "0.1");
}

// Over seeded values of every kind a program writes (grid values near and
// far from the origin, plain floats, any bit pattern): the text reads back
// as the very value, holds no exponent, and where the shortest digits need
// no exponent they are fmt's own.
TEST(GCodeNumbers, EveryValueReadsBackFromItsShortestPlainDigits)
{
    std::mt19937_64 random(203);
    std::uniform_real_distribution<float> near(-600.0f, 600.0f);
    std::uniform_real_distribution<double> exponent(-12.0, 18.0);
    for (int k = 0; k < 200000; ++k) {
        double value = 0.0;
        switch (k % 4) {
        case 0:
            value = gcode::gridValue(near(random));
            break;
        case 1:
            value = gcode::gridValue(static_cast<float>(std::pow(10.0, exponent(random))));
            break;
        case 2:
            value = (k % 8 == 2 ? -1.0 : 1.0) * std::pow(10.0, exponent(random));
            break;
        default: {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            // Infinities and NaN have no digits to read back. The continue moves on to the next k,
            // past the checks below the switch.
            if (!std::isfinite(value))
                continue;
        }
        }
        const std::string text = gcode::numberText(value);
        ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        double back = 0.0;
        // from_chars ignores the locale and rounds to the nearest double, so equality shows that
        // no needed digit was lost.
        const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(read.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(back, value == 0.0 ? 0.0 : value) << text;
        const std::string shortest = fmt::format("{}", value);
        // Zero is left out because fmt writes "-0" for negative zero, where numberText writes "0".
        if (value != 0.0 && shortest.find('e') == std::string::npos) {
            ASSERT_EQ(text, shortest);
        }
    }
    for (int k = 0; k < 20000; ++k) {
        const float value = near(random);
        const std::string text = gcode::floatText(value);
        float back = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(back, value) << text;
        if (value != 0.0f) {
            ASSERT_EQ(text, fmt::format("{}", value));
        }
    }
}

TEST(GCodeNumbers, FixedPatternLinesKeepEveryDigit)
{
    EXPECT_EQ(gcode::toolChangeLine(3), "T3 M6\n");
    EXPECT_EQ(gcode::spindleLine(12000.0f), "S12000 M3\n");
    // Six significant digits, the default of streams and %g, would give 1.2e+06 here and 12345.7
    // for the X below.
    EXPECT_EQ(gcode::spindleLine(1200000.0f), "S1200000 M3\n");
    EXPECT_EQ(gcode::rapidZLine(15.0), "G0 Z15\n");
    EXPECT_EQ(gcode::rapidZLine(-0.25), "G0 Z-0.25\n");
    EXPECT_EQ(gcode::rapidZLine(-0.0), "G0 Z0\n");
    EXPECT_EQ(gcode::rapidXLine(gcode::gridValue(12345.67f)), "G0 X12345.67\n");
    EXPECT_EQ(gcode::rapidXYLine(1.5, -2.0), "G0 X1.5 Y-2\n");
    EXPECT_EQ(gcode::rapidXYZLine(1.0, 2.0, 3.5), "G0 X1 Y2 Z3.5\n");
    EXPECT_EQ(gcode::toolCommentLine(2, ""), "; T2-\n");
}

TEST(GCodeNumbers, ToolNamesNeverBreakTheLine)
{
    // Each control character becomes one space, so "G0 Z-50" stays inside the comment instead of
    // starting a line of its own, and \r\n gives two spaces. The bytes c2 85 are a single control
    // character, U+0085, and give one space, while the two-byte letter in the case before is kept.
    // Braces are not taken as format placeholders.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"End mill {0} 6mm", "; T4-End mill {0} 6mm\n"},
        {"Ball\nG0 Z-50", "; T4-Ball G0 Z-50\n"},
        {"A\r\nB\tC", "; T4-A  B C\n"},
        {"Fr\xc3\xa4ser", "; T4-Fr\xc3\xa4ser\n"},
        {"x\xc2\x85y", "; T4-x y\n"},
    };
    for (const auto& [name, line] : cases)
        EXPECT_EQ(gcode::toolCommentLine(4, name), line);
}

TEST(GCodeNumbers, TextIgnoresTheProcessLocale)
{
    const std::vector<std::string> before = numberLinesSample();
    // Copied at once, since a later setlocale call may overwrite the text this one returns.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> after = numberLinesSample();
    // The locale is shared by the whole process, so it is put back for the tests that run later.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(after, before);
    // Two equal samples could both be wrong; this pins the decimal point itself.
    EXPECT_EQ(before[1], "0.13");
}

} // namespace
