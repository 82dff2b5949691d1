/*
 * Reads command lines for their moves, tracks the machine position they lead to, and writes it
 * into status reports. onCommand() splits a line into words, lets the G words settle how the
 * numbers are meant, then passes each target to reach(), which updates the position and the box
 * around it together. Distance mode and motion carry over from one line to the next, so lines must
 * come in the order they would run. The report functions work on text and find their groups by
 * name.
 */
#include "tests/support/fakemachine/FakeMotion.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <vector>

namespace fakemachine {

namespace {

constexpr char kMotionAxes[] = "XYZA";

// The whole text must be a number; a letter with nothing after it fails and its word is skipped.
bool motionNumber(const std::string& text, double& value)
{
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

// Three decimals with a point whatever the process's locale.
std::string motionFixed3(double v)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof(text), v, std::chars_format::fixed, 3);
    return std::string(text, written.ptr);
}

// Where the numbers of a group ("MPos:1,2,3,4") begin and end.
bool groupSpan(const std::string& report, const std::string& name, size_t& begin, size_t& end)
{
    begin = report.find(name);
    if (begin == std::string::npos)
        return false;
    begin += name.size();
    end = report.find_first_of("|>", begin);
    // A report cut off before "|" or ">" still yields its numbers up to the end of the text.
    if (end == std::string::npos)
        end = report.size();
    return true;
}

std::vector<double> groupNumbers(const std::string& text)
{
    std::vector<double> numbers;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        double value = 0;
        // A part that does not read as a number stays 0 but keeps its place, so the axes after it
        // do not shift: "1,,3" gives 1, 0, 3.
        motionNumber(part, value);
        numbers.push_back(value);
    }
    return numbers;
}

std::string joined(const std::vector<double>& numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i)
        text += (i ? "," : "") + motionFixed3(numbers[i]);
    return text;
}

// The letter-number words of a line, upper case, comments left out;
// packed ("G0X1") or apart ("G0 X1").
std::vector<std::pair<char, std::string>> lineWords(const std::string& text)
{
    std::vector<std::pair<char, std::string>> words;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ';')
            break;
        if (c == '(') {
            const size_t close = text.find(')', i);
            // An unclosed bracket makes the rest of the line a comment.
            if (close == std::string::npos)
                break;
            i = close + 1;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                   text[j] == '.' || text[j] == '-' || text[j] == '+'))
            ++j;
        words.emplace_back(char(std::toupper(static_cast<unsigned char>(c))),
                           text.substr(i + 1, j - i - 1));
        i = j;
    }
    return words;
}

} // namespace

void FakeMotion::clearReached()
{
    // Limits this far out, and reversed, let the first position reached set both sides. The
    // position itself is kept.
    m_lowest.fill(1e300);
    m_highest.fill(-1e300);
}

FakeMotion::Axes FakeMotion::reportOffset(const std::string& report)
{
    Axes offset{};
    size_t mBegin = 0, mEnd = 0, wBegin = 0, wEnd = 0;
    if (!groupSpan(report, "MPos:", mBegin, mEnd) || !groupSpan(report, "WPos:", wBegin, wEnd))
        return offset;
    const std::vector<double> machine = groupNumbers(report.substr(mBegin, mEnd - mBegin));
    const std::vector<double> work = groupNumbers(report.substr(wBegin, wEnd - wBegin));
    for (size_t i = 0; i < offset.size() && i < machine.size() && i < work.size(); ++i)
        offset[i] = machine[i] - work[i];
    return offset;
}

void FakeMotion::reach(const Axes& position)
{
    // Only the points passed in are recorded, not the path between them, so the bulge of an arc is
    // not in the box. All four axes are noted, including those the move did not name.
    m_position = position;
    for (size_t a = 0; a < m_position.size(); ++a) {
        m_lowest[a] = std::min(m_lowest[a], m_position[a]);
        m_highest[a] = std::max(m_highest[a], m_position[a]);
    }
}

