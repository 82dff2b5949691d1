// The word reader under each rule that tells the program's readers apart:
// a table of lines and rules with the words (or the error) they give.
#include "toolpath/gcode/WordReader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using gcode::WordError;
using gcode::WordReader;
using gcode::WordRules;
using Kind = WordError::Kind;

// The first ) ends a comment, and spaces vanish even inside a number, so "X1 2" reads as X12. What
// is not set here keeps the reader's defaults, as in the other rule sets below.
WordRules flatSpacesIgnored()
{
    WordRules rules;
    rules.parentheses = WordRules::Parentheses::Flat;
    rules.spacesIgnored = true;
    return rules;
}

// With these two flags "X1e3" is one word, X1000, where the default rules give X1 E3. They also
// let in hexadecimal digits and the spelled forms of infinity and NaN.
WordRules cLibraryNumbers()
{
    WordRules rules;
    rules.exponent = true;
    rules.specialNumbers = true;
    return rules;
}

// Without folding, a lower-case letter starts no word: "G1 x2.5 Y1" gives G1 Y1, and x2.5 is
// passed over as stray text.
WordRules caseKept()
{
    WordRules rules;
    rules.foldCase = false;
    return rules;
}

// Parentheses and semicolons lose their meaning and become stray text, which the default rules
// skip. What they enclosed is then read as code: "G0 (X1) ; Y2" gives all three words.
WordRules noComments()
{
    WordRules rules;
    rules.parentheses = WordRules::Parentheses::None;
    rules.semicolonComments = false;
    return rules;
}

// A letter without a number and a number without digits stop the reading instead of being skipped.
// As blanks no longer join a letter to its number, "X 1" fails as a bare X.
WordRules strict()
{
    WordRules rules;
    rules.bareLetter = WordRules::Problem::Error;
    rules.malformedNumber = WordRules::Problem::Error;
    rules.blanksAfterLetter = false;
    return rules;
}

// Starts from strict(), so bare letters and malformed numbers stay errors as well. Flat comments
// matter here: in "(a (b) X1)" the comment ends after b, and the last ) touches X1, which makes
// that word run on at column 7.
WordRules apart()
{
    WordRules rules = strict();
    rules.parentheses = WordRules::Parentheses::Flat;
    rules.strayText = WordRules::Problem::Error;
    rules.wordsStandApart = true;
    return rules;
}

// Words as "X1.5 Y-2" (the shortest text of each value, whatever the
// locale; "!" after one out of range).
std::string wordsText(const std::vector<gcode::Word>& words)
{
    std::string text;
    for (const gcode::Word& word : words) {
        char number[64];
        // to_chars writes no terminating zero, so the text is cut at the returned end pointer. The
        // shortest form of a double needs at most 24 characters, well within the buffer.
        const char* end = std::to_chars(number, number + sizeof number, word.value).ptr;
        text += (text.empty() ? "" : " ") + std::string(1, word.letter) +
                std::string(number, static_cast<std::size_t>(end - number)) +
                (word.inRange ? "" : "!");
    }
    return text;
}

// One row of the table: a line, the rules it is read under, and the outcome. For a row with an
// error, the words are those read before the reader stopped.
struct Case
{
    const char* what;
    const char* line;
    WordRules rules;
    const char* words;
    Kind error;
    // Counted from 0 to the letter or character at fault, so the bare X of "G1 X" is at 3. It is
    // compared only in rows that expect an error.
    std::size_t column;
};

