/*
 * Splits packed G-code lines into separate words and refuses lines the reader cannot follow.
 * separateWords rewrites the text, while requireFollowableLine checks the line together with its G
 * codes in tenths (G43 is 430) and throws at the first obstacle. The letter test knows only 'A' to
 * 'Z', so lines must arrive in upper case.
 */
#include "libcutsim/src/ProgramDialect.h"

#include "libcutsim/src/LineWords.h"

#include "cutsim/ProgramCodes.h"

#include <algorithm>
#include <stdexcept>

namespace cutsim {

namespace {

bool isLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The point counts too, so "X1.Y2" splits after "1." and ".5" can begin a number.
bool endsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

[[noreturn]] void refuse(std::uint64_t lineNumber, const std::string& what)
{
    throw std::invalid_argument("G-code line " + std::to_string(lineNumber) + ": " + what);
}

// The letters that start words on the line, in order.
std::string wordLetters(const std::string& line)
{
    std::string letters;
    // A letter counts only with a digit, point or sign right behind it: "N10 G1 X-2" gives "NGX".
    // Writing the bound as i + 1 keeps an empty line from wrapping below zero.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const char next = line[i + 1];
        if (isLetter(line[i]) && (endsNumber(next) || next == '+' || next == '-'))
            letters.push_back(line[i]);
    }
    return letters;
}

} // namespace

std::string separateWords(const std::string& line)
{
    std::string out;
    out.reserve(line.size() + 8);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '*') {
            // The star and its digits shrink to one blank, which still parts the words on either
            // side.
            while (i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9')
                ++i;
            out.push_back(' ');
            continue;
        }
        if (isLetter(c) && !out.empty() && endsNumber(out.back()))
            out.push_back(' ');
        out.push_back(c);
        // "X 10" is X10, as the simulation reads it: the blanks after a
        // word's letter go.
        const bool wordLetter = isLetter(c) && (out.size() == 1 || out[out.size() - 2] == ' ');
        std::size_t next = i + 1;
        while (wordLetter && next < line.size() && (line[next] == ' ' || line[next] == '\t'))
            ++next;
        // Blanks go only if a number follows: "X 10" closes up, "X Y5" keeps its blank. The loop's
        // own ++i then lands on the number's first character.
        if (next > i + 1 && next < line.size() &&
            (endsNumber(line[next]) || line[next] == '+' || line[next] == '-'))
            i = next - 1;
    }
    return out;
}

void requireFollowableLine(const std::string& line, const std::vector<std::int32_t>& tenths,
                           std::uint64_t lineNumber)
{
    for (std::size_t k = 0; k < tenths.size(); ++k) {
        if (isUnfollowedCannedCycle(tenths[k]))
            refuse(lineNumber, "the canned cycle " + gCodeName(tenths[k]) +
                                   " is not followed; write it out as G0/G1 moves");
        for (std::size_t m = 0; m < k; ++m) {
            if (codesContradict(tenths[m], tenths[k]))
                refuse(lineNumber, gCodeName(tenths[m]) + " and " + gCodeName(tenths[k]) +
                                       " contradict each other");
        }
    }
    // "#1=5" or "X[#1+2]": the word they stand in would read as no word.
    // A marker line's values are text.
    const std::size_t parameter = line.find_first_of("#[");
    if (parameter != std::string::npos && line.find("@KSW|") == std::string::npos)
        refuse(lineNumber, std::string("the parameter or expression '") + line[parameter] +
                               "' is not followed");
    for (const char* call : {"M98", "M97"}) {
        if (hasWholeWord(line, call))
            refuse(lineNumber, std::string("the subprogram call ") + call + " is not followed");
    }
    const std::string letters = wordLetters(line);
    // "O1000" and "N10 O1000" hold only N and O and pass; "O1000 G0" is refused.
    const bool numberOnly = letters.find_first_not_of("NO") == std::string::npos;
    if (letters.find('O') != std::string::npos && !numberOnly)
        refuse(lineNumber, "unsupported word 'O'");
    if (letters.find('H') != std::string::npos &&
        std::find(tenths.begin(), tenths.end(), 430) == tenths.end())
        refuse(lineNumber, "unsupported word 'H'");
}

bool endsProgram(const std::string& line)
{
    // The lookup goes by spelling, not by value, so M02 has a test of its own beside M2.
    return hasWholeWord(line, "M2") || hasWholeWord(line, "M02") || hasWholeWord(line, "M30");
}

} // namespace cutsim
