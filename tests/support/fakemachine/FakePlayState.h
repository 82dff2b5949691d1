#pragma once
// The fake machine playing a job: while it plays, each status report
// carries "P" with a line that rises report by report, the feed and
// spindle values and the storage use in "E", in the state "Run".
// "suspend" holds the job in "Pause" (the line stands), "resume" runs it
// on, and "abort" or the stop character ends it; so does its last line.
// A file from the card plays the lines that command the machine, as a
// machine does: comments and blank lines (a header, a thumbnail block) take
// it no time.

#include <string>
#include <vector>

namespace fakemachine {

struct PlayPlan
{
    int firstLine = 1;
    int lastLine = 100;
    int linesPerReport = 1;
    // The file lines the job steps through, in order, `linesPerReport` of
    // them a report; empty: firstLine to lastLine.
    std::vector<int> lines;
    int feed = 1200;     // mm/min, current and target
    int spindle = 12000; // rpm, current and target
    int storageUsedMb = 2048;
    int storageTotalMb = 8192;
    int spindleTemperature = -1; // degrees; negative: not reported
};

class FakePlayState
{
public:
    void start(const PlayPlan& plan);
    // A job is on, running or suspended.
    bool active() const { return m_active; }
    bool suspended() const { return m_suspended; }
    int line() const { return m_line; }
    // Takes the commands that change the play; false for any other.
    bool onCommand(const std::string& text);
    void setSpindleTemperature(int celsius) { m_plan.spindleTemperature = celsius; }
    // The status report while a job is on: `idleReport` (the machine's
    // report at rest, "<Idle|...>") with the state word replaced and the
    // play's fields added. The line moves on when the job runs.
    std::string report(const std::string& idleReport);

private:
    PlayPlan m_plan;
    bool m_active = false;
    bool m_suspended = false;
    int m_line = 0;
    std::size_t m_index = 0; // into m_plan.lines
};

} // namespace fakemachine
