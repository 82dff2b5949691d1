// The check of a stored program: negative zeros lose their sign, and a word
// that is not a letter with a plain decimal number is named whole.
#include "toolpath/gcode/StoredProgramNumbers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Only the minus sign goes: the digits stay as written, so A-0.00000 becomes A0.00000, and a true
// negative such as Y-.5 is left alone. A comment ends the word before it, so in X1(c)Y-0. the Y
// word is checked by itself.
TEST(StoredProgramNumbers, NegativeZerosLoseTheirSignOutsideComments)
{
    EXPECT_EQ(gcode::plainProgramNumbers("G0 X-0 A-0.00000 (at -0)\nG1 x-0.0 Y-.5 ; Z-0\n"
                                         "G1 X1(c)Y-0.\n"),
              "G0 X0 A0.00000 (at -0)\nG1 x0.0 Y-.5 ; Z-0\nG1 X1(c)Y0.\n");
}

TEST(StoredProgramNumbers, ErrorNamesTheLineAndTheWholeWord)
{
    const struct
    {
        const char* program;
        const char* message;
    } cases[] = {
        {"G0 X1\nG1 X1Y2\n", "Line 2 of the program has the word \"X1Y2\", not a letter with a "
                             "plain decimal number."},
        {"G1 X1e5", "Line 1 of the program has the word \"X1e5\", not a letter with a plain "
                    "decimal number."},
    };
    for (const auto& c : cases) {
        try {
            gcode::plainProgramNumbers(c.program);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // programs still run.
            ADD_FAILURE() << c.program;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // In "(a (b) X1)" the comment closes at the first ")", which leaves X1) as a word. In the last
    // row A-0 passes and Binf, cut off at the comment, is the word named.
    const struct
    {
        const char* line;
        const char* word;
    } words[] = {
        {"G1 X", "X"},       {"G1 X- Y1", "X-"},      {"G1 X.;c", "X."},
        {"G1 *X1", "*X1"},   {"G1 X1.5.5", "X1.5.5"}, {"(a (b) X1)", "X1)"},
        {"G1 Xnan", "Xnan"}, {"\tG1\tX+-1", "X+-1"},  {"G1 X1 A-0 Binf(c)", "Binf"},
    };
    for (const auto& w : words) {
        try {
            gcode::plainProgramNumbers(w.line);
            ADD_FAILURE() << w.line;
        } catch (const std::invalid_argument& error) {
            // The quotes belong to the search, so a message naming only X1.5 out of X1.5.5 does
            // not match.
            EXPECT_NE(std::string(error.what()).find("\"" + std::string(w.word) + "\""),
                      std::string::npos)
                << w.line << ": " << error.what();
        }
    }
}

} // namespace
