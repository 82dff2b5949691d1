#include "tests/support/fakemachine/FakeMotion.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace fakemachine {

namespace {

constexpr char kMotionAxes[] = "XYZA";

std::vector<std::string> motionWords(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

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

} // namespace

bool FakeMotion::onCommand(const std::string& text)
{
    bool moved = false;
    bool move = false;
    std::array<double, 4> target = m_position;
    for (const std::string& word : motionWords(text)) {
        if (word == "G90")
            m_relative = false;
        else if (word == "G91")
            m_relative = true;
        else if (word == "G0" || word == "G1" || word == "G00" || word == "G01")
            move = true;
        else if (move && word.size() > 1) {
            for (int axis = 0; axis < 4; ++axis) {
                double value = 0;
                if (word[0] == kMotionAxes[axis] && motionNumber(word.substr(1), value)) {
                    target[size_t(axis)] = m_relative ? m_position[size_t(axis)] + value : value;
                    moved = true;
                }
            }
        }
    }
    if (moved)
        m_position = target;
    return moved;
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
        for (size_t i = 0; i < machine.size() && i < work.size(); ++i)
            offset[i] = machine[i] - work[i];
    }
    for (size_t i = 0; i < machine.size() && i < m_position.size(); ++i)
        machine[i] = m_position[i];
    for (size_t i = 0; i < work.size() && i < machine.size(); ++i)
        work[i] = machine[i] - offset[i];
    std::string out = report;
    out.replace(mBegin, mEnd - mBegin, joined(machine));
    if (hasWork && groupSpan(out, "WPos:", wBegin, wEnd))
        out.replace(wBegin, wEnd - wBegin, joined(work));
    return out;
}

} // namespace fakemachine
