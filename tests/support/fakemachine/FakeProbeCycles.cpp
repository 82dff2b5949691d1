#include "tests/support/fakemachine/FakeProbeCycles.h"

#include "tests/support/fakemachine/FakeWorkOrigin.h"

#include <charconv>

namespace fakemachine {

namespace {

// Console lines arrive as the machine's information texts.
Frame consoleLine(const std::string& text)
{
    return {0x90, Bytes(text.begin(), text.end())};
}

// One status report in the alarm state; the next poll answers as before.
Frame alarmReport()
{
    const std::string alarm = "<Alarm|MPos:0,0,0,0|WPos:0,0,0,0>";
    return {0x81, Bytes(alarm.begin(), alarm.end())};
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Three decimals with a point whatever the process's locale, as the
// machine writes them: under a comma locale "%.3f" gave "-180,500", which
// the origin command read as -180.
std::string originNumber(double value)
{
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return std::string(buffer, written.ptr);
}

} // namespace

bool FakeProbeCycles::isProbeCommand(const std::string& text)
{
    return startsWith(text, "M480.") || startsWith(text, "M495.3 ") ||
           startsWith(text, "buffer M495.3 ");
}

bool FakeProbeCycles::handle(const std::string& text, FakeWorkOrigin& origin,
                             std::vector<Frame>& replies)
{
    if (startsWith(text, "VStreamResolution ")) {
        const std::string code = text.substr(18);
        if (m_resolution == Answer::Confirm && code == "15")
            replies.push_back(consoleLine("VSTREAM resolution set 1600x1200"));
        else if (m_resolution != Answer::Silent)
            replies.push_back(consoleLine("VSTREAM resolution failed: camera busy"));
        return true;
    }
    if (text == "VCalStart") {
        if (m_calibration == Answer::Confirm)
            replies.push_back(consoleLine("VCAL succeeded"));
        else if (m_calibration == Answer::Refuse)
            replies.push_back(consoleLine("VCAL failed: calibration board not found"));
        return true;
    }
    if (text == "\x18") {
        if (!m_running)
            return false;
        m_running = false;
        replies.push_back(alarmReport());
        return true;
    }
    if (!isProbeCommand(text))
        return false;
    ++m_probes;
    m_running = false;
    switch (m_probeEnd) {
    case ProbeEnd::Done:
        origin.apply("G10L2P0X" + originNumber(m_originX) + "Y" + originNumber(m_originY));
        replies.push_back(consoleLine("Done ATC"));
        break;
    case ProbeEnd::Alarm:
        replies.push_back(alarmReport());
        break;
    case ProbeEnd::Running:
        m_running = true;
        break;
    }
    return true;
}

} // namespace fakemachine
