#include "toolpath/gcode/FourAxisLines.h"

#include "toolpath/gcode/WordReader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace gcode {

namespace {

bool contains(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

bool containsAnyOf(const std::string& line, const char* letters)
{
    return line.find_first_of(letters) != std::string::npos;
}

// Whether the line holds a word of `letter`, read by the word reader (a
// letter in a comment is none); throws as wordValue does.
bool hasWord(const std::string& line, char letter)
{
    bool found = false;
    wordValue(line, ' ', letter, found);
    return found;
}

// The X value of a plain X move.
double plainXValue(const std::string& line)
{
    return wordValue(line, ' ', 'X', 0.0);
}

bool strictlyBetween(double previous, double value, double next)
{
    return (previous < value && value < next) || (previous > value && value > next);
}

bool between(double previous, double value, double next)
{
    return (previous <= value && value <= next) || (previous >= value && value >= next);
}

// Builds a new list, keeping the first and last line and every line that
// `drop` refuses or whose values cannot be read.
template <typename Drop>
std::vector<std::string> keepUnlessDropped(const std::vector<std::string>& lines, Drop drop)
{
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool dropped = false;
        if (i > 0 && i + 1 < lines.size()) {
            try {
                dropped = drop(i);
            } catch (const std::invalid_argument&) {
                dropped = false;
            } catch (const std::out_of_range&) {
                dropped = false;
            }
        }
        if (!dropped)
            kept.push_back(lines[i]);
    }
    return kept;
}

// Pass 1: a plain X move between two plain X moves, going the same way.
std::vector<std::string> thinXRuns(const std::vector<std::string>& lines)
{
    auto plainX = [](const std::string& line) {
        return contains(line, "G1 X") && !containsAnyOf(line, "YZASF");
    };
    return keepUnlessDropped(lines, [&](std::size_t i) {
        const std::string& previous = lines[i - 1];
        const std::string& line = lines[i];
        const std::string& next = lines[i + 1];
        if (!plainX(previous) || !plainX(line) || !plainX(next))
            return false;
        return strictlyBetween(plainXValue(previous), plainXValue(line), plainXValue(next));
    });
}

// Pass 2: short X steps (at most 1 to either neighbour) while the last Z
// written lies at the safe height. A step that also turns A stays: the
// lines after it name A only where it changes again, so without it the
// axis would stay at the old angle for the cuts that follow.
std::vector<std::string> thinSafeSteps(const std::vector<std::string>& lines, float safeZ)
{
    // The Z in force before each line.
    std::vector<double> runningZ(lines.size());
    double z = -9999999.0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        try {
            bool found = false;
            const double value = wordValue(lines[i], ' ', 'Z', found);
            if (found)
                z = value;
        } catch (const std::exception&) {
            // An unreadable Z leaves the running height as it was.
        }
        runningZ[i] = z;
    }
    auto step = [](const std::string& line) {
        return contains(line, "G1 X") && !containsAnyOf(line, "YZASF");
    };
    return keepUnlessDropped(lines, [&](std::size_t i) {
        if (!step(lines[i - 1]) || !step(lines[i]) || !step(lines[i + 1]))
            return false;
        const double previous = wordValue(lines[i - 1], ' ', 'X', 0.0);
        const double x = wordValue(lines[i], ' ', 'X', 0.0);
        const double next = wordValue(lines[i + 1], ' ', 'X', 0.0);
        return between(previous, x, next) && std::fabs(x - previous) <= 1.0 &&
               std::fabs(x - next) <= 1.0 && runningZ[i] + 0.01 >= safeZ;
    });
}

} // namespace

std::vector<std::string> splitLine(const std::string& line, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = line.find(separator); at != std::string::npos;
         at = line.find(separator, start)) {
        pieces.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(line.substr(start));
    return pieces;
}

double wordValue(const std::string& line, char separator, char letter, bool& found)
{
    // The writer's own lines; a word that does not read so makes the line
    // unreadable, and an unreadable line always stays.
    thread_local gcode::WordReader reader(gcode::ownWriterRules());
    thread_local std::vector<gcode::Word> words;
    thread_local std::string parted;
    const std::string* text = &line;
    if (separator != ' ') {
        parted = line;
        std::replace(parted.begin(), parted.end(), separator, ' ');
        text = &parted;
    }
    if (!reader.read(*text, words))
        throw std::invalid_argument("A G-code word holds no number.");
    for (const gcode::Word& word : words) {
        if (word.letter != letter)
            continue;
        if (!word.inRange)
            throw std::out_of_range("A G-code word's number is out of range.");
        found = true;
        return word.value;
    }
    found = false;
    return 0.0;
}

double wordValue(const std::string& line, char separator, char letter, double fallback)
{
    bool found = false;
    const double value = wordValue(line, separator, letter, found);
    return found ? value : fallback;
}

std::vector<std::string> simplifyLines(const std::vector<std::string>& lines, int mode, float safeZ)
{
    if (mode == 2) {
        auto heightTurn = [](const std::string& line) {
            return contains(line, "G1 Z") && contains(line, "A") && !containsAnyOf(line, "YXSF");
        };
        return keepUnlessDropped(lines, [&](std::size_t i) {
            if (!heightTurn(lines[i - 1]) || !heightTurn(lines[i]) || !heightTurn(lines[i + 1]))
                return false;
            for (char letter : {'Z', 'A'}) {
                const double previous = wordValue(lines[i - 1], ' ', letter, 0.0);
                const double value = wordValue(lines[i], ' ', letter, 0.0);
                const double next = wordValue(lines[i + 1], ' ', letter, 0.0);
                if (!between(previous, value, next) ||
                    std::fabs(value - previous) - std::fabs(next - value) > 0.01)
                    return false;
            }
            return true;
        });
    }
    if (mode == 3) {
        const double floor = static_cast<double>(safeZ) - 0.01;
        // Words are modal: a rapid whose X or A the next line does not name
        // again would leave that axis where it was for what follows.
        auto restated = [&](std::size_t i) {
            for (char letter : {'X', 'A'}) {
                if (hasWord(lines[i], letter) && !hasWord(lines[i + 1], letter))
                    return false;
            }
            return true;
        };
        return keepUnlessDropped(lines, [&](std::size_t i) {
            if (i < 2 || i + 2 >= lines.size() || !restated(i))
                return false;
            for (std::size_t j = i - 2; j <= i + 2; ++j) {
                if (!contains(lines[j], "G0 ") ||
                    wordValue(lines[j], ' ', 'Z', static_cast<double>(safeZ)) < floor)
                    return false;
            }
            return true;
        });
    }
    return lines;
}

std::vector<std::string> simplifyFourAxisLines(const std::vector<std::string>& lines, float safeZ)
{
    return simplifyLines(thinSafeSteps(thinXRuns(lines), safeZ), 3, safeZ);
}

} // namespace gcode
