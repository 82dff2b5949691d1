#include "toolpath/gcode/ProgramCuts.h"

#include "toolpath/gcode/WordReader.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace gcode {

namespace {

constexpr int kNoMotion = -1;
constexpr int kRapid = 0;

bool isCycle(double code)
{
    return code == 73.0 || (code >= 81.0 && code <= 89.0 && code == std::floor(code));
}

bool isFeedMove(double code)
{
    return code == 1.0 || code == 2.0 || code == 3.0;
}

} // namespace

bool programCuts(const std::string& program)
{
    WordRules rules;
    rules.parentheses = WordRules::Parentheses::Flat;
    WordReader reader(rules);
    std::vector<Word> words;
    constexpr std::string_view axisLetters = "XYZA";
    double at[4] = {std::nan(""), std::nan(""), std::nan(""), std::nan("")};
    int motion = kNoMotion;
    std::size_t begin = 0;
    while (begin < program.size()) {
        std::size_t end = program.find('\n', begin);
        if (end == std::string::npos)
            end = program.size();
        const std::string_view text(program.data() + begin, end - begin);
        begin = end + 1;
        if (!reader.read(text, words))
            continue;
        bool setUp = false;
        for (const Word& word : words)
            if (word.letter == 'G') {
                if (word.value == 0.0)
                    motion = kRapid;
                else if (isFeedMove(word.value) || isCycle(word.value))
                    motion = static_cast<int>(word.value);
                else if (word.value == 80.0)
                    motion = kNoMotion; // the cycle ends
                else if (word.value == 92.4 || word.value == 28.0)
                    setUp = true;
            }
        if (setUp)
            continue;
        bool moved = false;
        bool named = false;
        for (const Word& word : words)
            if (const std::size_t k = axisLetters.find(word.letter); k != std::string_view::npos) {
                named = true;
                // A first position is unknown: any feed move to it counts.
                moved = moved || !(at[k] == word.value);
                at[k] = word.value;
            }
        if (motion == kNoMotion || motion == kRapid)
            continue;
        if (isCycle(motion) ? named : moved)
            return true;
    }
    return false;
}

} // namespace gcode
