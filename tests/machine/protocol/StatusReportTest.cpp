// Status reports, the commit and its signals, the monitor and the reset.
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/MachineNumberText.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

using machine_test::CommaLocale;
using machine_test::StateFixture;

// Drives a state manager with the text the machine sends and checks the record, signals and
// messages that come out. A test passes a report to parse, which commits it through
// parseStatusReport and hands back the resulting CNCStatus. Reports within one test build on each
// other, so many cases depend on what an earlier report left behind. The monitor's periodic work
// is played by calling onUpdateTimeout by hand, which makes the number of ticks exact. Signal
// spies and the message list are often cleared between steps, so that a count covers just the step
// under test.
class StatusReport : public ::testing::Test, protected StateFixture
{
protected:
    // Returns the record by value, so a result held by a test stays as it was while later reports
    // change the manager.
    CNCStatus parse(const std::string& report)
    {
        manager.parseStatusReport(report);
        return manager.getCurrentStatus();
    }
};

// The process's manager may first be asked for from a worker thread without
// an event loop; its monitor must run on the interface thread all the same,
// where the application stops it before the process ends.
TEST(ProcessStateManager, FirstAskedForOnAWorkerItLivesAndMonitorsOnTheInterfaceThread)
{
    // The application object has to exist before the worker asks for the manager: the test
    // compares the manager's thread with the application's.
    machine_test::ensureCoreApplication();
    CNCStateManager* fromWorker = nullptr;
    std::thread worker([&fromWorker] { fromWorker = &CNCStateManager::getInstance(); });
    // Joining first makes the plain pointer safe to read here without an atomic, and proves that
    // the manager outlives the thread that first asked for it.
    worker.join();
    ASSERT_EQ(fromWorker, &CNCStateManager::getInstance());
    EXPECT_EQ(fromWorker->thread(), QCoreApplication::instance()->thread());
    // The monitor belongs to this thread, so events are pumped here while waiting; a plain sleep
    // would leave queued work undelivered.
    EXPECT_TRUE(
        testwait::pumpUntil("the monitor running", [&] { return fromWorker->isMonitoring(); }));
}

TEST_F(StatusReport, FreshRecordHoldsStartValues)
{
    const CNCStatus s = manager.getCurrentStatus();
    EXPECT_EQ(s.state, CNCState::Unknown);
    EXPECT_EQ(s.stateText, "Unknown");
    EXPECT_EQ(s.tool.toolNumber, -1);
    EXPECT_EQ(s.tool.targetTool, -1);
    EXPECT_EQ(s.spindle.scalePercent, 100);
    EXPECT_EQ(s.laser.scalePercent, 100);
    EXPECT_EQ(s.feed.scalePercent, 100);
    EXPECT_EQ(s.info.modelCode, -1);
    EXPECT_TRUE(s.info.absoluteMode);
    // 255 stands for "no value" in both ota fields; a report without OTA puts it back, as
    // AbsentFieldsFallBackToTheirDefaults checks.
    EXPECT_EQ(s.ota1, 255);
    EXPECT_EQ(s.ota2, 255);
    EXPECT_DOUBLE_EQ(s.config.worksizeX, 340);
    EXPECT_DOUBLE_EQ(s.config.laserModuleOffsetX, -37.3);
    EXPECT_FALSE(s.config.spindleMaxTemp.has_value());
    EXPECT_GT(s.timestamp, 0);
    EXPECT_DOUBLE_EQ(manager.getUnitScale(), 1.0);
}

