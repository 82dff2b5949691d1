#pragma once
// The motion lines of a milling program read with their modal state: each
// G0/G1/G2/G3 line becomes the move to its end point, the axes it leaves
// out taken from the line before, with the feed in force. Numbers are read
// whatever the locale. One loop over the four-axis reader's lines.

#include "tests/support/fouraxis/MachineAxes.h"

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

// The moves of `text` from a start at the origin with no feed in force.
inline std::vector<ProgramMove> programMoves(const std::string& text)
{
    std::vector<ProgramMove> moves;
    fouraxis::MachineAxes axes{};
    std::optional<double> feed;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        const fouraxis::MotionLine read = fouraxis::readMotionLine(line, axes);
        if (read.feed)
            feed = read.feed;
        if (read.code < 0)
            continue;
        ProgramMove move;
        move.code = read.code;
        move.x = axes[0];
        move.y = axes[1];
        move.z = axes[2];
        move.feed = feed;
        move.movesPlane = read.given[0] || read.given[1];
        move.line = line;
        moves.push_back(std::move(move));
    }
    return moves;
}

} // namespace brenwick::test
