/*
 * Feeds a program's words line by line to the laser section and records, for each line number,
 * whether its feeds burn.
 */
#include "toolpath/gcode/BurnRule.h"

#include "toolpath/gcode/ProgramLines.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace gcode {

void BurnRule::read(const std::vector<cutsim::Word>& words, std::int32_t& tool)
{
    m_laser.apply(words, tool);
    m_feedsBurn = m_laser.burns;
}

std::vector<bool> burningLines(std::istream& program)
{
    const std::string text{std::istreambuf_iterator<char>(program),
                           std::istreambuf_iterator<char>()};
    // One entry a line; a line refused, or after the tape's end, burns
    // nothing.
    const std::size_t count = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                              (!text.empty() && text.back() != '\n' ? 1 : 0);
    // One extra entry keeps index 0 free, as lines count from 1: two lines without a final newline
    // give count 2 and three entries. Lines the reader never hands over stay false.
    std::vector<bool> lines(count + 1, false);
    BurnRule rule;
    forEachProgramLine(text, [&](const std::vector<cutsim::Word>& words, std::uint64_t line) {
        rule.read(words);
        lines[static_cast<std::size_t>(line)] = rule.feedsBurn();
    });
    return lines;
}

} // namespace gcode
