/*
 * Rewrites a finished status report to show an alarm, a tool request or an update's progress on
 * top of what the machine said. The settings persist from report to report until a command or
 * clear() removes them.
 */
#include "tests/support/fakemachine/FakeStatusOverlay.h"

namespace fakemachine {

void FakeStatusOverlay::raiseAlarm(int haltReason)
{
    // Negative values mean "no alarm" in m_alarm, so a negative reason is stored as 0.
    m_alarm = haltReason < 0 ? 0 : haltReason;
}

void FakeStatusOverlay::setOtaStatus(int status, int progress)
{
    m_otaStatus = status;
    m_otaProgress = progress;
}

void FakeStatusOverlay::clear()
{
    *this = FakeStatusOverlay();
}

void FakeStatusOverlay::onCommand(const std::string& text)
{
    // Lifts the alarm alone; a waiting tool then shows again.
    if (text == "$X" || text == "reset")
        m_alarm = -1;
}

std::string FakeStatusOverlay::apply(const std::string& report) const
{
    const size_t bar = report.find('|');
    const size_t close = report.rfind('>');
    if (report.empty() || report[0] != '<' || close == std::string::npos)
        return report;
    // "<Idle|MPos:0>" splits into "Idle" and "|MPos:0"; without a bar the word runs to the
    // bracket.
    std::string word = report.substr(1, (bar == std::string::npos ? close : bar) - 1);
    std::string rest =
        bar == std::string::npos || bar > close ? std::string() : report.substr(bar, close - bar);
    // An alarm halts whatever the machine did; the tool state waits for
    // the user unless an alarm came first.
    if (m_alarm >= 0) {
        word = "Alarm";
        rest += "|H:" + std::to_string(m_alarm);
    } else if (!m_tool.empty()) {
        word = "Tool";
        rest += "|T:" + m_tool;
    }
    if (m_otaStatus >= 0)
        rest += "|OTA:" + std::to_string(m_otaStatus) + "," + std::to_string(m_otaProgress);
    return "<" + word + rest + report.substr(close);
}

} // namespace fakemachine
