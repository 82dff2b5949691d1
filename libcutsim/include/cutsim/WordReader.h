#pragma once
// The one reader of G-code words, this library's program reader's and
// every reader of the program that uses it. Each reader reads a different
// kind of text (hand-written programs, our own writers' output, programs
// kept in a project file), so each states its rules: how comments are
// written, whether lower case letters count, how a number is written and
// what a letter without one is.

#include "cutsim/Export.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cutsim {

struct WordRules
{
    // How "(...)" comments are written. Flat: a comment ends at the first
    // ")" and a stray ")" is text; Nested: "(a (b) c)" is one comment and a
    // stray ")" is dropped. An unclosed "(" hides the rest of the line.
    enum class Parentheses { None, Flat, Nested };
    // A letter without a number ("D=3", "X", "T;"), or with a sign or point
    // that does not convert ("X-", "Y."): passed over, or the line's error.
    enum class Problem { Skipped, Error };

    Parentheses parentheses = Parentheses::Nested;
    bool semicolonComments = true; // ";" outside parentheses ends the code
    bool foldCase = true;          // "x1" is X1; otherwise a lower case letter is no word
    bool spacesIgnored = false;    // spaces are dropped first, so "X1 2" is X12
    bool blanksAfterLetter = true; // "X 1" is X1
    bool exponent = false;         // "X1e3" is X1000; otherwise the "e" starts the next word
    // The C library's further forms: "inf", "nan" and hexadecimal "0x1A".
    bool specialNumbers = false;
    // With specialNumbers, whether "0x1A" is 26. Off, the "0" ends at the
    // "x": a packed program's "G0X59." is G0 X59, not G89.
    bool hexadecimal = true;
    Problem bareLetter = Problem::Skipped;
    Problem malformedNumber = Problem::Skipped;
    // Text outside words and comments other than blanks ("=3", ","); a
    // checksum ("*NN" last on the line) is no stray text.
    Problem strayText = Problem::Skipped;
    // Each word ends at a blank, a comment or the line end: "X1Y2", "X1e3"
    // and "X1.5.5" are errors rather than words read in part.
    bool wordsStandApart = false;
    // Blanks inside a number are dropped, as the standard interpreters drop
    // every blank: "X 2 0" is X20, "X1 0.5" X10.5. A blank before a
    // letter stays, so "X1 E2" is no exponent.
    bool blanksInNumbers = false;
    // A number right after another one's end, outside any word: the rest of
    // one that did not end where it should ("X2.0.5", "X1 -2"). The digits
    // of a "*NN" checksum, or of text such as "D=3", are no such number.
    Problem strayNumber = Problem::Skipped;
    // With bareLetter Skipped, the letters (upper case) whose missing
    // number is still the line's error: those the reader follows, so that
    // "G1 X20 Y" is refused while "D=3" is passed over.
    std::string_view strictLetters;
    // An exponent right after a number's digits ("X1.5E2", "X1e1"), where
    // exponent is off: the start of an E word, or the line's error, since
    // G-code writes no exponent and reading either way gives another
    // coordinate than the one the writer meant.
    Problem exponentAfterNumber = Problem::Skipped;
    // A letter's second word on one line ("X10 X20"), but for G and M,
    // which a line may hold several of: the line's error rather than
    // either word guessed.
    bool oneWordPerLetter = false;
};

// The lines this program's own writers make: upper case words that stand
// apart, numbers in the C++ form with its exponent; a letter alone or a
// number that does not read is the line's error.
CUTSIM_EXPORT WordRules ownWriterRules();

struct Word
{
    char letter;        // upper case when the rules fold case
    double value;       // the nearest double (infinite or 0) when out of range
    bool inRange;       // false when the number does not fit a double
    std::size_t column; // of the letter, from 0, in the line as given
    std::size_t length; // letter and number as read (ignored spaces left out)
};

struct WordError
{
    enum class Kind {
        None,
        BareLetter,
        MalformedNumber,
        StrayText,
        NotApart,
        StrayNumber,
        Exponent,
        RepeatedLetter
    };
    Kind kind = Kind::None;
    char letter = 0;        // of the word at fault; for stray text the character
    std::size_t column = 0; // from 0, in the line as given
};

// What went wrong, for a reader's message: "column 9: ..." (columns from 1,
// as an editor counts them).
CUTSIM_EXPORT std::string wordErrorText(const WordError& error);

// Reads the words of one line at a time; a letter followed by a number is
// a word, any other character outside a comment is passed over. Holds a
// buffer it reuses, so one reader serves a whole program.
class CUTSIM_EXPORT WordReader
{
public:
    explicit WordReader(const WordRules& rules) : rules_(rules) {}

    // The words of `line`, in order, into `words` (cleared first). False
    // when the rules make a problem an error; error() then says which.
    bool read(std::string_view line, std::vector<Word>& words);
    const WordError& error() const { return error_; }

private:
    void stripComments(std::string_view line);
    std::size_t columnOf(std::size_t at) const;
    // Whether a "*" at `at` is a checksum: digits to the end of the code.
    bool isChecksum(std::size_t at) const;
    // Whether the code before `at`, blanks passed over, ends in a number.
    bool afterNumber(std::size_t at) const;
    bool fail(WordError::Kind kind, char letter, std::size_t at);

    WordRules rules_;
    std::string code_;
    // Where the code stops matching the line's columns: from the code
    // index `first` on, a column is the index plus `second`.
    std::vector<std::pair<std::size_t, std::size_t>> shifts_;
    WordError error_;
};

} // namespace cutsim
