#include "toolpath/gcode/StoredProgramNumbers.h"

#include <fmt/format.h>

#include <cctype>
#include <stdexcept>

namespace gcode {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// [+-] digits [. digits], with at least one digit.
bool plainDecimal(const std::string& number)
{
    std::size_t i = number.empty() || (number[0] != '+' && number[0] != '-') ? 0 : 1;
    bool digits = false, point = false;
    for (; i < number.size(); ++i) {
        if (isDigit(number[i]))
            digits = true;
        else if (number[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

bool negativeZero(const std::string& number)
{
    return number[0] == '-' && number.find_first_not_of("-0.") == std::string::npos;
}

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// One line with its words checked; the comment (";" to the end, or "(...)")
// is kept as it is.
std::string checkedLine(const std::string& line, std::size_t lineNumber)
{
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ';') {
            out.append(line, i, std::string::npos);
            break;
        }
        if (c == '(') {
            const std::size_t close = line.find(')', i);
            const std::size_t end = close == std::string::npos ? line.size() : close + 1;
            out.append(line, i, end - i);
            i = end;
            continue;
        }
        if (blank(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < line.size() && !blank(line[end]) && line[end] != ';' && line[end] != '(')
            ++end;
        const std::string word = line.substr(i, end - i);
        const std::string number = word.substr(1);
        if (!std::isalpha(static_cast<unsigned char>(c)) || !plainDecimal(number))
            throw std::invalid_argument(fmt::format(
                "Line {} of the program has the word \"{}\", not a letter with a plain decimal "
                "number.",
                lineNumber, word));
        out += negativeZero(number) ? word.substr(0, 1) + number.substr(1) : word;
        i = end;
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
    while (start < program.size()) {
        std::size_t end = program.find('\n', start);
        const bool newline = end != std::string::npos;
        if (!newline)
            end = program.size();
        out += checkedLine(program.substr(start, end - start), lineNumber++);
        if (newline)
            out += '\n';
        start = end + 1;
    }
    return out;
}

} // namespace gcode
