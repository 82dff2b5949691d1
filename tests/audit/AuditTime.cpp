#include "tests/audit/AuditTime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace audit {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A number as the program's text writes it, whatever the process's locale
// (the suite also runs under a comma-decimal one): "+" and "." read alike
// everywhere. Sets `used` to the characters read, 0 when none.
double numberOf(std::string_view text, std::size_t& used)
{
    std::size_t skip = !text.empty() && text.front() == '+' ? 1 : 0;
    double value = 0.0;
    const char* first = text.data() + skip;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    used = error == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0;
    return used == 0 ? 0.0 : value;
}

// One letter and its number, as the line wrote them.
struct Token
{
    char letter;
    double value;
};

// The line's words with its comments (";" to the end, "(...)") left out;
// spaces may stand between a letter and its number. A letter without a
// number is skipped.
std::vector<Token> tokensOf(std::string_view line)
{
    std::vector<Token> out;
    bool inParentheses = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (inParentheses) {
            inParentheses = c != ')';
            ++i;
            continue;
        }
        if (c == '(') {
            inParentheses = true;
            ++i;
            continue;
        }
        if (c == ';')
            break;
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::size_t j = i + 1;
        while (j < line.size() && (line[j] == ' ' || line[j] == '\t'))
            ++j;
        std::size_t end = j;
        if (end < line.size() && (line[end] == '-' || line[end] == '+'))
            ++end;
        while (end < line.size() &&
               (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.'))
            ++end;
        std::size_t used = 0;
        const double value = numberOf(line.substr(j, end - j), used);
        if (used == 0) {
            i = i + 1;
            continue;
        }
        out.push_back({letter, value});
        i = end;
    }
    return out;
}

// "value" after "name=" in a header record line, or `fallback`.
double recordValue(std::string_view line, std::string_view name, double fallback)
{
    const std::string key = "|" + std::string(name) + "=";
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return fallback;
    std::size_t used = 0;
    const double value = numberOf(line.substr(at + key.size()), used);
    return used == 0 ? fallback : value;
}

using Axes = std::array<double, 4>; // x, y, z and a in degrees

// Where the tool stands on the part: the machine's point turned back by A
// about X.
std::array<double, 3> onThePart(const Axes& p)
{
    const double a = p[3] * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {p[0], p[1] * c + p[2] * s, p[2] * c - p[1] * s};
}

double distance(const std::array<double, 3>& u, const std::array<double, 3>& v)
{
    return std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) +
                     (u[2] - v[2]) * (u[2] - v[2]));
}

// A straight move of the axes, its length on the part: with a turn of A
// the part turns under the tool, and the path is followed in steps of at
// most half a degree.
double straightLength(const Axes& from, const Axes& to)
{
    const double turn = std::fabs(to[3] - from[3]);
    if (turn == 0.0)
        return distance({from[0], from[1], from[2]}, {to[0], to[1], to[2]});
    const int steps = std::max(4, static_cast<int>(std::ceil(turn / 0.5)));
    double length = 0.0;
    std::array<double, 3> last = onThePart(from);
    for (int k = 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        Axes at;
        for (int i = 0; i < 4; ++i)
            at[i] = from[i] + t * (to[i] - from[i]);
        const std::array<double, 3> here = onThePart(at);
        length += distance(last, here);
        last = here;
    }
    return length;
}

// An arc in the XY plane about (cx, cy), a helix where Z changes: the angle
// from the start to the end vector by their cross and dot products, the
// way round the code names; the same point is a full turn.
double arcLength(const Axes& from, const Axes& to, double cx, double cy, bool clockwise)
{
    const double ux = from[0] - cx, uy = from[1] - cy;
    const double vx = to[0] - cx, vy = to[1] - cy;
    const double radius = std::hypot(ux, uy);
    double angle = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy); // counter-clockwise
    if (clockwise)
        angle = -angle;
    if (angle < 0.0)
        angle += 2.0 * kPi;
    if (std::hypot(vx - ux, vy - uy) < 1e-9)
        angle = 2.0 * kPi;
    const double along = radius * angle;
    const double rise = to[2] - from[2];
    return std::sqrt(along * along + rise * rise);
}

// The centre of an R arc: on the left of the chord for a short G3 and a
// short G2's right, the other side for a negative R.
void centreOfRadius(const Axes& from, const Axes& to, double r, bool clockwise, double& cx,
                    double& cy)
{
    const double mx = 0.5 * (from[0] + to[0]), my = 0.5 * (from[1] + to[1]);
    const double dx = to[0] - from[0], dy = to[1] - from[1];
    const double chord = std::hypot(dx, dy);
    cx = mx;
    cy = my;
    if (chord == 0.0)
        return;
    const double h = std::sqrt(std::max(0.0, r * r - 0.25 * chord * chord));
    // The unit normal to the chord, to its left.
    const double nx = -dy / chord, ny = dx / chord;
    const double side = (clockwise ? -1.0 : 1.0) * (r < 0.0 ? -1.0 : 1.0);
    cx = mx + side * h * nx;
    cy = my + side * h * ny;
}

