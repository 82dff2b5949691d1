#pragma once
// A program's moving lines as the product's line interpreter reads them
// (toolpath/gcode/LineMotionReader.h), so that a test sees "G00X1",
// "G1X5" and a line of axis words under the motion in force as the moves
// they are, as the display, the engagement check and the combined program
// do, whatever their spelling. Tests that use it link gcode_motion.

#include "toolpath/gcode/LineMotionReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brenwick::test {

struct ProgramMoveLine
{
    std::string text; // the line as written, its "\n" left off
    gcode::LineMotionReader::Motion motion = gcode::LineMotionReader::Motion::None;

    bool rapid() const { return motion == gcode::LineMotionReader::Motion::Rapid; }
};

// The lines of `program` that move the tool, in order.
inline std::vector<ProgramMoveLine> programMoveLines(const std::string& program)
{
    std::vector<ProgramMoveLine> out;
    gcode::LineMotionReader reader;
    std::uint64_t number = 0;
    for (std::size_t begin = 0; begin < program.size();) {
        std::size_t end = program.find('\n', begin);
        if (end == std::string::npos)
            end = program.size();
        const std::string_view line(program.data() + begin, end - begin);
        begin = end + 1;
        const gcode::LineMotionReader::Motion motion = reader.read(line, ++number);
        if (motion != gcode::LineMotionReader::Motion::None)
            out.push_back({std::string(line), motion});
    }
    return out;
}

// The texts of the moving lines of `program`, in order.
inline std::vector<std::string> programMoveTexts(const std::string& program)
{
    std::vector<std::string> out;
    for (ProgramMoveLine& line : programMoveLines(program))
        out.push_back(std::move(line.text));
    return out;
}

} // namespace brenwick::test
