// Characters no G-code word is made of, a letter's second word and an
// exponent: a reference interpreter refuses each such line, so both of our
// readers refuse it with its line and column instead of reading around it
// to another coordinate than the one written. And the closing "%" ends the
// program there.
#include "tests/simulation/ReaderPieces.h"

#include "cutsim/HeaderFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using brenwick::test::errorOf;
using brenwick::test::kReaders;
using brenwick::test::Piece;
using brenwick::test::Reader;

// Where the last piece of the program leaves X.
double lastX(const std::vector<Piece>& pieces)
{
    return pieces.empty() ? std::nan("") : pieces.back().end.x;
}

TEST(ProgramRefusesStray, LinesAReferenceInterpreterRefusesAreRefusedWithTheirColumn)
{
    struct Case
    {
        const char* line;
        // What the reference interpreter does with the line (the standard
        // grammar: a word is a letter and a number without exponent, blanks
        // are dropped, a comment ends a number, one word of each axis
        // letter a line, any other character is an error).
        const char* reference;
        // Ours: the refusal after "G-code line 3, " or, when read, "".
        const char* refusal;
        double x; // where a line that reads leaves X
    };
    const Case cases[] = {
        {"G1 X1,5", "bad character ','", "column 6: the character ',' belongs to no word", 0},
        {"X1,5 Y2", "bad character ','", "column 3: the character ',' belongs to no word", 0},
        {"X12,75", "bad character ','", "column 4: the character ',' belongs to no word", 0},
        {"X1 ,5", "bad character ','", "column 4: the character ',' belongs to no word", 0},
        {"X1:5", "bad character ':'", "column 3: the character ':' belongs to no word", 0},
        {"X1_5", "bad character '_'", "column 3: the character '_' belongs to no word", 0},
        {"X1\"5", "bad character '\"'", "column 3: the character '\"' belongs to no word", 0},
        {"X1\xc2\xa0"
         "5",
         "bad character (a no-break space's first byte)",
         "column 3: a character outside ASCII (a no-break space?) belongs to no word", 0},
        {"X1(c)0", "the comment ends X1; '0' is a bad character",
         "column 6: a number that belongs to no word (does a number before it hold two points or "
         "signs?)",
         0},
        {"X1 (c) 0", "blanks dropped, then as X1(c)0",
         "column 8: a number that belongs to no word (does a number before it hold two points or "
         "signs?)",
         0},
        {"X10 X20", "multiple X words on one line", "column 5: a second X word on the line", 0},
        {"X1.5E2", "no exponent: E2 is another word, and no E word is known",
         "column 1: the number after X has an exponent, which G-code does not write; write the "
         "number out",
         0},
        {"X1e1", "as X1.5E2",
         "column 1: the number after X has an exponent, which G-code does not write; write the "
         "number out",
         0},
        {"D=3", "bad number format after D", "column 1: the word D has no number", 0},
        {"X1 %", "bad character '%'", "column 4: the character '%' belongs to no word", 0},
        {"(T1 D=6 FL=20)!", "a comment, then bad character '!'",
         "column 15: the character '!' belongs to no word", 0},
        // What the same grammar reads, read alike.
        {"X12.5", "reads X12.5", "", 12.5},
        {"x 1 2 . 5", "blanks dropped: X12.5", "", 12.5},
        {"X1 (c) Y2", "X1 Y2", "", 1.0},
        {"/X3", "block delete off: X3", "", 3.0},
        {"X4 *45", "a checksum last on the line", "", 4.0},
        // A tool-table comment is a comment to the grammar: the words after
        // it on its line are read.
        {"(T1 D=6 FL=20) X7", "a comment, then X7", "", 7.0},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("G0 X0 Y0 Z5\nG1 F100\n") + c.line + "\n";
        SCOPED_TRACE(std::string(c.line) + " (reference: " + c.reference + ")");
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            const std::string error = errorOf(reader, text);
            if (*c.refusal != '\0') {
                EXPECT_EQ(error, std::string("G-code line 3, ") + c.refusal);
                continue;
            }
            ASSERT_EQ(error, "");
            EXPECT_NEAR(lastX(reader.read(text)), c.x, 1e-5);
        }
    }
}

// The closing "%" ends the program, whether or not one opened it: what
// follows, stray text included, is never read.
TEST(ProgramRefusesStray, TheClosingPercentEndsTheProgram)
{
    struct Case
    {
        const char* text;
        double x; // where the program leaves X
    };
    const Case cases[] = {
        {"%\nG1 X1 Y0 Z5 F100\n%\nG0 X9\n", 1.0},
        {"% (tape start)\nG1 X1 Y0 Z5 F100\n  %  \nG0 X9\nX1,5 D=3\n", 1.0},
        // One the program did not open ends it where nothing follows.
        {"G1 X2 Y0 Z5 F100\n%\n(end)\n\n", 2.0},
        // After M30 nothing is read, a "%" no more than the rest.
        {"G1 X3 Y0 Z5 F100\nM30\n%\nG0 X9\n", 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            ASSERT_EQ(errorOf(reader, c.text), "");
            EXPECT_NEAR(lastX(reader.read(c.text)), c.x, 1e-5);
        }
    }
}

