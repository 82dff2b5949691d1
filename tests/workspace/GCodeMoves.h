#pragma once
// G-code text read back move by move for the special generators' road
// tests: every rapid or straight feed, as the interpreter reads the lines
// (tests/support/ProgramMoveLines.h), as the machine stands after it.

#include "tests/support/ProgramMoveLines.h"

#include <optional>
#include <string>
#include <vector>

namespace specialroad {

// A rapid or straight feed line as the machine stands after it: the words it leaves out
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
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(text)) {
        if (move.arc())
            continue;
        at.rapid = move.rapid();
        at.x = move.word('X').value_or(at.x);
        at.y = move.word('Y').value_or(at.y);
        at.z = move.word('Z').value_or(at.z);
        at.c = move.word('C');
        moves.push_back(at);
    }
    return moves;
}

} // namespace specialroad