struct Modal
{
    Axes at{0.0, 0.0, 0.0, 0.0};
    int motion = -1;
    double feed = 0.0; // mm/min
    double unit = 1.0; // mm per program unit
    bool incremental = false;
};

// The seconds of one line's move; 0 for a line that moves nothing.
double lineSeconds(const std::vector<Token>& tokens, Modal& m, double rapid, int& moves)
{
    bool axisSet = false, homes = false;
    bool has[4] = {false, false, false, false};
    double word[4] = {0.0, 0.0, 0.0, 0.0};
    bool hasI = false, hasJ = false, hasR = false;
    double i = 0.0, j = 0.0, r = 0.0;
    for (const Token& t : tokens) {
        switch (t.letter) {
        case 'G': {
            const int whole = static_cast<int>(std::lround(t.value * 10.0));
            if (whole == 0 || whole == 10 || whole == 20 || whole == 30)
                m.motion = whole / 10;
            else if (whole == 200)
                m.unit = 25.4;
            else if (whole == 210)
                m.unit = 1.0;
            else if (whole == 900)
                m.incremental = false;
            else if (whole == 910)
                m.incremental = true;
            else if (whole == 920 || whole == 924)
                axisSet = true;
            else if (whole == 280)
                homes = true;
            break;
        }
        case 'F':
            if (t.value > 0.0)
                m.feed = t.value * m.unit;
            break;
        case 'X':
        case 'Y':
        case 'Z':
        case 'A': {
            const int k = t.letter == 'A' ? 3 : t.letter - 'X';
            has[k] = true;
            word[k] = t.value;
            break;
        }
        case 'I':
            hasI = true;
            i = t.value;
            break;
        case 'J':
            hasJ = true;
            j = t.value;
            break;
        case 'R':
            hasR = true;
            r = t.value;
            break;
        default:
            break;
        }
    }
    if (homes)
        return 0.0;
    Axes to = m.at;
    bool any = false;
    for (int k = 0; k < 4; ++k)
        if (has[k]) {
            const double v = k < 3 ? word[k] * m.unit : word[k];
            to[k] = m.incremental && !axisSet ? m.at[k] + v : v;
            any = true;
        }
    if (axisSet) {
        m.at = to;
        return 0.0;
    }
    if (!any || m.motion < 0)
        return 0.0;
    double length = 0.0;
    if ((m.motion == 2 || m.motion == 3) && (hasI || hasJ || hasR) && to[3] == m.at[3]) {
        double cx = m.at[0] + i * m.unit, cy = m.at[1] + j * m.unit;
        if (!hasI && !hasJ)
            centreOfRadius(m.at, to, r * m.unit, m.motion == 2, cx, cy);
        length = arcLength(m.at, to, cx, cy, m.motion == 2);
    } else {
        length = straightLength(m.at, to);
    }
    const double speed = m.motion == 0 || m.feed <= 0.0 ? rapid : m.feed;
    m.at = to;
    ++moves;
    return length / speed * 60.0;
}

TimeSum sum(const std::string& program, double rapid, bool fromHeader)
{
    TimeSum out;
    double header = -1.0;
    double ceiling = 0.0;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < program.size();) {
        std::size_t end = program.find('\n', start);
        if (end == std::string::npos)
            end = program.size();
        std::string_view line(program.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;
        if (line.rfind(";@KSW|MAXFEEDRATE|", 0) == 0)
            ceiling = recordValue(line, "value", 0.0);
        else if (line.rfind(";@KSW|TIME|", 0) == 0)
            header = recordValue(line, "seconds", -1.0);
        lines.push_back(line);
    }
    out.rapidFeed = fromHeader ? (ceiling > 0.0 ? ceiling : kRapidWithoutCeiling) : rapid;
    out.headerSeconds = header;
    Modal modal;
    for (std::string_view line : lines)
        out.seconds += lineSeconds(tokensOf(line), modal, out.rapidFeed, out.moves);
    return out;
}

} // namespace

TimeSum sumProgramTime(const std::string& program)
{
    return sum(program, 0.0, true);
}

TimeSum sumProgramTime(const std::string& program, double rapidFeed)
{
    return sum(program, rapidFeed, false);
}

} // namespace audit
