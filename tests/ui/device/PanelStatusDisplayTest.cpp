// The control panel's status rules without a window: one raw status line
// read on its own, the tool to confirm before a job, the storage gauge,
// when the diagram follows the work origin, the machining time counted
// only while the machine cuts, and the job's estimate with and without
// the tracker's timeline.
#include "ui/device/DiagramOriginFollow.h"
#include "ui/device/JobElapsedTime.h"
#include "ui/device/JobProgressEstimate.h"
#include "ui/device/ParsedMachineStatus.h"
#include "ui/device/StorageUseReadOut.h"
#include "ui/device/ToolConfirmRule.h"
#include "ui/jobsetup/MachiningProgressTracker.h"

#include <gtest/gtest.h>

#include <vector>

// Each test calls one of the rules behind the panel's status area directly, without widgets, and
// compares the result with figures worked out by hand. Reading a status line, choosing the tool
// and formatting the storage use depend on their arguments alone. The origin follower, the elapsed
// time and the progress tracker carry state from call to call, so there the order of the calls is
// part of the test. Times are passed in as milliseconds, so nothing waits for a real clock.
TEST(PanelStatusDisplay, AStatusLineReadsIntoAFlatRecord)
{
    const ParsedMachineStatus idle = parseMachineStatus("<Idle|MPos:1,2,3|T:5,1.5|W:3.7|Z:9>");
    EXPECT_EQ(idle.state, QStringLiteral("Idle"));
    EXPECT_EQ(idle.machinePosition, (QVector<double>{1, 2, 3}));
    EXPECT_EQ(idle.toolNumber, 5);
    EXPECT_EQ(idle.toolLength, 1.5);
    EXPECT_EQ(idle.probeVoltage, 3.7);
    EXPECT_EQ(idle.rawText, QStringLiteral("<Idle|MPos:1,2,3|T:5,1.5|W:3.7|Z:9>"));
    EXPECT_TRUE(idle.workPosition.isEmpty()) << "the Z part is no key";

    // Empty pieces drop out, a piece that is no number reads as 0.
    EXPECT_EQ(parseMachineStatus("<Run|MPos:1,,x>").machinePosition, (QVector<double>{1, 0}));

    // Besides the other keys, this line has blanks inside and around it and a line ending, none of
    // which may reach the values.
    const ParsedMachineStatus all = parseMachineStatus(
        "  <Hold| WPos:4,5,6,7 |F:800,1000,80|S:12000,12000|L:0,1,0,30,50|P:12,0,1|A:1|O:0.25|"
        "H:3|C:5,x,1|T:7>\r\n");
    EXPECT_EQ(all.state, QStringLiteral("Hold"));
    EXPECT_EQ(all.workPosition, (QVector<double>{4, 5, 6, 7}));
    EXPECT_EQ(all.feed, (QVector<double>{800, 1000, 80}));
    EXPECT_EQ(all.spindle, (QVector<double>{12000, 12000}));
    EXPECT_EQ(all.laser, (QVector<double>{0, 1, 0, 30, 50}));
    EXPECT_EQ(all.playback, (QVector<double>{12, 0, 1}));
    EXPECT_EQ(all.aValue, 1);
    EXPECT_EQ(all.levelingMaxDelta, 0.25);
    EXPECT_EQ(all.hValue, 3);
    // The unreadable middle piece becomes 0 and keeps its place, so the 1 after it stays third. An
    // empty piece would have dropped out and moved it forward.
    EXPECT_EQ(all.modelFields, (QVector<int>{5, 0, 1}));
    EXPECT_EQ(all.toolNumber, 7);
    EXPECT_EQ(all.toolLength, 0.0) << "a missing piece keeps the default";
    EXPECT_TRUE(all.rawText.startsWith(QLatin1Char('<')) && all.rawText.endsWith(QLatin1Char('>')))
        << "trimmed";

    // The last of a key given twice; the text ends at a NUL byte.
    const ParsedMachineStatus twice =
        parseMachineStatus(QByteArray("<Run|MPos:1,2,3|MPos:4,5|A:2|A:x>\0|T:9", 38));
    // The later key replaces the whole list, leaving two values and not a mix with the old third
    // one. The explicit length of 38 keeps the NUL and the "|T:9" behind it in the byte array, so
    // it is the parser that has to stop there.
    EXPECT_EQ(twice.machinePosition, (QVector<double>{4, 5}));
    // The second A wins even though it is no number: the result is 0, not the earlier 2.
    EXPECT_EQ(twice.aValue, 0);
    EXPECT_EQ(twice.toolNumber, -1);

    // Without brackets or bars the whole text is taken as the state.
    const ParsedMachineStatus bare = parseMachineStatus("Alarm");
    EXPECT_EQ(bare.state, QStringLiteral("Alarm"));
    EXPECT_TRUE(bare.machinePosition.isEmpty());
    const ParsedMachineStatus nothing = parseMachineStatus(QByteArray());
    EXPECT_TRUE(nothing.state.isEmpty());
    EXPECT_TRUE(nothing.rawText.isEmpty());
    EXPECT_EQ(nothing.toolNumber, -1);
}

