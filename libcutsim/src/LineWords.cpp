/*
 * Takes one G-code line apart by characters: drops comments, closes blanks inside numbers, refuses
 * broken words and reads out G codes and letter values. forEachCodeCharacter alone decides what is
 * code, and both cleanGCodeLine and requireWholeWords go through it, so the check sees the
 * characters the cleaning keeps. requireWholeWords needs the raw line, since its error columns
 * count from there. No state is kept between calls.
 */
#include "libcutsim/src/LineWords.h"

#include "libcutsim/src/NumberText.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace cutsim {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberChar(char c)
{
    return isDigit(c) || c == '+' || c == '-' || c == '.';
}

// Calls take(c, column) for each character of the raw line outside "(...)"
// comments (they nest; an unclosed one runs to the end; a stray ")" is
// dropped), up to the first ";" outside them.
template <typename Take> void forEachCodeCharacter(const std::string& raw, Take&& take)
{
    // In "(a(b)c)X1" the depth runs 1, 2, 1, 0, so only X1 is passed on.
    int depth = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Held at zero, because a negative depth would fail the depth == 0 test and swallow
            // the code after a stray ")".
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0) {
            if (c == ';')
                break;
            take(c, i);
        }
    }
}

} // namespace

std::string cleanGCodeLine(const std::string& raw)
{
    std::string kept;
    kept.reserve(raw.size());
    forEachCodeCharacter(raw, [&](char c, std::size_t) { kept.push_back(c); });
    return trimLine(kept);
}

std::string joinNumberBlanks(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The test looks at the last character kept, not the last one read. "X1 0.5" has "X1" kept
        // and a digit ahead, so it becomes "X10.5". The blank in "X 2" stays because X is no
        // number character, and the one in "X1 -2" stays because a sign does not join.
        if (isSpaceC(line[i]) && !out.empty() && isNumberChar(out.back())) {
            std::size_t next = i;
            while (next < line.size() && isSpaceC(line[next]))
                ++next;
            if (next < line.size() && (isDigit(line[next]) || line[next] == '.')) {
                // The loop's own increment then lands on the character after the blanks.
                i = next - 1;
                continue;
            }
        }
        out.push_back(line[i]);
    }
    return out;
}

namespace {

[[noreturn]] void refuseAt(std::uint64_t lineNumber, std::size_t column, const std::string& what)
{
    throw std::invalid_argument("G-code line " + std::to_string(lineNumber) + ", column " +
                                std::to_string(column + 1) + ": " + what);
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The code characters of a raw line with their columns: comments and what
// follows a ";" left out.
std::vector<std::pair<char, std::size_t>> codeCharacters(const std::string& raw)
{
    std::vector<std::pair<char, std::size_t>> code;
    forEachCodeCharacter(raw, [&](char c, std::size_t column) { code.emplace_back(c, column); });
    return code;
}

} // namespace

void requireWholeWords(const std::string& raw, const char* known, std::uint64_t lineNumber)
{
    const std::vector<std::pair<char, std::size_t>> code = codeCharacters(raw);
    const std::size_t n = code.size();
    const auto blankRun = [&](std::size_t k) {
        while (k < n && isSpaceC(code[k].first))
            ++k;
        return k;
    };
    // The last code character before the blanks at k: a number's end there
    // makes a number at k that number's stray rest.
    const auto afterNumber = [&](std::size_t k) {
        while (k > 0 && isSpaceC(code[k - 1].first))
            --k;
        return k > 0 && (isDigit(code[k - 1].first) || code[k - 1].first == '.');
    };
    // Each pass either steps over one character or consumes a letter with its number, so k rises
    // every time and the loop ends.
    std::size_t k = 0;
    while (k < n) {
        const char c = code[k].first;
        // Without this step the 7 in "*57" would follow the digit 5 and be refused as a stray
        // number.
        if (c == '*') {
            ++k;
            while (k < n && isDigit(code[k].first))
                ++k;
            continue;
        }
        // In "X2.0.5" the word's run stops at the second point, which stands right after the digit
        // 0 and is refused. In "X1 -2" the run stops at the blank, and the minus finds the 1
        // behind it.
        if (isNumberChar(c) && afterNumber(k))
            refuseAt(lineNumber, code[k].second,
                     "a number that belongs to no word (does the one before it hold two points "
                     "or signs?)");
        // The raw line is not yet in upper case, so the letter is folded here; `known` must hold
        // capitals.
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!isLetter(c)) {
            ++k;
            continue;
        }
        const std::size_t at = k;
        k = blankRun(k + 1);
        // The number as it is read: a sign, digits and one point, blanks
        // between them dropped. A run with no digit ("X-", "Y+-2") is left
        // to the value's own malformed-number error.
        std::size_t run = k;
        bool digits = false, point = false;
        if (run < n && (code[run].first == '+' || code[run].first == '-'))
            run = blankRun(run + 1);
        while (run < n) {
            const char d = code[run].first;
            if (isDigit(d)) {
                digits = true;
            } else if (d == '.' && !point) {
                point = true;
            } else if (isSpaceC(d)) {
                // A blank belongs to the number only when a digit or point follows it: "X1 0" runs
                // on, while "X1 Y2" ends at the blank.
                const std::size_t next = blankRun(run);
                if (next < n && (isDigit(code[next].first) || code[next].first == '.')) {
                    run = next;
                    continue;
                }
                break;
            } else {
                break;
            }
            ++run;
        }
        const bool numberLike = run > k || (k < n && isNumberChar(code[k].first));
        if (!numberLike && std::strchr(known, letter) != nullptr)
            refuseAt(lineNumber, code[at].second,
                     std::string("the word ") + letter + " has no number");
        // With digits the scan jumps past the whole number. Without any it stays just behind the
        // word's letter, and the leftover signs are stepped over one by one.
        k = digits ? run : k;
    }
}

