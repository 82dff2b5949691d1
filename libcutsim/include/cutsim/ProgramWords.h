#pragma once
// How both G-code readers, this library's and the simulation's, take a
// line apart: the word rules of hand-written programs and what a line may
// hold for them to follow it. Each reader words its number errors itself;
// what a line holds beyond them is refused here, in one order.
#include "cutsim/ProgramCodes.h"
#include "cutsim/ProgramRefusal.h"
#include "cutsim/WordReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace cutsim {

// Hand-written programs: parentheses nest and a ";" ends the code, case
// folds, blanks may follow the letter, and numbers are written out as
// G-code writes them: no exponent ("X1.5E2", "X1e1" are refused, never
// read as 150 or 10), no hexadecimal (which would read the packed "G0X59."
// as G89.5), while "inf" and "nan" are read so that they are refused by
// name. Blanks inside a number join it, as the standard interpreters read
// it ("X 2 0" is X20), but a comment does not ("X1(c)0" is refused). What
// the standard interpreters refuse is refused with its column rather than
// read around, since reading around it gives a coordinate the program
// never meant: a letter without its number ("D=3", "X20 Y"), a number in
// no word ("X2.0.5"), a character that is no part of a word ("X1,5",
// "X1:5", a no-break space), and a second word of one letter ("X10 X20";
// G and M may stand several times).
inline WordRules programWordRules()
{
    WordRules rules;
    rules.exponent = false;
    rules.specialNumbers = true;
    rules.hexadecimal = false;
    rules.blanksInNumbers = true;
    rules.strictLetters = kKnownLetters;
    rules.bareLetter = WordRules::Problem::Error;
    rules.malformedNumber = WordRules::Problem::Error;
    rules.strayNumber = WordRules::Problem::Error;
    rules.strayText = WordRules::Problem::Error;
    rules.exponentAfterNumber = WordRules::Problem::Error;
    rules.oneWordPerLetter = true;
    return rules;
}

// Whether a word's number fits the float libcutsim's reader keeps it in;
// past it both readers refuse the line with wordRangeRefusal.
inline bool withinFloat(double value)
{
    return std::fabs(value) <= double(std::numeric_limits<float>::max());
}

inline std::string wordRangeRefusal(char letter)
{
    return std::string("number out of range after '") + letter + "'";
}

// A UTF-8 byte-order mark, which some editors write at the start of a text
// file: no part of the program's first line, which every reader reads
// without it.
inline std::string_view withoutByteOrderMark(std::string_view firstLine)
{
    if (firstLine.substr(0, 3) == std::string_view("\xEF\xBB\xBF"))
        firstLine.remove_prefix(3);
    return firstLine;
}

inline void dropByteOrderMark(std::string& firstLine)
{
    if (firstLine.size() != withoutByteOrderMark(firstLine).size())
        firstLine.erase(0, 3);
}

// A tape mark: a line of "%" alone (blanks or a comment may follow).
inline bool isTapeMark(std::string_view line)
{
    const std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '%')
        return false;
    const std::size_t rest = line.find_first_not_of(" \t", at + 1);
    return rest == std::string_view::npos || line[rest] == '(' || line[rest] == ';';
}

// A program's "%" lines, as the standard interpreters read them: the first,
// before any code, opens the program and the next ends it; nothing after
// the closing mark is read. A mark that ends a program it did not open
// (one after the first code line) is refused where code follows it
// (strayTapeMarkRefusal): which of the two the writer meant, the end or a
// stray character, the text cannot tell, and each gives another cut.
struct TapeMarks
{
    bool open = false;
    bool code = false; // a line with words was read; the reader sets it

    // Whether `line` ends the program. An opening mark is passed over.
    bool ends(std::string_view line)
    {
        if (!isTapeMark(line))
            return false;
        if (open || code)
            return true;
        open = true;
        return false;
    }
};

// A header marker standing first on its line: its values are text.
inline bool isMarkerLine(std::string_view line)
{
    const std::size_t at = line.find("@KSW|");
    return at != std::string_view::npos && line.find_first_not_of(" \t") == at;
}