bool FakeMotion::onCommand(const std::string& text, const Axes& workOffset)
{
    // These three hold for this line only, unlike m_relative and m_motion, which persist.
    bool machineFrame = false;
    bool noMove = false;
    bool home = false;
    const auto words = lineWords(text);
    // All G words are read before any axis word, so "X5 G91" is relative just as "G91 X5" is.
    // Values are compared exactly: G28.1 does not count as G28.
    for (const auto& [letter, number] : words) {
        double value = 0;
        if (letter != 'G' || !motionNumber(number, value))
            continue;
        if (value == 90)
            m_relative = false;
        else if (value == 91)
            m_relative = true;
        else if (value >= 0 && value <= 3 && value == int(value))
            m_motion = int(value);
        else if (value == 53)
            machineFrame = true;
        else if (value == 28 || value == 30)
            home = true;
        else if (value == 10 || value == 92 || value == 4)
            noMove = true;
    }
    // The axis words of G10 and G92 set offsets and are no targets. Before any G0 to G3 a bare
    // "X5" moves nothing either, though a G90 or G91 on the line has already taken effect.
    if (noMove || (m_motion < 0 && !home))
        return false;
    Axes target = m_position;
    std::array<bool, 4> named{};
    bool moved = false;
    for (const auto& [letter, number] : words) {
        for (int axis = 0; axis < 4; ++axis) {
            double value = 0;
            if (letter != kMotionAxes[axis] || !motionNumber(number, value))
                continue;
            const size_t a = size_t(axis);
            // G53 outranks G91. With X at 10 and a work offset of -200, "X5" goes to 15 when
            // relative, to -195 when absolute and to 5 under G53.
            if (m_relative && !machineFrame)
                target[a] = m_position[a] + value;
            else
                target[a] = machineFrame ? value : value + workOffset[a];
            named[a] = true;
            moved = true;
        }
    }
    if (home) {
        // G28 and G30 pass the point their words name, then the axes they
        // name (all of them when none) go home: machine zero, where the
        // stored positions stand until a G28.1 or G30.1 moves them.
        if (moved)
            reach(target);
        for (size_t a = 0; a < target.size(); ++a)
            if (!moved || named[a])
                target[a] = 0;
        reach(target);
        return true;
    }
    if (!moved)
        return false;
    reach(target);
    return true;
}

FakeMotion::Axes FakeMotion::reportPosition(const std::string& report)
{
    Axes position{};
    size_t begin = 0, end = 0;
    if (!groupSpan(report, "MPos:", begin, end))
        return position;
    const std::vector<double> machine = groupNumbers(report.substr(begin, end - begin));
    for (size_t i = 0; i < position.size() && i < machine.size(); ++i)
        position[i] = machine[i];
    return position;
}

std::string FakeMotion::report(const std::string& report) const
{
    size_t mBegin = 0, mEnd = 0;
    if (!groupSpan(report, "MPos:", mBegin, mEnd))
        return report;
    std::vector<double> machine = groupNumbers(report.substr(mBegin, mEnd - mBegin));
    std::vector<double> offset(machine.size(), 0.0);
    size_t wBegin = 0, wEnd = 0;
    const bool hasWork = groupSpan(report, "WPos:", wBegin, wEnd);
    std::vector<double> work;
    if (hasWork) {
        work = groupNumbers(report.substr(wBegin, wEnd - wBegin));
        // Taken from the report's own numbers before MPos is overwritten below. With MPos 0 and
        // WPos 10 the offset is -10, so a reached position of 5 reports WPos 15.
        for (size_t i = 0; i < machine.size() && i < work.size(); ++i)
            offset[i] = machine[i] - work[i];
    }
    // The report decides how many axes are written; values past the fourth stay as they were.
    for (size_t i = 0; i < machine.size() && i < m_position.size(); ++i)
        machine[i] = m_position[i];
    for (size_t i = 0; i < work.size() && i < machine.size(); ++i)
        work[i] = machine[i] - offset[i];
    std::string out = report;
    out.replace(mBegin, mEnd - mBegin, joined(machine));
    // The new MPos text may differ in length, so WPos is looked up again rather than replaced at
    // its old place.
    if (hasWork && groupSpan(out, "WPos:", wBegin, wEnd))
        out.replace(wBegin, wEnd - wBegin, joined(work));
    return out;
}

} // namespace fakemachine
