#pragma once
// The motion lines of a milling program read with their modal state: each
// G0/G1/G2/G3 line becomes the move to its end point, the axes it leaves
// out taken from the line before, with the feed in force. Numbers are read
// whatever the locale.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace brenwick::test {

struct ProgramMove
{
    int code = 0; // 0, 1, 2 or 3
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::optional<double> feed; // the feed in force after the line
    bool movesPlane = false;    // the line has an X or a Y word
    std::string line;
};

// The value of word `letter` in a line of words, if the line has one.
inline std::optional<double> programWord(const std::string& line, char letter)
{
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (line[at] == letter) {
            double value = 0.0;
            const auto parsed = std::from_chars(line.data() + at + 1, line.data() + end, value);
            if (parsed.ec == std::errc() && parsed.ptr == line.data() + end)
                return value;
            return std::nullopt;
        }
        at = end + 1;
    }
    return std::nullopt;
}

// The moves of `text` from a start at the origin with no feed in force.
inline std::vector<ProgramMove> programMoves(const std::string& text)
{
    std::vector<ProgramMove> moves;
    ProgramMove state;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (const std::optional<double> f = programWord(line, 'F'))
            state.feed = *f;
        int code = -1;
        for (int g = 0; g <= 3; ++g)
            if (line.rfind("G" + std::to_string(g) + " ", 0) == 0)
                code = g;
        if (code < 0)
            continue;
        const std::optional<double> x = programWord(line, 'X');
        const std::optional<double> y = programWord(line, 'Y');
        const std::optional<double> z = programWord(line, 'Z');
        state.code = code;
        state.x = x.value_or(state.x);
        state.y = y.value_or(state.y);
        state.z = z.value_or(state.z);
        state.movesPlane = x.has_value() || y.has_value();
        state.line = line;
        moves.push_back(state);
    }
    return moves;
}

} // namespace brenwick::test