// Parameters and expressions ("#1=5", "X[#1+2]") outside comments: the word
// they stand in would otherwise read as a letter without a number and be
// passed over. A marker line's values are text. The refusal, or "".
inline std::string parameterRefusal(std::string_view line)
{
    if (line.find("@KSW|") != std::string_view::npos)
        return {};
    int depth = 0;
    for (const char c : line) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0 && c == ';') {
            break;
        } else if (depth == 0 && (c == '#' || c == '[')) {
            return std::string("the parameter or expression '") + c + "' is not followed";
        }
    }
    return {};
}

// The words of one program line through `reader` (programWordRules())
// into `words`: false for a marker line or a line without words. A
// parameter, or a word that does not read, throws its ProgramRefusal; a
// malformed number goes to `malformed(letter)` first, where a reader that
// words its number errors its own way throws them.
template <typename Malformed>
bool readProgramLine(WordReader& reader, std::string_view line, std::uint64_t lineNumber,
                     std::vector<Word>& words, Malformed&& malformed)
{
    if (const std::string refusal = parameterRefusal(line); !refusal.empty())
        throw ProgramRefusal(lineNumber, refusal);
    words.clear();
    if (isMarkerLine(line) || isTapeMark(line))
        return false;
    // A "/" first on the line marks a block the operator may skip; with
    // the switch off, as a simulation reads it, the block runs.
    std::string unmarked;
    if (const std::size_t at = line.find_first_not_of(" \t");
        at != std::string_view::npos && line[at] == '/') {
        unmarked.assign(line);
        unmarked[at] = ' ';
        line = unmarked;
    }
    if (!reader.read(line, words)) {
        if (reader.error().kind == WordError::Kind::MalformedNumber)
            malformed(reader.error().letter);
        throw ProgramRefusal::ofWords(lineNumber, reader.error());
    }
    return !words.empty();
}

// Whether a line holds anything a reader reads: words, or text that is
// refused as words. Blank lines, comments, header markers and tape marks
// hold nothing.
inline bool holdsCode(WordReader& reader, std::string_view line, std::uint64_t lineNumber)
{
    std::vector<Word> words;
    try {
        return readProgramLine(reader, line, lineNumber, words, [](char) {});
    } catch (const ProgramRefusal&) {
        return true;
    }
}

// The number of the first line of `rest`, the text after line
// `lineNumber`, that holds code; 0 when none does.
inline std::uint64_t firstCodeLineAfter(std::string_view rest, std::uint64_t lineNumber)
{
    WordReader reader(programWordRules());
    std::size_t at = 0;
    while (at < rest.size()) {
        std::size_t end = rest.find('\n', at);
        if (end == std::string_view::npos)
            end = rest.size();
        std::string_view line = rest.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (holdsCode(reader, line, lineNumber))
            return lineNumber;
    }
    return 0;
}

// Why a "%" after the program's first code line is refused, with the first
// line of code after it.
inline std::string strayTapeMarkRefusal(std::uint64_t codeLine)
{
    return "the read stops at this '%', which comes after the program's first code line, so "
           "line " +
           std::to_string(codeLine) +
           " and the code after it would not be read; a '%' that ends a program also opens it, "
           "on a line before its code";
}

// The line's word of `letter`, or nullptr. The program reader refuses a
// second word of a letter; where a line holds two (G, M), the first.
inline const Word* findWord(const std::vector<Word>& words, char letter)
{
    for (const Word& word : words) {
        if (word.letter == letter)
            return &word;
    }
    return nullptr;
}

// The line holds the M word `value` (M3 is neither M30 nor M321).
inline bool hasMWord(const std::vector<Word>& words, double value)
{
    for (const Word& word : words) {
        if (word.letter == 'M' && word.value == value)
            return true;
    }
    return false;
}

// A T word's tool: rounded, halves away from zero, within int32.
inline std::int32_t toolNumberOf(double value)
{
    const double rounded = std::round(value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::min())))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