// A "%" after the program's first code line, which did not open it, would
// end the read with the code after it unread (the whole program, where
// only set-up codes came first): refused at the mark, naming the first line
// of code after it.
TEST(ProgramRefusesStray, APercentAfterTheFirstCodeLineIsRefusedWhereCodeFollows)
{
    struct Case
    {
        const char* text;
        std::uint64_t mark, code;
    };
    const Case cases[] = {
        {"G1 X2 Y0 Z5 F100\n%\nG0 X9\n", 2, 3},
        // Nothing had moved before it: no silent success with no moves.
        {"G21 G90\n%\nG1 X1 Y0 Z5 F100\nG1 X5\n", 2, 3},
        {"G21\n(set-up)\n%\n\n(the cut)\nG1 X1 Y0 Z5 F100\n", 3, 6},
        // Stray text after it is code as well: it would not be read.
        {"G1 X1 Y0 Z5 F100\n% \nX1,5\n", 2, 3},
        // A second mark closes nothing: the first never opened.
        {"G1 X1 Y0 Z5 F100\n%\n%\nG1 X2\n", 2, 4},
        // A tape opened after the first code line is no tape.
        {"G0 Z5\n%\nG1 X1 Y0 Z5 F100\n%\n", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string expected =
            "G-code line " + std::to_string(c.mark) +
            ": the read stops at this '%', which comes after the program's first code line, so "
            "line " +
            std::to_string(c.code) +
            " and the code after it would not be read; a '%' that ends a program also opens it, "
            "on a line before its code";
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            EXPECT_EQ(errorOf(reader, c.text), expected);
        }
    }
}

// Editors write a UTF-8 byte-order mark at a file's start: it is no part
// of the first line, which reads as it would without it (a header marker,
// an opening "%", words). Anywhere else the bytes are text outside ASCII.
TEST(ProgramRefusesStray, ALeadingByteOrderMarkIsReadPast)
{
    const std::string mark = "\xEF\xBB\xBF";
    struct Case
    {
        const char* what;
        std::string text; // read with and without the mark before it
    };
    const Case cases[] = {
        {"words on the first line", "G0 X0 Y0 Z5\nG1 X4 F100\nG2 X8 I2 J0\n"},
        {"a header marker first",
         ";@KSW|TOOL|number=1|diameter=6|flutelength=20\nT1\nG0 X0 Y0 Z5\nG1 X3 F100\n"},
        {"an opening tape mark", "%\nG0 X0 Y0 Z5\nG1 X2 F100\n%\nG0 X9\n"},
        {"a comment first", "(made by hand)\r\nG0 X0 Y0 Z5\r\nG1 X6 F100\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            ASSERT_EQ(errorOf(reader, mark + c.text), "");
            const std::vector<Piece> marked = reader.read(mark + c.text);
            const std::vector<Piece> plain = reader.read(c.text);
            ASSERT_EQ(marked.size(), plain.size());
            ASSERT_FALSE(plain.empty());
            for (std::size_t i = 0; i < plain.size(); ++i) {
                EXPECT_EQ(marked[i].line, plain[i].line);
                EXPECT_EQ(marked[i].end, plain[i].end);
                EXPECT_EQ(marked[i].tool, plain[i].tool);
            }
        }
    }
    // The header's tool is the same tool with the mark before it.
    const std::string header = ";@KSW|TOOL|number=1|diameter=6|flutelength=20\nT1\nG1 X1 F100\n";
    EXPECT_EQ(tridexel::parseProgram(mark + header, {}).tools.count(1), 1u);
    EXPECT_EQ(cutsim::CNC(mark + header, "bom.nc", false, false, false, false).toolIndex.count(1),
              1u);
    // Not at the start: text outside ASCII, refused where it stands.
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        EXPECT_EQ(errorOf(reader, "G0 X0 Y0 Z5\n" + mark + "G1 X1 F100\n"),
                  "G-code line 2, column 1: a character outside ASCII (a no-break space?) belongs "
                  "to no word");
    }
}

} // namespace

namespace {

// A header key written twice: the first occurrence counts, in the one
// field reader and so in both readers' tools and origin.
TEST(HeaderFirstKeyWins, BothReadersTakeAKeysFirstOccurrence)
{
    EXPECT_EQ(cutsim::headerField("@KSW|TOOL|a=1|b=2|a=3", "a").value_or("-"), "1");
    EXPECT_EQ(cutsim::headerField("@KSW|TOOL|a=|a=3", "a").value_or("-"), "");
    const std::string text = ";@KSW|ORIGIN|x=1|y=2|z=3|x=9|z=7\n"
                             ";@KSW|TOOL|number=1|diameter=6|flutelength=20|diameter=3|"
                             "flutelength=5\nT1\nG1 X1 F100\n";
    const tridexel::ParsedProgram simulation = tridexel::parseProgram(text, {});
    ASSERT_EQ(simulation.tools.count(1), 1u);
    EXPECT_DOUBLE_EQ(simulation.tools.at(1).radius, 3.0);
    EXPECT_DOUBLE_EQ(simulation.tools.at(1).fluteLength, 20.0);
    const cutsim::CNC deliverable(text, "twice.nc", false, false, false, false);
    ASSERT_EQ(deliverable.toolIndex.count(1), 1u);
    const cutsim::CNCToolInfo& tool = deliverable.tools[deliverable.toolIndex.at(1)];
    EXPECT_FLOAT_EQ(tool.diameter, 6.0f);
    EXPECT_FLOAT_EQ(tool.fluteLength, 20.0f);
    EXPECT_EQ(deliverable.origin, glm::vec3(1.0f, 2.0f, 3.0f));
}

} // namespace