TEST(PanelStatusDisplay, TheToolToConfirmComesFromTheJobsFirstCommands)
{
    const auto commands = [](int toolLine, const char* toolText, int spindleLine, int laserLine) {
        return QVector<GCodeCommandInfo>{
            {0, toolLine, QString::fromLatin1(toolText)},
            {1, spindleLine, spindleLine == 9999 ? QStringLiteral("-1") : QStringLiteral("S1 M3")},
            {2, laserLine, laserLine == 9999 ? QStringLiteral("-1") : QStringLiteral("M321")},
        };
    };
    // Tool 4 is listed with an empty name, which must give "T4" and not "T4()".
    const QMap<int, QString> names{{2, QStringLiteral("Flat")}, {4, QString()}};
    struct Case
    {
        const char* name;
        QVector<GCodeCommandInfo> first;
        int currentTool;
        int answer;
        const char* tip;
    };
    // The answers are 1 when the spindle starts before the tool change, 2 when the job's tool is
    // in the spindle, 3 when a laser job finds tool 8888, and 0 otherwise. "M6 T4" shows that the
    // order of the words does not matter, and a bare "M6" reads as tool 0.
    const Case cases[] = {
        {"spindle before the tool change", commands(5, "T2 M6", 3, 9999), 2, 1, "unchanged"},
        {"the tool in the spindle, named", commands(3, "T2 M6", 5, 9999), 2, 2, "T2(Flat)"},
        {"the tool in the spindle, name empty", commands(3, "M6 T4", 5, 9999), 4, 2, "T4"},
        {"another tool in the spindle", commands(3, "T2 M6", 5, 9999), 3, 0, "unchanged"},
        {"laser mode with the laser in", commands(9999, "-1", 9999, 2), 8888, 3, "Laser"},
        {"laser mode with a cutter in", commands(9999, "-1", 9999, 2), 3, 0, "unchanged"},
        {"a change naming no tool, none in", commands(3, "M6", 9999, 9999), 0, 2, "T0"},
        {"nothing of the three", commands(9999, "-1", 9999, 9999), 2, 0, "unchanged"},
    };
    for (const Case& c : cases) {
        // The starting text shows that the tip is written only for the answers 2 and 3.
        QString tip = QStringLiteral("unchanged");
        EXPECT_EQ(toolToConfirm(c.first, c.currentTool, names, tip), c.answer) << c.name;
        EXPECT_EQ(tip, QLatin1String(c.tip)) << c.name;
    }
    QString tip;
    // An empty list must be answered before any of the three entries is read.
    EXPECT_EQ(toolToConfirm({}, 2, names, tip), 0) << "no commands read";
}

TEST(PanelStatusDisplay, TheStorageGaugeShowsTheCardInGigabytes)
{
    const StorageUseReadOut quarter = storageUseReadOut(2048, 8192);
    EXPECT_TRUE(quarter.shown);
    EXPECT_EQ(quarter.text, QStringLiteral("Storage:[2.00/8.00GB]"));
    EXPECT_EQ(quarter.percent, 25);

    EXPECT_FALSE(storageUseReadOut(2048, 0).shown) << "no total, no gauge";
    EXPECT_EQ(storageUseReadOut(0, 8192).percent, 0);
    EXPECT_EQ(storageUseReadOut(9000, 8192).percent, 100) << "capped";
    EXPECT_EQ(storageUseReadOut(1, 200).percent, 1) << "0.5 rounds up";
    // 4000000000 / 1024 is exactly 3906250. A signed 32-bit size would have turned negative here.
    EXPECT_EQ(storageUseReadOut(4000000000u, 4000000000u).text,
              QStringLiteral("Storage:[3906250.00/3906250.00GB]"))
        << "sizes past 2^31 MB stay unsigned";
}

TEST(PanelStatusDisplay, TheDiagramFollowsAnOriginOnlyOnceItMoves)
{
    DiagramOriginFollow follow;
    EXPECT_TRUE(follow.follows(10.0, 20.0)) << "the first always";
    EXPECT_FALSE(follow.follows(10.0, 20.0));
    // A refused origin is not stored, so small steps add up against the last accepted one until
    // they reach 0.001 mm.
    EXPECT_FALSE(follow.follows(10.0005, 20.0005)) << "0.0005 mm is noise";
    EXPECT_TRUE(follow.follows(10.001, 20.0)) << "0.001 mm on X reaches it";
    EXPECT_TRUE(follow.follows(10.001, 19.999)) << "0.001 mm on Y reaches it";
    // The last accepted origin is 10.001, 19.999, which is 0.0004 away on both axes. Measured from
    // the first one, 10.0, 20.0, it would be 0.0014 and count as a move.
    EXPECT_FALSE(follow.follows(10.0014, 19.9986)) << "measured from the last one handed over";
}