std::vector<std::int32_t> gWordTenths(const std::string& line, std::uint64_t lineNumber)
{
    std::vector<std::int32_t> codes;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != 'G' || (i > 0 && !isSpaceC(line[i - 1])))
            continue;
        std::size_t end = i + 1;
        while (end < line.size() && isDigit(line[end]))
            ++end;
        if (end == i + 1)
            continue;
        std::int32_t value = 0;
        const auto result = std::from_chars(line.data() + i + 1, line.data() + end, value);
        // from_chars reports what does not fit 32 bits; the lower limit keeps value * 10 + tenth
        // far from overflow as well.
        if (result.ec != std::errc() || value > 100000)
            throwNumberError(NumberStatus::OutOfRange, lineNumber, "G");
        std::int32_t tenth = 0;
        // Only the first decimal counts: G92.1 gives 92 * 10 + 1 = 921, and G01 gives 10.
        if (end + 1 < line.size() && line[end] == '.' && isDigit(line[end + 1]))
            tenth = line[end + 1] - '0';
        codes.push_back(value * 10 + tenth);
    }
    return codes;
}

void requireKnownLetters(const std::string& line, const char* known, std::uint64_t lineNumber)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // The end of the line is tested before line[i + 1] is read.
        if (c < 'A' || c > 'Z' || i + 1 == line.size() || !isNumberChar(line[i + 1]))
            continue;
        if (std::strchr(known, c) == nullptr)
            throw std::invalid_argument("G-code line " + std::to_string(lineNumber) +
                                        ": unsupported word '" + std::string(1, c) + "'");
    }
}

bool hasWholeWord(const std::string& line, const std::string& word)
{
    // An empty word would be found at every position, and on an empty line would even pass both
    // edge tests.
    if (word.empty())
        return false;
    // The search goes on after a failed match: in "M30 M3" the first hit is followed by 0, the
    // second is whole.
    for (std::size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
        const bool startOk = at == 0 || isSpaceC(line[at - 1]);
        const std::size_t after = at + word.size();
        const bool endOk = after == line.size() || isSpaceC(line[after]) || line[after] == ';';
        if (startOk && endOk)
            return true;
    }
    return false;
}

bool letterValue(const std::string& line, char letter, std::uint64_t lineNumber, float& value)
{
    const std::size_t at = line.find(letter);
    if (at == std::string::npos)
        return false;
    // The run takes signs and points in whatever order they come and leaves the judgement to
    // requireFloat. `value` is written only after that succeeds, so a false return or a throw
    // leaves it untouched.
    std::size_t end = at + 1;
    while (end < line.size() && isNumberChar(line[end]))
        ++end;
    if (end == at + 1)
        return false;
    value = requireFloat(line.substr(at + 1, end - at - 1), lineNumber, std::string(1, letter));
    return true;
}

} // namespace cutsim
