#pragma once
// G-code text read back move by move for the special generators' road
// tests: every G0 or G1 line as the machine stands after it.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace specialroad {

// A G0 or G1 line as the machine stands after it: the words it leaves out
// keep their values.
struct Position
{
    bool rapid = false;
    double x = 0.0, y = 0.0, z = 0.0;
    std::optional<double> c; // a C word on this line
};

inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

inline std::vector<Position> readMoves(const std::string& text)
{
    std::vector<Position> moves;
    Position at;
    for (const std::string& line : splitLines(text)) {
        const bool g0 = line.rfind("G0 ", 0) == 0;
        if (!g0 && line.rfind("G1 ", 0) != 0)
            continue;
        at.rapid = g0;
        at.c.reset();
        size_t pos = 3;
        while (pos < line.size()) {
            const size_t end = std::min(line.find(' ', pos), line.size());
            if (end > pos + 1) {
                double value = 0.0;
                const auto parsed =
                    std::from_chars(line.data() + pos + 1, line.data() + end, value);
                if (parsed.ec == std::errc()) {
                    switch (line[pos]) {
                    case 'X':
                        at.x = value;
                        break;
                    case 'Y':
                        at.y = value;
                        break;
                    case 'Z':
                        at.z = value;
                        break;
                    case 'C':
                        at.c = value;
                        break;
                    default:
                        break;
                    }
                }
            }
            pos = end + 1;
        }
        moves.push_back(at);
    }
    return moves;
}

} // namespace specialroad
