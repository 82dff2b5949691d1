#include "toolpath/gcode/ProgramTime.h"

#include "geometry/MathConstants.h"
#include "toolpath/gcode/WordReader.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace gcode {

namespace {

// Our own writers' text: ";" comments, "(...)" comments, words apart or
// run together, no exponent.
WordRules writtenProgramRules()
{
    WordRules rules;
    rules.parentheses = WordRules::Parentheses::Flat;
    return rules;
}

struct Axes
{
    double x = 0.0, y = 0.0, z = 0.0, a = 0.0;
};

// What one line asks: its motion code (-1 when it names none), whether it
// is a set-up rather than a move, and its axis, centre and feed words.
struct LineWords
{
    int motion = -1;
    bool setUp = false;
    bool has[4] = {false, false, false, false}; // X, Y, Z, A
    double axis[4] = {0.0, 0.0, 0.0, 0.0};
    bool hasCentre = false;
    double i = 0.0, j = 0.0;
    double feed = 0.0;
};

LineWords lineWords(const std::vector<Word>& words)
{
    constexpr std::string_view axisLetters = "XYZA";
    LineWords line;
    for (const Word& word : words) {
        const double v = word.value;
        if (word.letter == 'G') {
            if (v == 0.0 || v == 1.0 || v == 2.0 || v == 3.0)
                line.motion = static_cast<int>(v);
            else if (v == 92.4 || v == 28.0)
                line.setUp = true;
        } else if (word.letter == 'I' || word.letter == 'J') {
            line.hasCentre = true;
            (word.letter == 'I' ? line.i : line.j) = v;
        } else if (word.letter == 'F') {
            line.feed = v;
        } else if (const std::size_t k = axisLetters.find(word.letter);
                   k != std::string_view::npos) {
            line.has[k] = true;
            line.axis[k] = v;
        }
    }
    return line;
}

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

// The length of the move over the work: the X, Y and Z path with the turn
// of A along the circle it sweeps at the tool's mean distance from the X
// axis.
double moveLength(int code, const Axes& from, const Axes& to, const LineWords& line)
{
    const double dz = to.z - from.z;
    const double radius = 0.5 * (std::hypot(from.y, from.z) + std::hypot(to.y, to.z));
    const double turn = Math::radiansOf(std::fabs(to.a - from.a)) * radius;
    if ((code == 2 || code == 3) && line.hasCentre) {
        const double r = std::hypot(line.i, line.j);
        const double arc = r * sweep(from, to, from.x + line.i, from.y + line.j, code == 2);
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
    WordReader reader(writtenProgramRules());
    std::vector<Word> words;
    Axes at;
    int code = -1;
    double feed = 0.0;
    double seconds = 0.0;
    std::size_t begin = 0;
    while (begin < program.size()) {
        std::size_t end = program.find('\n', begin);
        if (end == std::string::npos)
            end = program.size();
        const std::string_view text(program.data() + begin, end - begin);
        begin = end + 1;
        if (!reader.read(text, words))
            continue; // the rules skip every problem: never here
        const LineWords line = lineWords(words);
        if (line.feed > 0.0)
            feed = line.feed;
        if (line.motion >= 0)
            code = line.motion;
        if (line.setUp || code < 0)
            continue;
        Axes to = at;
        double* const target[4] = {&to.x, &to.y, &to.z, &to.a};
        bool moves = false;
        for (int k = 0; k < 4; ++k)
            if (line.has[k]) {
                *target[k] = line.axis[k];
                moves = true;
            }
        if (!moves)
            continue;
        const double speed = code == 0 || feed <= 0.0 ? rapidFeed : feed;
        seconds += moveLength(code, at, to, line) / speed * 60.0;
        at = to;
    }
    return seconds;
}

} // namespace gcode
