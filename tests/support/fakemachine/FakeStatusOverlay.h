#pragma once
// What the fake machine reports beyond its reply table when a test asks
// for it: an alarm (the state "Alarm" with its halt reason in "H"), the
// "Tool" state with its "T" group, and an upgrade status in "OTA". Each
// status report, at rest or while a job plays, goes through it. "$X"
// (unlock) and "reset" end an alarm; the stop character does not.

#include <string>

namespace fakemachine {

class FakeStatusOverlay
{
public:
    void raiseAlarm(int haltReason);
    bool alarmed() const { return m_alarm >= 0; }
    // `group` is the "T" group's values, as in "1,0,4,1"; empty ends the
    // tool state.
    void setToolState(const std::string& group) { m_tool = group; }
    // A negative status reports none.
    void setOtaStatus(int status, int progress);
    void clear();
    // Takes note of a command; the command still goes on to the replies.
    void onCommand(const std::string& text);
    // `report` ("<Word|...>") with its state word and groups as raised.
    std::string apply(const std::string& report) const;

private:
    int m_alarm = -1;
    std::string m_tool;
    int m_otaStatus = -1;
    int m_otaProgress = 0;
};

} // namespace fakemachine
