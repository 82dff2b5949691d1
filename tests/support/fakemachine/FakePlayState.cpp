#include "tests/support/fakemachine/FakePlayState.h"

#include <algorithm>

namespace fakemachine {

void FakePlayState::start(const PlayPlan& plan)
{
    m_plan = plan;
    m_active = true;
    m_suspended = false;
    m_line = 0;
    m_index = 0;
}

bool FakePlayState::onCommand(const std::string& text)
{
    if (text == "\x18") {
        // The stop character resets the machine, job or not; the command
        // goes on to the reply table.
        m_active = false;
        m_suspended = false;
        return false;
    }
    if (!m_active)
        return false;
    if (text == "suspend")
        m_suspended = true;
    else if (text == "resume")
        m_suspended = false;
    else if (text == "abort")
        m_active = false;
    else
        return false;
    return true;
}

std::string FakePlayState::report(const std::string& idleReport)
{
    if (!m_suspended && !m_plan.lines.empty()) {
        // At least 1, so a zero or negative linesPerReport neither stalls the list nor wraps in
        // the unsigned cast. With lines {3, 5, 9} and 2 a report, the job shows 3, then 9, and
        // ends.
        const std::size_t step = std::size_t(std::max(1, m_plan.linesPerReport));
        m_index = m_line == 0 ? 0 : std::min(m_plan.lines.size() - 1, m_index + step);
        m_line = m_plan.lines[m_index];
    } else if (!m_suspended) {
        // The first report shows firstLine itself: 1 to 100 by 40 gives 1, 41, 81, 100.
        m_line = m_line == 0 ? m_plan.firstLine
                             : std::min(m_plan.lastLine, m_line + m_plan.linesPerReport);
    }
    // The fields of the report at rest, without its state word and "<>".
    std::string rest;
    const size_t bar = idleReport.find('|');
    const size_t close = idleReport.rfind('>');
    // Keeps the leading bar and drops the closing bracket: "<Idle|MPos:0>" leaves "|MPos:0".
    if (bar != std::string::npos && close != std::string::npos && close > bar)
        rest = idleReport.substr(bar, close - bar);
    const std::string feed = std::to_string(m_plan.feed);
    const std::string spindle = std::to_string(m_plan.spindle);
    const std::string temperature = m_plan.spindleTemperature < 0
                                        ? std::string()
                                        : ",0," + std::to_string(m_plan.spindleTemperature);
    const std::string report = std::string("<") + (m_suspended ? "Pause" : "Run") + rest +
                               "|F:" + feed + "," + feed + ",100|S:" + spindle + "," + spindle +
                               ",100" + temperature + "|P:" + std::to_string(m_line) +
                               ",0,0|E:0,0,0," + std::to_string(m_plan.storageUsedMb) + "," +
                               std::to_string(m_plan.storageTotalMb) + ">";
    // The last line played ends the job; this report still shows it.
    const int last = m_plan.lines.empty() ? m_plan.lastLine : m_plan.lines.back();
    if (!m_suspended && m_line >= last)
        m_active = false;
    return report;
}

} // namespace fakemachine