// The G words in tenths, in line order: G01 is 10, G92.1 921; -1 for a
// number no code has. Into `tenths` (cleared first), for a reader that
// keeps one buffer from line to line.
inline void gWordTenths(const std::vector<Word>& words, std::vector<std::int32_t>& tenths)
{
    tenths.clear();
    for (const Word& word : words) {
        if (word.letter != 'G')
            continue;
        const double rounded = std::round(word.value * 10.0);
        tenths.push_back(std::fabs(rounded) < 1e6 ? static_cast<std::int32_t>(rounded) : -1);
    }
}

inline std::vector<std::int32_t> gWordTenths(const std::vector<Word>& words)
{
    std::vector<std::int32_t> tenths;
    gWordTenths(words, tenths);
    return tenths;
}

// Each code known and followed, no two of one modal group: the refusal of
// the first that is not, or "".
inline std::string codesRefusal(const std::vector<std::int32_t>& tenths)
{
    for (std::size_t k = 0; k < tenths.size(); ++k) {
        const std::int32_t g = tenths[k];
        if (isUnfollowedCannedCycle(g))
            return "the canned cycle " + gCodeName(g) +
                   " is not followed; write it out as G0/G1 moves";
        if (!isKnownGCode(g))
            return "unsupported code " + gCodeName(g);
        for (std::size_t m = 0; m < k; ++m) {
            if (codesContradict(tenths[m], g))
                return gCodeName(tenths[m]) + " and " + gCodeName(g) + " contradict each other";
        }
    }
    return {};
}

// Letters the readers do not know, and H, O and Q out of the places they
// are read in (H on a G43 line, O as a program number on a line of its
// own, Q where `pecking`): one passed over would be read wrong. Then the
// subprogram calls. The refusal, or "".
inline std::string wordsRefusal(const std::vector<Word>& words,
                                const std::vector<std::int32_t>& tenths, bool pecking)
{
    bool numberOnly = true, lengthOffset = false;
    for (const Word& word : words)
        numberOnly = numberOnly && (word.letter == 'N' || word.letter == 'O');
    for (const std::int32_t g : tenths)
        lengthOffset = lengthOffset || g == 430;
    for (const Word& word : words) {
        const char letter = word.letter;
        const bool known =
            (std::strchr(kKnownLetters, letter) != nullptr || (letter == 'Q' && pecking)) &&
            (letter != 'H' || lengthOffset) && (letter != 'O' || numberOnly);
        if (!known)
            return std::string("unsupported word '") + letter + "'";
        if (letter == 'M' && (word.value == 98.0 || word.value == 97.0))
            return "the subprogram call M" + std::to_string(static_cast<int>(word.value)) +
                   " is not followed";
    }
    return {};
}

// G28 and G92 take the line's axis words as their own, as a motion code
// does: a line with both is refused, as the controllers refuse it, rather
// than one of them guessed. The refusal, or "".
inline std::string axisWordsConflict(const std::vector<std::int32_t>& tenths)
{
    std::int64_t command = -1, motion = -1;
    for (const std::int64_t code : tenths) {
        if (code == 280 || code == 920)
            command = code;
        else if ((code >= 0 && code <= 30 && code % 10 == 0) || isProbe(code))
            motion = code;
    }
    if (command < 0 || motion < 0)
        return {};
    return gCodeName(command) + " and " + gCodeName(motion) + " both take the line's axis words";
}

// What the line holds that the readers do not follow, in one order: its
// codes, its letters (Q read where `pecking`), then a motion code beside
// G28 or G92. The refusal, or "".
inline std::string lineRefusal(const std::vector<Word>& words,
                               const std::vector<std::int32_t>& tenths, bool pecking)
{
    std::string refusal = codesRefusal(tenths);
    if (refusal.empty())
        refusal = wordsRefusal(words, tenths, pecking);
    if (refusal.empty())
        refusal = axisWordsConflict(tenths);
    return refusal;
}

} // namespace cutsim