TEST(WordReaderRules, LinesUnderEachRuleGiveTheirWordsOrError)
{
    const WordRules plain;
    // A 1 and 400 zeros is 1e400, beyond the largest double (about 1.8e308), so the overflow is
    // reached without any exponent. The string is a named variable because its row keeps only a
    // pointer into it.
    const std::string longDigits = "X1" + std::string(400, '0');
    const Case cases[] = {
        // Comments.
        {"nested parentheses", "G1 (a (b) X5) X1", plain, "G1 X1", Kind::None, 0},
        {"flat parentheses end at the first )", "G1 (a (b) X5) X1", flatSpacesIgnored(), "G1 X5 X1",
         Kind::None, 0},
        {"an unclosed ( hides the rest", "G1 X1 (note Y5", plain, "G1 X1", Kind::None, 0},
        {"an unclosed flat ( hides the rest", "G1 X1 (note Y5", flatSpacesIgnored(), "G1 X1",
         Kind::None, 0},
        {"a stray ) is dropped when nested", "X1)2", plain, "X12", Kind::None, 0},
        {"a stray ) is text when flat", "X1)2", flatSpacesIgnored(), "X1", Kind::None, 0},
        {"a semicolon ends the code", "G0 X1 ; Y2", plain, "G0 X1", Kind::None, 0},
        {"a semicolon inside parentheses is comment", "G0 (a;b) X1", plain, "G0 X1", Kind::None, 0},
        {"without comment rules all is code", "G0 (X1) ; Y2", noComments(), "G0 X1 Y2", Kind::None,
         0},
        // Case and blanks.
        {"lower case folds", "g1 x2.5", plain, "G1 X2.5", Kind::None, 0},
        {"lower case kept is no word", "G1 x2.5 Y1", caseKept(), "G1 Y1", Kind::None, 0},
        {"blanks after the letter", "X \t1", plain, "X1", Kind::None, 0},
        {"spaces ignored join digits", "X1 2 Y 3", flatSpacesIgnored(), "X12 Y3", Kind::None, 0},
        {"spaces separate numbers", "X1 2 Y 3", plain, "X1 Y3", Kind::None, 0},
        // Number syntax.
        {"signs and points", "X+1 Y-2.5 Z.5 A-.25 B3.", plain, "X1 Y-2.5 Z0.5 A-0.25 B3",
         Kind::None, 0},
        {"no exponent: the e starts a word", "X1e3", plain, "X1 E3", Kind::None, 0},
        {"exponent", "X1e3 Y2E-1", cLibraryNumbers(), "X1000 Y0.2", Kind::None, 0},
        {"a second point ends the number", "X1.2.3", plain, "X1.2", Kind::None, 0},
        {"hexadecimal under the C library's forms", "X0x1A Y-0x.8", cLibraryNumbers(), "X26 Y-0.5",
         Kind::None, 0},
        {"hexadecimal otherwise stops at the x", "X0x1A", plain, "X0 X1", Kind::None, 0},
        {"too large a number", "X1e999 Y-1e999", cLibraryNumbers(), "Xinf! Y-inf!", Kind::None, 0},
        {"a long run of digits is too large", longDigits.c_str(), plain, "Xinf!", Kind::None, 0},
        // Bare letters and malformed numbers.
        {"a bare letter is passed over", "D=3 X", plain, "", Kind::None, 0},
        {"a bare letter before a word", "X Y1", plain, "Y1", Kind::None, 0},
        {"malformed numbers are passed over", "X- Y. Z+-1 A1", plain, "A1", Kind::None, 0},
        {"a bare letter as error", "G1 X", strict(), "G1", Kind::BareLetter, 3},
        {"a letter before a blank is bare when blanks do not join", "G1 X 1", strict(), "G1",
         Kind::BareLetter, 3},
        {"a malformed number as error", "G1 (c) Y-", strict(), "G1", Kind::MalformedNumber, 7},
        {"a point alone as error", "Z.", strict(), "", Kind::MalformedNumber, 0},
        {"specials without the C library's forms", "XNAN", strict(), "", Kind::BareLetter, 0},
        {"two signs under the C library's forms", "X1 Y+-2", cLibraryNumbers(), "X1", Kind::None,
         0},
        // Words standing apart, stray text.
        {"stray text is passed over", "G1 *X1 =2", plain, "G1 X1", Kind::None, 0},
        {"stray text as error", "G1 *X1", apart(), "G1", Kind::StrayText, 3},
        {"words run together", "G1 X1Y2", apart(), "G1", Kind::NotApart, 3},
        {"an exponent runs on", "G1 X1e5", apart(), "G1", Kind::NotApart, 3},
        {"a second point runs on", "X1.5.5", apart(), "", Kind::NotApart, 0},
        {"a comment parts words", "X1(c)Y2 ;Z", apart(), "X1 Y2", Kind::None, 0},
        {"a stray ) runs on", "(a (b) X1)", apart(), "", Kind::NotApart, 7},
    };
    for (const Case& c : cases) {
        // A new reader for each row keeps an error of one row out of the next.
        WordReader reader(c.rules);
        std::vector<gcode::Word> words;
        const bool read = reader.read(c.line, words);
        // These checks do not end the test, so one wrong row leaves the others to be run, and the
        // row's description says which one failed.
        EXPECT_EQ(read, c.error == Kind::None) << c.what;
        EXPECT_EQ(wordsText(words), c.words) << c.what;
        EXPECT_EQ(reader.error().kind, c.error) << c.what;
        if (c.error != Kind::None) {
            EXPECT_EQ(reader.error().column, c.column) << c.what;
        }
    }
}

// Infinity that is spelled out is a value in range, whereas "X1e999" overflows to the same value
// and is marked out of range. The last check holds the two apart.
TEST(WordReaderRules, CLibraryFormsReadInfinityAndNan)
{
    WordReader reader(cLibraryNumbers());
    std::vector<gcode::Word> words;
    ASSERT_TRUE(reader.read("XNAN Y-inf Zinfinity", words));
    ASSERT_EQ(words.size(), 3u);
    // NaN is unequal even to itself, so it needs isnan where the infinities can be compared
    // directly.
    EXPECT_TRUE(std::isnan(words[0].value));
    EXPECT_EQ(words[1].value, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(words[2].value, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(words[2].inRange);
}

// Columns count in the line as given, comments and blanks included, so x is at 19. Its length is 3
// although "x- 2" covers four places: the ignored blank is not counted. The flat comment ends
// after "the", and "edge)" is passed over without shifting the later columns.
TEST(WordReaderRules, WordsKnowTheirPlaceInTheLine)
{
    WordReader reader(flatSpacesIgnored());
    std::vector<gcode::Word> words;
    ASSERT_TRUE(reader.read("G1 (to (the) edge) x- 2 Y3", words));
    ASSERT_EQ(wordsText(words), "G1 X-2 Y3");
    const std::size_t columns[] = {0, 19, 24};
    const std::size_t lengths[] = {2, 3, 2};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(words[k].column, columns[k]) << k;
        EXPECT_EQ(words[k].length, lengths[k]) << k;
    }
}

// The failed first line leaves an error in the reader and G1 in the vector. The second read has to
// clear both, or G1 would stand before G0 Z5 and the old error would still be reported.
TEST(WordReaderRules, OneReaderReadsLineAfterLine)
{
    WordReader reader(strict());
    std::vector<gcode::Word> words;
    EXPECT_FALSE(reader.read("G1 X", words));
    ASSERT_TRUE(reader.read("G0 Z5", words));
    EXPECT_EQ(wordsText(words), "G0 Z5");
    EXPECT_EQ(reader.error().kind, Kind::None);
}

} // namespace
