/*
 * Checks a stored program line by line and returns it with the signs of negative zeros removed.
 * The word reader applies the strict rules set up here, and the first word that breaks them ends
 * the whole check with an exception, so no partly checked text is returned. Comments, blanks and
 * line ends come through unchanged.
 */
#include "toolpath/gcode/StoredProgramNumbers.h"

#include "toolpath/gcode/WordReader.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace gcode {

namespace {

bool blank(char c)
{
    // Lines are split at the newline only, so a carriage return stays on the line and has to count
    // as blank.
    return c == ' ' || c == '\t' || c == '\r';
}

// Blank-separated words, each a letter with [+-] digits [. digits] (at
// least one digit) and nothing else; ";" to the end and "(...)" are
// comments.
gcode::WordRules storedRules()
{
    gcode::WordRules rules;
    rules.parentheses = gcode::WordRules::Parentheses::Flat;
    rules.blanksAfterLetter = false;
    rules.bareLetter = gcode::WordRules::Problem::Error;
    rules.malformedNumber = gcode::WordRules::Problem::Error;
    rules.strayText = gcode::WordRules::Problem::Error;
    rules.wordsStandApart = true;
    return rules;
}

// One line with its words checked and each negative zero's sign dropped;
// the comments are kept as they are.
std::string checkedLine(const std::string& line, std::size_t lineNumber, gcode::WordReader& reader,
                        std::vector<gcode::Word>& words)
{
    if (!reader.read(line, words)) {
        const std::size_t at = reader.error().column;
        // Widens the reported column to the whole word for the message, stopping at a blank or the
        // start of a comment.
        std::size_t end = at + 1;
        while (end < line.size() && !blank(line[end]) && line[end] != ';' && line[end] != '(')
            ++end;
        throw std::invalid_argument(fmt::format(
            "Line {} of the program has the word \"{}\", not a letter with a plain decimal "
            "number.",
            lineNumber, line.substr(at, end - at)));
    }
    std::string out = line;
    // Goes from the last word to the first, so an erased sign does not shift the columns still to
    // be used: in "X-0 Y-0" column 5 goes first, then column 1.
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        // Negative zero compares equal to 0.0, so the sign has to be looked up in the text.
        if (word->inRange && word->value == 0.0 && line[word->column + 1] == '-')
            out.erase(word->column + 1, 1);
    }
    return out;
}

} // namespace

std::string plainProgramNumbers(const std::string& program)
{
    std::string out;
    out.reserve(program.size());
    std::size_t lineNumber = 1;
    std::size_t start = 0;
    gcode::WordReader reader(storedRules());
    std::vector<gcode::Word> words;
    while (start < program.size()) {
        std::size_t end = program.find('\n', start);
        const bool newline = end != std::string::npos;
        if (!newline)
            end = program.size();
        out += checkedLine(program.substr(start, end - start), lineNumber++, reader, words);
        if (newline)
            out += '\n';
        // After a final newline this equals the program's size, so no extra empty line is read.
        start = end + 1;
    }
    return out;
}

} // namespace gcode
