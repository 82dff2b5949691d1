#include "tests/support/fakemachine/FakeWorkOrigin.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace fakemachine {

namespace {

const char kOriginCommand[] = "G10L2P0";

bool numberAfter(const std::string& text, char axis, double& value)
{
    const auto at = text.find(axis, sizeof(kOriginCommand) - 1);
    if (at == std::string::npos)
        return false;
    std::istringstream in(text.substr(at + 1));
    in.imbue(std::locale::classic());
    return static_cast<bool>(in >> value);
}

// The comma-separated numbers of a report field ("MPos:1,2,3,4").
std::vector<double> fieldNumbers(const std::string& report, const std::string& name, size_t& begin,
                                 size_t& end)
{
    std::vector<double> numbers;
    begin = report.find(name);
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
    return text.rfind(kOriginCommand, 0) == 0;
}

bool FakeWorkOrigin::apply(const std::string& text)
{
    double x = 0;
    double y = 0;
    if (!isOriginCommand(text) || !numberAfter(text, 'X', x) || !numberAfter(text, 'Y', y))
        return false;
    m_x = x;
    m_y = y;
    m_set = true;
    return true;
}

std::string FakeWorkOrigin::report(const std::string& report) const
{
    if (!m_set)
        return report;
    size_t mBegin = 0, mEnd = 0, wBegin = 0, wEnd = 0;
    const std::vector<double> machine = fieldNumbers(report, "MPos:", mBegin, mEnd);
    std::vector<double> work = fieldNumbers(report, "WPos:", wBegin, wEnd);
    if (machine.size() < 2 || work.size() < 2)
        return report;
    work[0] = machine[0] - m_x;
    work[1] = machine[1] - m_y;
    std::string numbers;
    for (size_t i = 0; i < work.size(); ++i)
        numbers += (i ? "," : "") + fixed3(work[i]);
    return report.substr(0, wBegin) + numbers + report.substr(wEnd);
}

} // namespace fakemachine