TEST_F(StatusReport, StateAndModelTables)
{
    // 12 here and -3 below lie outside the named states. Both lookups must answer with the Unknown
    // entry instead of indexing past their tables.
    EXPECT_EQ(CNCStateManager::stateToString(static_cast<CNCState>(12)), "Unknown");
    EXPECT_EQ(CNCStateManager::stateToString(CNCState::Unknown), "Unknown");
    EXPECT_EQ(CNCStateManager::stateToString(CNCState::Jog), "Jog");
    EXPECT_EQ(CNCStateManager::getStateColor(CNCState::Unknown), (StateColor{155, 155, 155}));
    EXPECT_EQ(CNCStateManager::getStateColor(static_cast<CNCState>(-3)),
              (StateColor{155, 155, 155}));
    EXPECT_EQ(CNCStateManager::getStateColor(CNCState::Alarm), (StateColor{231, 76, 60}));
    EXPECT_EQ(CNCStateManager::getStateColor(CNCState::Disable), (StateColor{100, 100, 100}));

    EXPECT_EQ(CNCStateManager::getModelNameFromCode(4), "QB1");
    EXPECT_EQ(CNCStateManager::getModelNameFromCode(3), "OV1Pro");
    EXPECT_EQ(CNCStateManager::getModelNameFromCode(7), "Unknown");
    EXPECT_EQ(CNCStateManager::getModelNameFromCode(-1), "Unknown");

    struct Case
    {
        int number, flags, code;
    };
    // The flags matter for number 1: with 8 it gives code 4, with 7, which lacks the bit of value
    // 8, code 0. Number 2 gives 1 even with 8 set. Numbers without an entry, here 9 and 0, give 7,
    // which getModelNameFromCode turns into "Unknown".
    for (const auto& c : {Case{1, 8, 4}, Case{1, 7, 0}, Case{2, 8, 1}, Case{3, 0, 2}, Case{4, 0, 3},
                          Case{5, 0, 5}, Case{6, 0, 6}, Case{9, 0, 7}, Case{0, 8, 7}})
        EXPECT_EQ(CNCStateManager::getMachineModelCode(c.number, c.flags), c.code)
            << c.number << "," << c.flags;
}

TEST_F(StatusReport, PositionsStateAndOffset)
{
    // Gives the a axis a history: machine 7, work 2. The next report carries three values per
    // position, so a keeps both numbers and its offset stays 7 - 2 = 5, while x becomes 1 - 0 = 1.
    manager.parseStatusReport("<Idle|MPos:0,0,0,7|WPos:0,0,0,2>");
    const CNCStatus s = parse("<Idle|MPos:1,2,3|WPos:0,0,0>");
    EXPECT_EQ(s.state, CNCState::Idle);
    EXPECT_EQ(s.stateText, "Idle");
    EXPECT_DOUBLE_EQ(s.machinePos.x, 1);
    EXPECT_DOUBLE_EQ(s.machinePos.y, 2);
    EXPECT_DOUBLE_EQ(s.machinePos.z, 3);
    EXPECT_DOUBLE_EQ(s.machinePos.a, 7); // a unchanged without a fourth value
    EXPECT_DOUBLE_EQ(s.workOffset.x, 1);
    EXPECT_DOUBLE_EQ(s.workOffset.z, 3);
    EXPECT_DOUBLE_EQ(s.workOffset.a, 5);

    double x = -1, y = -1, z = -1, a = -1;
    // A coordinate type outside the enumeration must leave the outputs untouched; the -1 start
    // values would show a write.
    manager.getCoordinates(static_cast<CoordinateType>(2), x, y, z, a);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(a, -1);
    manager.getCoordinates(CoordinateType::Machine, x, y, z, a);
    EXPECT_EQ(y, 2);
}

TEST_F(StatusReport, StateWordMustMatchExactly)
{
    EXPECT_EQ(parse("<Run|MPos:0,0,0>").state, CNCState::Run);
    // A state word with a suffix is not cut down to "Hold". The state becomes Unknown, and
    // stateText keeps the raw word so that it can still be shown.
    const CNCStatus s = parse("<Hold:0|MPos:0,0,0>");
    EXPECT_EQ(s.state, CNCState::Unknown);
    EXPECT_EQ(s.stateText, "Hold:0");
}

