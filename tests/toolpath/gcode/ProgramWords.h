#pragma once
// Reading a written program back in the writer tests: the words of one
// line ("G1 X1.5 Y-2 F300" gives G 1, X 1.5, Y -2, F 300), numbers read
// with std::from_chars whatever the locale. A comment line (";...") has no
// words.

#include <charconv>
#include <map>
#include <string>

namespace brenwick::test {

inline std::map<char, double> programWords(const std::string& line)
{
    std::map<char, double> words;
    if (!line.empty() && line[0] == ';')
        return words;
    std::size_t at = 0;
    while (at < line.size()) {
        const char letter = line[at];
        if (letter < 'A' || letter > 'Z') {
            ++at;
            continue;
        }
        double value = 0.0;
        const char* first = line.data() + at + 1;
        const auto [end, error] = std::from_chars(first, line.data() + line.size(), value);
        if (error == std::errc() && end != first) {
            words[letter] = value;
            at = static_cast<std::size_t>(end - line.data());
        } else {
            ++at;
        }
    }
    return words;
}

} // namespace brenwick::test
