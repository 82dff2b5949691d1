#include "machine/control/MdiTravelCheck.h"

#include "machine/control/MachineFrameTarget.h"
#include "machine/control/MotionController.h"
#include "machine/protocol/CNCStateManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

struct Word
{
    char letter;
    double value;
};

// The words of a G-code line, comments left out; nothing when the line is
// not made of letter-number words alone.
std::optional<std::vector<Word>> wordsOf(const std::string& line)
{
    std::vector<Word> words;
    size_t i = 0;
    const size_t end = line.size();
    while (i < end) {
        const char c = line[i];
        if (c == ';')
            break;
        if (c == '(') {
            const size_t close = line.find(')', i);
            if (close == std::string::npos)
                return std::nullopt;
            i = close + 1;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return std::nullopt;
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        size_t j = i + 1;
        while (j < end && std::isspace(static_cast<unsigned char>(line[j])))
            ++j;
        const char* first = line.data() + j;
        // from_chars takes no leading '+'.
        if (j < end && line[j] == '+')
            ++first;
        double value = 0.0;
        const auto [after, error] = std::from_chars(first, line.data() + end, value);
        if (error != std::errc() || !std::isfinite(value))
            return std::nullopt;
        words.push_back({letter, value});
        i = static_cast<size_t>(after - line.data());
    }
    return words;
}

bool isCode(double value, double code)
{
    return std::fabs(value - code) < 1e-6;
}

} // namespace

std::string MdiTravelCheck::refusal(const std::string& line, MotionController& motion)
{
    const std::optional<std::vector<Word>> words = wordsOf(line);
    if (!words)
        return std::string();
    const double none = std::numeric_limits<double>::quiet_NaN();
    AxisTarget target{none, none, none, none};
    bool moves = false;
    bool machineFrame = false;
    bool relative = m_relative;
    bool noTarget = false;
    for (const Word& word : *words) {
        switch (word.letter) {
        case 'X':
            target.x = word.value;
            moves = true;
            break;
        case 'Y':
            target.y = word.value;
            moves = true;
            break;
        case 'Z':
            target.z = word.value;
            moves = true;
            break;
        case 'A':
            target.a = word.value;
            moves = true;
            break;
        case 'G':
            if (isCode(word.value, 90))
                relative = false;
            else if (isCode(word.value, 91))
                relative = true;
            else if (isCode(word.value, 53))
                machineFrame = true;
            else if (isCode(word.value, 4) || isCode(word.value, 10) || isCode(word.value, 28) ||
                     isCode(word.value, 30) || isCode(word.value, 43) || isCode(word.value, 92) ||
                     (word.value >= 38 && word.value < 39))
                noTarget = true;
            break;
        default:
            break;
        }
    }
    if (moves && !noTarget) {
        std::string why;
        if (relative && !machineFrame) {
            const AxisPosition at = CNCStateManager::getInstance().getCurrentStatus().machinePos;
            const auto step = [](double from, double by) {
                return std::isnan(by) ? by : from + by;
            };
            why = motion.machineTravelRefusal("Move", {step(at.x, target.x), step(at.y, target.y),
                                                       step(at.z, target.z), step(at.a, target.a)});
        } else if (machineFrame) {
            why = motion.machineTravelRefusal("Move", target);
        } else {
            why = motion.travelRefusal("Move", target.x, target.y, target.z, target.a);
        }
        if (!why.empty())
            return why;
    }
    m_relative = relative;
    return std::string();
}