TEST_F(StatusReport, MalformedTextChangesNothing)
{
    manager.parseStatusReport("<Idle|MPos:1,1,1>");
    QSignalSpy updates(&manager, &CNCStateManager::sigStatusUpdated);
    // In turn: empty, no opening bracket, no closing bracket, and a blank before the bracket. Each
    // is dropped whole, without a signal or a message, so the Idle record from before remains.
    for (const char* text : {"", "Idle|MPos:5,5,5>", "<Run|MPos:5,5,5", " <Run>"})
        manager.parseStatusReport(text);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(manager.getCurrentState(), CNCState::Idle);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StatusReport, BadValuesAreSkippedButEndTheSpindleField)
{
    // The two fields treat a bad value differently. S stops at "50x", since its later values have
    // meaning by place. F leaves "abc" out and the rest move up: 90 becomes the second value, the
    // target rate, and the scale stays at 100.
    CNCStatus s = parse("<Run|S:12000,12000,100,0,50x|F:1000,abc,90>");
    EXPECT_DOUBLE_EQ(s.spindle.speed, 12000);
    EXPECT_EQ(s.spindle.scalePercent, 100);
    EXPECT_FALSE(s.vacuum.autoVacuum);
    EXPECT_DOUBLE_EQ(s.spindle.temperature, 0); // the fifth value was dropped
    EXPECT_DOUBLE_EQ(s.feed.feedRate, 1000);
    EXPECT_DOUBLE_EQ(s.feed.targetFeedRate, 90);
    EXPECT_EQ(s.feed.scalePercent, 100);

    // Trailing white space is fine for S; inf ends it; other fields skip inf-less junk.
    s = parse("<Run|S:100 ,200\t,50,1,30.5,7,1,0,1,1|F: 5,6,70>");
    EXPECT_EQ(s.spindle.scalePercent, 50);
    EXPECT_TRUE(s.vacuum.autoVacuum);
    EXPECT_DOUBLE_EQ(s.spindle.temperature, 30.5);
    EXPECT_DOUBLE_EQ(s.spindleValue6, 7);
    EXPECT_TRUE(s.spindleFlag7);
    EXPECT_FALSE(s.spindleFlag8);
    EXPECT_TRUE(s.autoExtOut);
    EXPECT_TRUE(s.spindleFlag10);
    EXPECT_EQ(s.feed.scalePercent, 70);
    // Values after the point where S ends keep what the previous report set, so the scale is still
    // 50 and not the start value 100.
    s = parse("<Run|S:1,2,inf,1>");
    EXPECT_DOUBLE_EQ(s.spindle.speed, 1);
    EXPECT_EQ(s.spindle.scalePercent, 50); // left as it was
}

TEST_F(StatusReport, NumbersReadLikeTheCConversionInAnyLocale)
{
    CommaLocale comma;
    using machine_text::readLeadingDouble;
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Leading blanks and a sign are accepted, and reading stops at the first character that does
    // not fit: "1,5" gives 1 even where the comma is the decimal sign. A written "inf" is a value,
    // but "1e999", which overflows, counts as a failure.
    for (const auto& c : {Case{"1.5", true, 1.5}, Case{"  -2.25x", true, -2.25},
                          Case{"+3", true, 3}, Case{"1e3", true, 1000}, Case{"0x10", true, 16},
                          Case{"inf", true, inf}, Case{"1,5", true, 1}, Case{"abc", false, 0},
                          Case{"", false, 0}, Case{"1e999", false, 0}, Case{"+-1", false, 0}}) {
        const auto read = readLeadingDouble(c.text);
        // Must be an ASSERT: the value is dereferenced below, which an empty result would not
        // allow.
        ASSERT_EQ(read.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(read->value, c.value) << c.text;
        }
    }
    // Checked apart from the table because not-a-number compares unequal even to itself.
    EXPECT_TRUE(std::isnan(readLeadingDouble("nan")->value));

    const CNCStatus s = parse("<Idle|MPos:1.5,-2.25,0.125|WPos:0.5,0,0>");
    EXPECT_DOUBLE_EQ(s.machinePos.x, 1.5);
    EXPECT_DOUBLE_EQ(s.machinePos.y, -2.25);
    EXPECT_DOUBLE_EQ(s.workOffset.x, 1.0);
}