TEST(PanelStatusDisplay, MachiningTimeCountsOnlyWhileTheMachineCuts)
{
    CNCStatus run;
    run.state = CNCState::Run;
    run.playing = true;
    run.currentLine = 5;
    // Each variant copies the running record and changes one field, so a failing case points at
    // that field.
    CNCStatus paused = run;
    paused.state = CNCState::Pause;
    CNCStatus held = run;
    held.state = CNCState::Hold;
    CNCStatus toolChange = run;
    toolChange.tool.changePending = true;
    CNCStatus aValue = run;
    aValue.statusA1 = 1;
    CNCStatus stopped = run;
    stopped.playing = false;
    struct Case
    {
        const char* name;
        CNCStatus second;
        float seconds;
    };
    const Case cases[] = {
        {"Run", run, 2.5f},          {"Pause", paused, 0.0f},
        {"Hold", held, 0.0f},        {"tool change", toolChange, 0.0f},
        {"A value 1", aValue, 0.0f}, {"not playing", stopped, 0.0f},
    };
    for (const Case& c : cases) {
        JobElapsedTime elapsed;
        // A monotonic clock may start at 0; the first record only marks it.
        elapsed.onRecord(0, allowProgressAccumulate(run));
        EXPECT_EQ(elapsed.seconds(), 0.0f) << c.name;
        // The second record alone decides about the 2500 ms before it: 2.5 s if it allows
        // counting, otherwise nothing.
        elapsed.onRecord(2500, allowProgressAccumulate(c.second));
        EXPECT_EQ(elapsed.seconds(), c.seconds) << c.name;
    }

    // A pause in the middle: the held stretch is left out, the time before
    // and after counts.
    JobElapsedTime elapsed;
    elapsed.onRecord(1000, true);
    elapsed.onRecord(3000, true);
    // Adds nothing but still moves the mark to 60000. The next record then adds 1.5 s to the 2 s
    // already counted; from the old mark at 3000 it would have added 58.5 s.
    elapsed.onRecord(60000, false);
    elapsed.onRecord(61500, true);
    EXPECT_EQ(elapsed.seconds(), 3.5f);
    elapsed.reset();
    // The reset drops the mark too, or the 28.5 s since 61500 would be counted here.
    elapsed.onRecord(90000, true);
    EXPECT_EQ(elapsed.seconds(), 0.0f) << "a reset starts anew";
}

TEST(PanelStatusDisplay, TheEstimateFallsBackToTheLineCountAndEndsAtTheLastLine)
{
    MachiningProgressTracker none; // no timeline
    const JobProgressEstimate half = estimateJobProgress(none, 0, true, 250, 1000, 50, 400);
    EXPECT_EQ(half.fraction, 0.25f);
    EXPECT_EQ(half.remainingSeconds, 600) << "floor(0.75 x 400 / 0.5)";
    // The floor of 1 % avoids a division by zero: 0.75 x 400 / 0.01 = 30000.
    EXPECT_EQ(estimateJobProgress(none, 0, true, 250, 1000, 0, 400).remainingSeconds, 30000)
        << "an override of 0 counts as 1 %";
    const JobProgressEstimate last = estimateJobProgress(none, 0, true, 1000, 1000, 100, 400);
    EXPECT_EQ(last.fraction, 1.0f);
    EXPECT_EQ(last.remainingSeconds, 0);

    // With a timeline the tracker decides, until the last line.
    MachiningProgressTracker tracker;
    tracker.resetFromMapping(std::vector<int>(100, 3));
    // The result is dropped: this call only gives the tracker its starting time, from which the
    // next one measures 10 s.
    estimateJobProgress(tracker, 0, true, 3, 10, 100, 400);
    const JobProgressEstimate early = estimateJobProgress(tracker, 10000, true, 3, 10, 100, 400);
    // Ten of the 100 timeline entries are done. The line count would have given 3 of 10, and 280 s
    // left instead of 90.
    EXPECT_NEAR(early.fraction, 0.1f, 1e-5f);
    EXPECT_EQ(early.remainingSeconds, 90);
    const JobProgressEstimate done = estimateJobProgress(tracker, 11000, true, 10, 10, 100, 400);
    EXPECT_EQ(done.fraction, 1.0f) << "whatever the tracker says";
    EXPECT_EQ(done.remainingSeconds, 0);
}
