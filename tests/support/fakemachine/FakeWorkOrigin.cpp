/*
 * Parses G-code text into letter and number pairs, keeps an origin and a shift per axis from them,
 * and rewrites the WPos field of status reports to match. The command tests and apply() read text
 * through the same parser, so they agree on spacing, case and comments. apply() is the one writer
 * here; report() leaves the stored state alone and works from the sum of origin and shift.
 */
#include "tests/support/fakemachine/FakeWorkOrigin.h"

#include <cctype>
#include <charconv>
#include <sstream>
#include <utility>
#include <vector>

namespace fakemachine {

namespace {

// The words of a command without its blanks, upper case: letter and number.
std::vector<std::pair<char, double>> commandWords(const std::string& text)
{
    // "g10 l2 p0 x5 ; note" packs to "G10L2P0X5" and yields (G,10), (L,2), (P,0), (X,5). A letter
    // without a number, or a character that is no letter, empties the whole result, so "$X"
    // matches no command.
    std::string packed;
    for (const char c : text) {
        if (c == ';' || c == '(')
            break;
        if (c != ' ' && c != '\t')
            packed += char(std::toupper(static_cast<unsigned char>(c)));
    }
    std::vector<std::pair<char, double>> words;
    size_t i = 0;
    while (i < packed.size()) {
        const char letter = packed[i];
        size_t j = i + 1;
        while (j < packed.size() && (std::isdigit(static_cast<unsigned char>(packed[j])) ||
                                     packed[j] == '.' || packed[j] == '-' || packed[j] == '+'))
            ++j;
        double value = 0;
        const char* first = packed.data() + i + 1;
        // std::from_chars takes a minus sign but no plus, so a plus is stepped over. After a
        // letter at the very end, `first` points at the string's terminating null, which may be
        // read.
        if (*first == '+')
            ++first;
        if (std::from_chars(first, packed.data() + j, value).ec != std::errc() ||
            !std::isalpha(static_cast<unsigned char>(letter)))
            return {};
        words.emplace_back(letter, value);
        i = j;
    }
    return words;
}

bool hasWord(const std::vector<std::pair<char, double>>& words, char letter, double value)
{
    // Exact comparison works because the parsed text and the literal round to the same double;
    // G92.1 therefore never passes for G92.
    for (const auto& [l, v] : words)
        if (l == letter && v == value)
            return true;
    return false;
}

const char kAxes[] = "XYZA";

// The comma-separated numbers of a report field ("MPos:1,2,3,4").
std::vector<double> fieldNumbers(const std::string& report, const std::string& name, size_t& begin,
                                 size_t& end)
{
    std::vector<double> numbers;
    begin = report.find(name);
    // A missing field leaves `begin` at npos and `end` untouched, so callers must look at the
    // list's size before using either.
    if (begin == std::string::npos)
        return numbers;
    begin += name.size();
    end = report.find_first_of("|>", begin);
    if (end == std::string::npos)
        end = report.size();
    std::istringstream in(report.substr(begin, end - begin));
    in.imbue(std::locale::classic());
    std::string part;
    while (std::getline(in, part, ',')) {
        double value = 0.0;
        // A part that does not parse counts as 0, so the numbers after it keep their axis
        // positions.
        std::from_chars(part.data(), part.data() + part.size(), value);
        numbers.push_back(value);
    }
    return numbers;
}

// Three decimals with a point whatever the process's locale, as the
// machine writes them.
std::string fixed3(double v)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof(text), v, std::chars_format::fixed, 3);
    return std::string(text, written.ptr);
}

} // namespace

bool FakeWorkOrigin::isOriginCommand(const std::string& text)
{
    const auto words = commandWords(text);
    return hasWord(words, 'G', 10) && (hasWord(words, 'L', 2) || hasWord(words, 'L', 20)) &&
           hasWord(words, 'P', 0);
}

bool FakeWorkOrigin::isShiftCommand(const std::string& text)
{
    const auto words = commandWords(text);
    return hasWord(words, 'G', 92) || hasWord(words, 'G', 92.1);
}

bool FakeWorkOrigin::isSet() const
{
    for (int axis = 0; axis < 4; ++axis)
        if (isSet(axis))
            return true;
    return false;
}

bool FakeWorkOrigin::apply(const std::string& text, const Axes& machine)
{
    const auto words = commandWords(text);
    // G92.1 succeeds without naming an axis. It drops the shifts alone; origins set by G10 stay.
    if (hasWord(words, 'G', 92.1)) {
        m_shift = Axes{};
        m_shifted = {};
        return true;
    }
    const bool shift = hasWord(words, 'G', 92);
    const bool relative = hasWord(words, 'L', 20);
    if (!shift && !isOriginCommand(text))
        return false;
    bool named = false;
    for (const auto& [letter, value] : words) {
        for (size_t axis = 0; axis < 4; ++axis) {
            if (letter != kAxes[axis])
                continue;
            named = true;
            if (shift) {
                // Where the machine stands reads `value` from now on.
                m_shift[axis] = machine[axis] - value - m_origin[axis];
                m_shifted[axis] = true;
            } else {
                // With the machine at 100, "L20 X10" puts the origin at 90, while "L2 X10" puts it
                // at 10 wherever the machine stands.
                m_origin[axis] = relative ? machine[axis] - value : value;
                m_set[axis] = true;
            }
        }
    }
    return named;
}

std::string FakeWorkOrigin::report(const std::string& report) const
{
    if (!isSet())
        return report;
    size_t mBegin = 0, mEnd = 0, wBegin = 0, wEnd = 0;
    const std::vector<double> machine = fieldNumbers(report, "MPos:", mBegin, mEnd);
    std::vector<double> work = fieldNumbers(report, "WPos:", wBegin, wEnd);
    // This also catches a report without one of the fields, before its unset positions could be
    // used below.
    if (machine.size() < 2 || work.size() < 2)
        return report;
    for (size_t axis = 0; axis < 4 && axis < machine.size() && axis < work.size(); ++axis)
        if (isSet(int(axis)))
            work[axis] = machine[axis] - offset(int(axis));
    std::string numbers;
    for (size_t i = 0; i < work.size(); ++i)
        numbers += (i ? "," : "") + fixed3(work[i]);
    // `wBegin` lies just after "WPos:" and `wEnd` on the closing "|" or ">", so both survive. Axes
    // that are not set keep their value but are written anew with three decimals.
    return report.substr(0, wBegin) + numbers + report.substr(wEnd);
}

} // namespace fakemachine