TEST_F(StatusReport, SpindleOverheatNeedsRunAndLimitMinusFive)
{
    // With a limit of 50 the warning starts above 50 - 5 = 45: 45.5 raises it, exactly 45 does
    // not, and 60 outside Run does not either.
    manager.parseContent("temperature_control.spindle.max_temp = 50");
    QSignalSpy overheat(&manager, &CNCStateManager::sigSpindleOverheated);
    struct Case
    {
        const char* report;
        bool raised;
    };
    for (const auto& c :
         {Case{"<Run|S:1,1,100,0,45.5>", true}, Case{"<Idle|S:1,1,100,0,60>", false},
          Case{"<Run|S:1,1,100,0,45>", false}, Case{"<Run|S:1,1,100,0>", false}}) {
        overheat.clear();
        manager.parseStatusReport(c.report);
        EXPECT_EQ(overheat.count(), c.raised ? 1 : 0) << c.report;
        if (c.raised) {
            // The signal carries the record's timestamp divided by 1000, so the two must come from
            // the same commit.
            EXPECT_EQ(overheat.at(0).at(0).toLongLong(),
                      manager.getCurrentStatus().timestamp / 1000);
        }
    }
    // Parsing empty content takes the limit away again; a temperature of 99 then has nothing to be
    // compared with.
    manager.parseContent("");
    overheat.clear();
    manager.parseStatusReport("<Run|S:1,1,100,0,99>");
    EXPECT_EQ(overheat.count(), 0) << "no limit, no check";
}

TEST_F(StatusReport, InchModeScalesFromTheNextReport)
{
    parse("<Idle|MPos:1,1,1|WPos:1,1,1>");
    // The unit change arrives in C, but this report's positions are still read with the old
    // factor, so x is 2 and not 50.8.
    CNCStatus s = parse("<Idle|MPos:2,2,2,9|WPos:1,1,1|C:1,0,1,1>");
    EXPECT_DOUBLE_EQ(s.machinePos.x, 2);
    EXPECT_DOUBLE_EQ(manager.getUnitScale(), 25.4);
    EXPECT_TRUE(manager.isInchMode());
    EXPECT_EQ(s.info.modelName, "QB1");
    // The same text now reads 2 * 25.4 = 50.8, because the factor was set by the report before.
    s = parse("<Idle|MPos:2,2,2,9|WPos:1,1,1|C:1,0,1,1>");
    EXPECT_DOUBLE_EQ(s.machinePos.x, 50.8);
    EXPECT_DOUBLE_EQ(s.machinePos.a, 9); // a is never scaled
    EXPECT_DOUBLE_EQ(manager.toDisplayUnits(50.8), 2);
    // Going back to millimetres lags by one report as well: this one still gives 50.8, the next
    // one 2.
    s = parse("<Idle|MPos:2,2,2|C:1,0,0,0>");
    EXPECT_DOUBLE_EQ(s.machinePos.x, 50.8);
    EXPECT_FALSE(s.info.absoluteMode);
    EXPECT_DOUBLE_EQ(parse("<Idle|MPos:2,2,2>").machinePos.x, 2);
}

TEST_F(StatusReport, AbsentFieldsFallBackToTheirDefaults)
{
    QSignalSpy toolChanges(&manager, &CNCStateManager::toolChanged);
    // The second OTA value is narrowed to a byte: 300 becomes 300 - 256 = 44.
    CNCStatus s = parse("<Run|T:3,12.5|OTA:1,300|P:10,20,30|W:24>");
    EXPECT_EQ(s.tool.toolNumber, 3);
    EXPECT_EQ(s.ota1, 1);
    EXPECT_EQ(s.ota2, 300 & 0xFF);
    EXPECT_TRUE(s.playing);
    EXPECT_EQ(s.playValue3, 30);
    toolChanges.clear();

    // A single P value does not count as playing. The missing T puts the tool back to -1, and this
    // fallback must not be announced as a tool change.
    s = parse("<Run|P:11>");
    EXPECT_FALSE(s.playing);
    EXPECT_EQ(s.currentLine, 0);
    EXPECT_EQ(s.playValue2, 20); // kept with one or two values
    EXPECT_EQ(s.tool.toolNumber, -1);
    EXPECT_DOUBLE_EQ(s.tool.toolLengthOffset, 0);
    EXPECT_DOUBLE_EQ(s.tool.voltage, 0);
    EXPECT_EQ(s.ota1, 255);
    EXPECT_EQ(s.ota2, 255);
    EXPECT_EQ(toolChanges.count(), 0);

    // With P missing altogether playValue2 drops to 0, unlike the short P above, which kept 20.
    s = parse("<Run>");
    EXPECT_EQ(s.playValue2, 0);
}

