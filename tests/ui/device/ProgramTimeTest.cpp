// The program's own time from its header, and when a played job counts as
// finished.
#include "ui/device/HeaderProgramTime.h"
#include "ui/device/JobEndWatch.h"

#include <gtest/gtest.h>

#include <QStringList>

// Two table-driven tests cover separate pieces: a function that reads a time out of a list of
// program lines, and a small state holder that is fed while a job plays and asked for a verdict at
// rest. The reader keeps nothing between calls in these tables. The watch does, so call order
// matters: onPlaying, perhaps onStoppedByUser, then settle, which answers and also clears.
TEST(JobFinishedNoticeTimeline, TheHeaderGivesTheProgramsOwnTime)
{
    const QString begin = QStringLiteral(";@KSW|BEGIN");
    const QString end = QStringLiteral(";@KSW|END");
    struct Case
    {
        const char* name;
        QStringList lines;
        double seconds;
    };
    // Zero stands for no usable time, so a caller cannot tell a missing field from a stated zero.
    // 1.23457e+06 s is about 14 days and passes; 1e9 s is over 11,000 days and is dropped.
    const Case cases[] = {
        {"a whole header", {begin, ";@KSW|TOOL|number=1", ";@KSW|TIME|seconds=612.5", end}, 612.5},
        {"another field first", {begin, ";@KSW|TIME|unit=s|seconds=30", end}, 30.0},
        {"exponent form", {begin, ";@KSW|TIME|seconds=1.23457e+06", end}, 1234570.0},
        {"no header", {"G0 X0", ";@KSW|TIME|seconds=30"}, 0.0},
        {"header on line 2", {"", begin, ";@KSW|TIME|seconds=30", end}, 0.0},
        {"after END", {begin, end, ";@KSW|TIME|seconds=30"}, 0.0},
        {"no TIME", {begin, end}, 0.0},
        {"zero", {begin, ";@KSW|TIME|seconds=0", end}, 0.0},
        {"negative", {begin, ";@KSW|TIME|seconds=-5", end}, 0.0},
        {"not a number", {begin, ";@KSW|TIME|seconds=abc", end}, 0.0},
        {"a comma", {begin, ";@KSW|TIME|seconds=12,5", end}, 0.0},
        {"infinite", {begin, ";@KSW|TIME|seconds=inf", end}, 0.0},
        {"beyond thirty days", {begin, ";@KSW|TIME|seconds=1e9", end}, 0.0},
        {"empty", {}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(programSecondsFromHeader(c.lines), c.seconds) << c.name;
}

TEST(JobFinishedNoticeTimeline, OnlyAJobPlayedToItsEndFinishes)
{
    struct Case
    {
        const char* name;
        int lastLine; // the last line the machine played
        int lastMotionLine;
        bool stopped;
        CNCState endState;
        bool finished;
    };
    const Case cases[] = {
        {"to its last move", 18, 18, false, CNCState::Idle, true},
        {"through its closing notes", 26, 18, false, CNCState::Idle, true},
        {"short of its last move", 17, 18, false, CNCState::Idle, false},
        {"ended from the page", 26, 18, true, CNCState::Idle, false},
        {"halted in an alarm", 26, 18, false, CNCState::Alarm, false},
        {"no motion known", 26, 0, false, CNCState::Idle, false},
    };
    for (const Case& c : cases) {
        JobEndWatch watch;
        watch.onPlaying(1, c.lastMotionLine);
        watch.onPlaying(c.lastLine, c.lastMotionLine);
        if (c.stopped)
            watch.onStoppedByUser();
        EXPECT_EQ(watch.settle(true, c.endState), c.finished) << c.name;
        // Every record at rest starts the watch anew.
        EXPECT_FALSE(watch.settle(true, CNCState::Idle)) << c.name;
    }

    // Without a played job shown, a record at rest says nothing.
    JobEndWatch watch;
    watch.onPlaying(26, 18);
    EXPECT_FALSE(watch.settle(false, CNCState::Idle));
    // A stop pressed at rest does not carry into the next job.
    watch.onStoppedByUser();
    EXPECT_FALSE(watch.settle(false, CNCState::Idle));
    watch.onPlaying(26, 18);
    // Same feed as before, now with the job shown: true proves the earlier stop is gone.
    EXPECT_TRUE(watch.settle(true, CNCState::Idle));
}
