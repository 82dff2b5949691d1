#include "libcutsim/src/LineWords.h"

#include "libcutsim/src/NumberText.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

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

} // namespace

std::string cleanGCodeLine(const std::string& raw)
{
    std::string kept;
    kept.reserve(raw.size());
    int depth = 0;
    for (char c : raw) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0) {
            if (c == ';')
                break;
            kept.push_back(c);
        }
    }
    return trimLine(kept);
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
        if (result.ec != std::errc() || value > 100000)
            throwNumberError(NumberStatus::OutOfRange, lineNumber, "G");
        std::int32_t tenth = 0;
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
        if (c < 'A' || c > 'Z' || i + 1 == line.size() || !isNumberChar(line[i + 1]))
            continue;
        if (std::strchr(known, c) == nullptr)
            throw std::invalid_argument("G-code line " + std::to_string(lineNumber) +
                                        ": unsupported word '" + std::string(1, c) + "'");
    }
}

bool hasWholeWord(const std::string& line, const std::string& word)
{
    if (word.empty())
        return false;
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
    std::size_t end = at + 1;
    while (end < line.size() && isNumberChar(line[end]))
        ++end;
    if (end == at + 1)
        return false;
    value = requireFloat(line.substr(at + 1, end - at - 1), lineNumber, std::string(1, letter));
    return true;
}

} // namespace cutsim