TEST_F(StatusReport, ManualToolChangeSequence)
{
    QSignalSpy toolChanges(&manager, &CNCStateManager::toolChanged);
    QSignalSpy updates(&manager, &CNCStateManager::sigStatusUpdated);
    // The third T value names the tool wanted. While it differs from the tool held, 5 against 3,
    // the change is pending.
    CNCStatus s = parse("<Tool|T:3,12.5,5>");
    EXPECT_EQ(s.tool.targetTool, 5);
    EXPECT_TRUE(s.tool.changePending);
    ASSERT_EQ(toolChanges.count(), 1); // -1 to 3
    toolChanges.clear();
    messages.clear();

    s = parse("<Idle|T:5,12.5,5>");
    ASSERT_EQ(toolChanges.count(), 1);
    EXPECT_EQ(toolChanges.at(0), (QList<QVariant>{3, 5}));
    EXPECT_EQ(s.tool.targetTool, 5);
    EXPECT_FALSE(s.tool.changePending);
    EXPECT_EQ(messages, (decltype(messages){{0, "Tool changed from 3 to 5"}}));

    updates.clear();
    // The first tick after the wanted tool arrived sends a closing notice, from -1 to 5, and
    // clears the target.
    manager.onUpdateTimeout();
    ASSERT_EQ(toolChanges.count(), 2);
    EXPECT_EQ(toolChanges.at(1), (QList<QVariant>{-1, 5}));
    EXPECT_EQ(manager.getToolInfo().targetTool, -1);
    EXPECT_EQ(updates.count(), 0) << "the notice writes in place, no commit";

    // The target is now -1, so a further tick has nothing to announce.
    manager.onUpdateTimeout();
    EXPECT_EQ(toolChanges.count(), 2);
    // Tool 5 to tool 5 is no change for the commit, but the repeated third value sets the target
    // again, so the next tick gives the notice once more.
    parse("<Idle|T:5,12.5,5>"); // the machine repeats its third value
    manager.onUpdateTimeout();
    EXPECT_EQ(toolChanges.count(), 3);
}

TEST_F(StatusReport, ToolChangerSlotCheck)
{
    struct Case
    {
        const char* report;
        int slot, mode;
    };
    // A fourth value turns the third into a slot. It must be whole and not negative, and the mode
    // 0 or 1; a fifth value is ignored. Anything else puts both fields back to -1, even after a
    // valid slot in the report before.
    for (const auto& c : {Case{"<Tool|T:1,0,4,1>", 4, 1}, Case{"<Tool|T:1,0,4,0,9>", 4, 0},
                          Case{"<Tool|T:1,0,4.5,1>", -1, -1}, Case{"<Tool|T:1,0,4,2>", -1, -1},
                          Case{"<Tool|T:1,0,-4,1>", -1, -1}, Case{"<Tool|T:1,0,5>", -1, -1}}) {
        const CNCStatus s = parse(c.report);
        EXPECT_EQ(s.tool.atcSlot, c.slot) << c.report;
        EXPECT_EQ(s.tool.atcSlotMode, c.mode) << c.report;
    }
    EXPECT_EQ(parse("<Tool|T:1,0,4,1>").tool.targetTool, -1);
}

TEST_F(StatusReport, OtherFieldsAndNarrowing)
{
    // Narrowing differs by field: E's first value wraps to a byte, 257 - 256 = 1, the fourth keeps
    // its sign, and 5.9 is cut to 5, not rounded.
    const CNCStatus s = parse("<Alarm|L:1,0,1,55.5,80|A:2|O:0.25|H:13|E:257,2,3,-4,5.9>");
    EXPECT_TRUE(s.laser.enabled);
    EXPECT_FALSE(s.laser.flag2);
    EXPECT_TRUE(s.laser.testOn);
    EXPECT_DOUBLE_EQ(s.laser.power, 55.5);
    EXPECT_DOUBLE_EQ(s.laser.scalePercent, 80);
    EXPECT_EQ(s.statusA1, 2);
    EXPECT_DOUBLE_EQ(s.zMaxDelta, 0.25);
    EXPECT_EQ(s.haltReason, 13);
    EXPECT_EQ(s.statusE1, 1);
    EXPECT_EQ(s.statusE4, -4);
    EXPECT_EQ(s.statusE5, 5);
}

