#pragma once
// A program's moving lines as the product's line interpreter reads them
// (toolpath/gcode/LineMotionReader.h), so that a test sees "G00X1",
// "G1X5" and a line of axis words under the motion in force as the moves
// they are, as the display, the engagement check and the combined program
// do, whatever their spelling. Tests that use it link gcode_motion.

#include "toolpath/gcode/LineMotionReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brenwick::test {

struct ProgramMoveLine
{
    std::string text; // the line as written, its "\n" left off
    gcode::LineMotionReader::Motion motion = gcode::LineMotionReader::Motion::None;
    std::vector<cutsim::Word> words; // as the interpreter read them

    // The value of the line's first `letter` word, if it has one.
    std::optional<double> word(char letter) const
    {
        for (const cutsim::Word& w : words)
            if (w.letter == letter)
                return w.value;
        return std::nullopt;
    }

    bool rapid() const { return motion == gcode::LineMotionReader::Motion::Rapid; }
    bool feed() const { return motion == gcode::LineMotionReader::Motion::Feed; }
    bool arc() const { return motion == gcode::LineMotionReader::Motion::Arc; }
};

// Hands each line of `program` (its "\n" left off), its motion (None for
// a line that moves nothing) and its words to `visit`, in order.
template <typename Visit> void forEachLineMotion(const std::string& program, Visit&& visit)
{
    gcode::LineMotionReader reader;
    std::uint64_t number = 0;
    for (std::size_t begin = 0; begin < program.size();) {
        std::size_t end = program.find('\n', begin);
        if (end == std::string::npos)
            end = program.size();
        const std::string_view line(program.data() + begin, end - begin);
        begin = end + 1;
        const gcode::LineMotionReader::Motion motion = reader.read(line, ++number);
        visit(line, motion, reader.words());
    }
}

// The same over a program's lines.
template <typename Visit>
void forEachLineMotion(const std::vector<std::string>& lines, Visit&& visit)
{
    gcode::LineMotionReader reader;
    std::uint64_t number = 0;
    for (const std::string& line : lines) {
        const gcode::LineMotionReader::Motion motion = reader.read(line, ++number);
        visit(std::string_view(line), motion, reader.words());
    }
}

// The motion of every line of a program (its text or its lines), in order.
template <typename Program>
std::vector<gcode::LineMotionReader::Motion> programLineMotions(const Program& program)
{
    std::vector<gcode::LineMotionReader::Motion> out;
    forEachLineMotion(program, [&out](std::string_view, gcode::LineMotionReader::Motion motion,
                                      const std::vector<cutsim::Word>&) { out.push_back(motion); });
    return out;
}

// The lines of a program (its text or its lines) that move the tool, in
// order.
template <typename Program> std::vector<ProgramMoveLine> programMoveLines(const Program& program)
{
    std::vector<ProgramMoveLine> out;
    forEachLineMotion(program, [&out](std::string_view line, gcode::LineMotionReader::Motion motion,
                                      const std::vector<cutsim::Word>& words) {
        if (motion != gcode::LineMotionReader::Motion::None)
            out.push_back({std::string(line), motion, words});
    });
    return out;
}

// The texts of the moving lines of a program, in order.
template <typename Program> std::vector<std::string> programMoveTexts(const Program& program)
{
    std::vector<std::string> out;
    for (ProgramMoveLine& line : programMoveLines(program))
        out.push_back(std::move(line.text));
    return out;
}

} // namespace brenwick::test
