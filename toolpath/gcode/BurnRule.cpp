#include "toolpath/gcode/BurnRule.h"

#include "cutsim/ProgramRefusal.h"
#include "cutsim/WordReader.h"

#include <cmath>
#include <string>

namespace gcode {

void BurnRule::read(const std::vector<cutsim::Word>& words, std::int32_t& tool)
{
    m_laser.apply(words, tool);
    m_feedsBurn = m_laser.burns;
}

std::vector<bool> burningLines(std::istream& program)
{
    std::vector<bool> lines{false};
    cutsim::WordReader reader(cutsim::programWordRules());
    std::vector<cutsim::Word> words;
    BurnRule rule;
    std::string text;
    std::uint64_t lineNumber = 0;
    while (std::getline(program, text)) {
        ++lineNumber;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (lineNumber == 1)
            cutsim::dropByteOrderMark(text);
        bool burns = false;
        try {
            if (cutsim::readProgramLine(reader, text, lineNumber, words, [](char) {})) {
                rule.read(words);
                burns = rule.feedsBurn();
            }
        } catch (const cutsim::ProgramRefusal&) {
        }
        lines.push_back(burns);
    }
    return lines;
}

} // namespace gcode
