// The Device page tests wait for the status a report of theirs brings, not
// for any status: an answer to an earlier poll, with the state before, must
// not pass for it.
#include "tests/ui/device/StatusShowsReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pageonfake;

// A status line as the fake machine sends it, with no motion.
std::string statusLine(const std::string& word, const std::string& extra = {})
{
    return "<" + word + "|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0" + extra + ">";
}

CNCStatus statusFrom(const std::string& line)
{
    CNCStatus status;
    const std::optional<StatusReportText> report = StatusReportText::parse(line);
    EXPECT_TRUE(report.has_value()) << line;
    if (report)
        applyStatusReport(*report, status, 1.0);
    return status;
}

const std::string kAllModesOn = "|S:0,0,100,1,25,0,1,1,1,1|E:0,1,0,0,0";
const std::string kAllModesOff = "|S:0,0,100,0,25,0,0,0,0,0|E:0,0,0,0,0";

} // namespace

TEST(StatusShowsReport, AnEarlierStateNeverPassesForTheNewReport)
{
    const struct
    {
        std::string earlier;
        std::string reported;
    } cases[] = {
        {statusLine("Alarm", "|H:3"), statusLine("Idle")},
        {statusLine("Idle"), statusLine("Alarm", "|H:21")},
        {statusLine("Alarm", "|H:3"), statusLine("Alarm", "|H:21")},
        {statusLine("Tool", "|T:1,0,3,1"), statusLine("Tool", "|T:1,0,4,0")},
        {statusLine("Idle"), statusLine("Tool", "|T:1,0,8888,0")},
        {statusLine("Idle"), statusLine("Idle", kAllModesOn)},
        {statusLine("Idle", kAllModesOn), statusLine("Idle", kAllModesOff)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earlier + " then " + c.reported);
        EXPECT_FALSE(showsReport(statusFrom(c.earlier), c.reported));
        EXPECT_TRUE(showsReport(statusFrom(c.reported), c.reported));
        // The report applied over the earlier state is the report.
        CNCStatus over = statusFrom(c.earlier);
        applyStatusReport(*StatusReportText::parse(c.reported), over, 1.0);
        EXPECT_TRUE(showsReport(over, c.reported));
    }
    EXPECT_FALSE(showsReport(CNCStatus{}, "no status line"));
}
