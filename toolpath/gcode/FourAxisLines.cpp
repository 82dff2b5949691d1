#include "toolpath/gcode/FourAxisLines.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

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

// A number at the start of `text` after blanks, read like the standard
// string-to-double conversion but in the classic form whatever the locale.
double readLeadingNumber(const std::string& text)
{
    std::size_t start = text.find_first_not_of(" \t\n\r\f\v");
    if (start == std::string::npos)
        throw std::invalid_argument("A G-code word holds no number.");
    if (text[start] == '+')
        ++start;
    double value = 0.0;
    const char* first = text.data() + start;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("A G-code word's number is out of range.");
    if (error != std::errc() || end == first)
        throw std::invalid_argument("A G-code word holds no number.");
    return value;
}

// The X value of a plain X move: the text after removing every "G1 X".
double plainXValue(const std::string& line)
{
    std::string rest = line;
    for (std::size_t at = rest.find("G1 X"); at != std::string::npos; at = rest.find("G1 X"))
        rest.erase(at, 4);
    return readLeadingNumber(rest);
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
    for (std::string piece : splitLine(line, separator)) {
        if (piece.find(letter) == std::string::npos)
            continue;
        found = true;
        std::string number;
        for (char c : piece) {
            if (c != letter)
                number += c;
        }
        return readLeadingNumber(number);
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
                if (lines[i].find(letter) != std::string::npos &&
                    lines[i + 1].find(letter) == std::string::npos)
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