TEST_F(StatusReport, CommitSignalsInOrder)
{
    // One shared list, because separate spies would give counts but not the order between
    // different signals.
    std::vector<std::string> seen;
    QObject::connect(&manager, &CNCStateManager::sigStateChanged, [&](CNCState from, CNCState to) {
        seen.push_back("state " + std::to_string(int(from)) + ">" + std::to_string(int(to)));
    });
    QObject::connect(&manager, &CNCStateManager::alarmTriggered,
                     [&](const std::string& m) { seen.push_back(m); });
    QObject::connect(&manager, &CNCStateManager::machineHomed, [&] { seen.push_back("homed"); });
    QObject::connect(&manager, &CNCStateManager::sendMachineType,
                     [&](int code) { seen.push_back("model " + std::to_string(code)); });
    QObject::connect(&manager, &CNCStateManager::sigStatusUpdated,
                     [&](const CNCStatus&) { seen.push_back("update"); });
    QObject::connect(
        &manager, &CNCStateManager::positionChanged,
        [&](double x, double, double, double) { seen.push_back("pos " + std::to_string(int(x))); });

    manager.parseStatusReport("<Alarm|WPos:4,0,0|C:5,0,0,1>");
    manager.parseStatusReport("<Home>");
    manager.parseStatusReport("<Home>");
    // The first report gives five entries, the second four. The repeated Home brings no state
    // change and no second "homed", but update and position still follow, the position with the 4
    // kept from the first report.
    const std::vector<std::string> expected{
        "state 0>7", "Machine alarm triggered",
        "model 5",   "update",
        "pos 4",     "state 7>8",
        "homed",     "update",
        "pos 4",     "update",
        "pos 4",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(StatusReport, StateQueries)
{
    parse("<Idle>");
    EXPECT_TRUE(manager.canStart());
    EXPECT_TRUE(manager.canJog());
    EXPECT_TRUE(manager.isSafeToMove());
    // Three P values mean playback, which counts as running and blocks a start although the state
    // word says Idle.
    parse("<Idle|P:1,2,3>");
    EXPECT_FALSE(manager.canStart());
    EXPECT_TRUE(manager.canRunProgram());
    EXPECT_TRUE(manager.isRunning());
    parse("<Hold>");
    EXPECT_TRUE(manager.isPaused());
    EXPECT_FALSE(manager.isMachineReady());
    manager.parseDiagnoseReport("{A:1,0|E:0,1,0,0,0,0}");
    EXPECT_TRUE(manager.isHomed());
    EXPECT_FALSE(manager.isSafeToMove());
    // An Alarm status withdraws the homed mark by itself, without another diagnose report.
    parse("<Alarm>");
    EXPECT_FALSE(manager.isHomed());
    EXPECT_TRUE(manager.isInAlarm());
}

TEST_F(StatusReport, MonitorAnnouncesPlaybackAndSpindle)
{
    QSignalSpy progress(&manager, &CNCStateManager::playbackProgress);
    QSignalSpy spindle(&manager, &CNCStateManager::spindleStateChanged);
    parse("<Run|P:10,0,0|S:1.5,2>");
    manager.onUpdateTimeout();
    // The second tick finds nothing changed and must stay silent, hence one announcement each.
    manager.onUpdateTimeout();
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress.at(0), (QList<QVariant>{0, 0, 0}));
    ASSERT_EQ(spindle.count(), 1);
    EXPECT_DOUBLE_EQ(spindle.at(0).at(0).value<SpindleState>().speed, 1.5);

    // The single P value ends playback, which the next tick announces with 100 as its first
    // number. The spindle stays quiet: 0.5 is too small a move, while 0 to 1.5 was enough.
    parse("<Idle|P:42|S:2.0,2>"); // speed moved by 0.5 only
    manager.onUpdateTimeout();
    ASSERT_EQ(progress.count(), 2);
    EXPECT_EQ(progress.at(1), (QList<QVariant>{100, 0, 0}));
    EXPECT_EQ(spindle.count(), 1);
}

TEST_F(StatusReport, ImplausibleStatusResetsButKeepsConfiguration)
{
    manager.parseContent("coordinate.worksize_x = 400");
    manager.setStrSelectFilePath("/sd/job.nc");
    parse("<Idle|MPos:1,0,0|S:30001,0,100,0|C:2,0,0,1>");
    EXPECT_FALSE(CNCStateManager::validateStatus(manager.getCurrentStatus()));

    // Attached after the report, so the one signal counted is the reset's own, telling that the
    // model is unknown again.
    QSignalSpy models(&manager, &CNCStateManager::sendMachineType);
    manager.onUpdateTimeout();
    EXPECT_EQ(messages,
              (decltype(messages){{1, "Invalid status detected, resetting state monitor"}}));
    const CNCStatus s = manager.getCurrentStatus();
    EXPECT_DOUBLE_EQ(s.machinePos.x, 0);
    EXPECT_EQ(s.state, CNCState::Unknown);
    // This reset leaves the text empty, whereas a fresh record says "Unknown".
    EXPECT_EQ(s.stateText, "");
    EXPECT_DOUBLE_EQ(s.config.worksizeX, 400) << "the downloaded configuration survives";
    EXPECT_EQ(manager.getValue("coordinate.worksize_x", "none"), "400");
    EXPECT_EQ(manager.getStrSelectFilePath(), "");
    ASSERT_EQ(models.count(), 1);
    EXPECT_EQ(models.at(0).at(0).toInt(), -1);

    // Not-a-number and in-range values pass; out-of-range speed and feed do not.
    CNCStatus probe;
    // Each comparison with not-a-number is false, so it is never found outside a range.
    probe.machinePos.x = std::nan("");
    EXPECT_TRUE(CNCStateManager::validateStatus(probe));
    probe.spindle.speed = 30001;
    EXPECT_FALSE(CNCStateManager::validateStatus(probe));
    // Back in range, so that the next check fails because of the feed rate alone.
    probe.spindle.speed = 0;
    probe.feed.feedRate = -1;
    EXPECT_FALSE(CNCStateManager::validateStatus(probe));
}

// A machine position beyond the plausible bound is the machine's own word:
// the record keeps it with state, model and selected file, and the monitor
// tells of it once, until the position comes back.
TEST_F(StatusReport, APositionBeyondTheBoundKeepsTheRecordAndIsToldOnce)
{
    manager.setStrSelectFilePath("/sd/job.nc");
    QSignalSpy models(&manager, &CNCStateManager::sendMachineType);
    parse("<Idle|MPos:0,10000.5,0|C:2,0,0,1>");
    models.clear();
    // The validator rejects this record too; it is the monitor that answers a far position with a
    // message and not with a reset.
    EXPECT_FALSE(CNCStateManager::validateStatus(manager.getCurrentStatus()));
    manager.onUpdateTimeout();
    manager.onUpdateTimeout();
    EXPECT_EQ(messages,
              (decltype(messages){{1, "Machine position outside the travel range on Y"}}));
    const CNCStatus s = manager.getCurrentStatus();
    EXPECT_EQ(s.state, CNCState::Idle);
    EXPECT_DOUBLE_EQ(s.machinePos.y, 10000.5);
    EXPECT_EQ(manager.getStrSelectFilePath(), "/sd/job.nc");
    EXPECT_EQ(models.count(), 0) << "the model stays known";

    // A tick with the position back in range ends the first notice, so the next excursion is told
    // again. It is on the negative side of Z, which shows that the bound holds in both directions.
    parse("<Idle|MPos:0,5,0|C:2,0,0,1>");
    manager.onUpdateTimeout();
    parse("<Idle|MPos:0,0,-10001|C:2,0,0,1>");
    manager.onUpdateTimeout();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back(), (decltype(messages)::value_type{
                                   1, "Machine position outside the travel range on Z"}));
}

TEST_F(StatusReport, ExplicitResetReturnsToStartValues)
{
    manager.parseContent("coordinate.worksize_x = 400");
    parse("<Run|MPos:1,2,3|C:1,0,1,1>");
    QSignalSpy states(&manager, &CNCStateManager::sigStateChanged);
    // Unlike the monitor's reset after an implausible status, this one also drops the downloaded
    // configuration: worksizeX goes from 400 back to 340.
    manager.reset();
    const CNCStatus s = manager.getCurrentStatus();
    EXPECT_DOUBLE_EQ(s.config.worksizeX, 340);
    EXPECT_TRUE(s.config.entries.isEmpty());
    EXPECT_EQ(s.info.modelCode, -1);
    EXPECT_DOUBLE_EQ(manager.getUnitScale(), 25.4) << "the unit factor is kept";
    ASSERT_EQ(states.count(), 1);
}

} // namespace
