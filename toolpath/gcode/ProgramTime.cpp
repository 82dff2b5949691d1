#include "toolpath/gcode/ProgramTime.h"

#include "geometry/MathConstants.h"

#include <charconv>
#include <cmath>
#include <map>

namespace gcode {

namespace {

// The words of one line up to its comment, each letter's last value.
std::map<char, double> lineWords(const std::string& program, std::size_t begin, std::size_t end)
{
    std::map<char, double> words;
    std::size_t at = begin;
    while (at < end) {
        const char letter = program[at];
        if (letter == ';' || letter == '(')
            break;
        if (letter < 'A' || letter > 'Z') {
            ++at;
            continue;
        }
        double value = 0.0;
        const char* first = program.data() + at + 1;
        const auto parsed = std::from_chars(first, program.data() + end, value);
        if (parsed.ec == std::errc() && parsed.ptr != first) {
            words[letter] = value;
            at = static_cast<std::size_t>(parsed.ptr - program.data());
        } else {
            ++at;
        }
    }
    return words;
}

struct Axes
{
    double x = 0.0, y = 0.0, z = 0.0, a = 0.0;
};

// The swept angle from `from` to `to` about the centre, clockwise for G2;
// the same point gives a full turn.
double sweep(const Axes& from, const Axes& to, double cx, double cy, bool clockwise)
{
    const double start = std::atan2(from.y - cy, from.x - cx);
    const double stop = std::atan2(to.y - cy, to.x - cx);
    double angle = clockwise ? start - stop : stop - start;
    while (angle <= 1e-12)
        angle += 2.0 * Math::kPi;
    return angle;
}

double moveLength(int code, const Axes& from, const Axes& to, const std::map<char, double>& words)
{
    const double dz = to.z - from.z;
    // Along the circle the A turn sweeps at the tool's mean distance from
    // the X axis.
    const double radius = 0.5 * (std::hypot(from.y, from.z) + std::hypot(to.y, to.z));
    const double turn = std::fabs(to.a - from.a) * Math::kPi / 180.0 * radius;
    if ((code == 2 || code == 3) && (words.count('I') || words.count('J'))) {
        const double i = words.count('I') ? words.at('I') : 0.0;
        const double j = words.count('J') ? words.at('J') : 0.0;
        const double r = std::hypot(i, j);
        const double arc = r * sweep(from, to, from.x + i, from.y + j, code == 2);
        return std::sqrt(arc * arc + dz * dz + turn * turn);
    }
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    return std::sqrt(dx * dx + dy * dy + dz * dz + turn * turn);
}

} // namespace

double programSeconds(const std::string& program, double rapidFeed)
{
    if (!(rapidFeed > 0.0))
        return 0.0;
    Axes at;
    int code = -1;
    double feed = 0.0;
    double seconds = 0.0;
    std::size_t begin = 0;
    while (begin < program.size()) {
        std::size_t end = program.find('\n', begin);
        if (end == std::string::npos)
            end = program.size();
        const std::map<char, double> words = lineWords(program, begin, end);
        begin = end + 1;
        if (words.count('F') && words.at('F') > 0.0)
            feed = words.at('F');
        if (words.count('G')) {
            const double g = words.at('G');
            if (g == 0.0 || g == 1.0 || g == 2.0 || g == 3.0)
                code = static_cast<int>(g);
            else if (g == 92.4 || g == 28.0)
                continue; // a set-up of the axis or a homing, not a move to time
        }
        if (code < 0)
            continue;
        Axes to = at;
        bool moves = false;
        for (const auto& [letter, target] :
             {std::pair<char, double*>{'X', &to.x}, {'Y', &to.y}, {'Z', &to.z}, {'A', &to.a}}) {
            const auto found = words.find(letter);
            if (found != words.end()) {
                *target = found->second;
                moves = true;
            }
        }
        if (!moves)
            continue;
        const double speed = code == 0 || feed <= 0.0 ? rapidFeed : feed;
        seconds += moveLength(code, at, to, words) / speed * 60.0;
        at = to;
    }
    return seconds;
}

} // namespace gcode
