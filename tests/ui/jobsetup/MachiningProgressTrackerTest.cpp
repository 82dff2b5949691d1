// The progress of a running job from the lines the machine reports: the
// timeline's runs, the jump to a later line, the cap at the line being
// executed and the cut back to an earlier one, the feed override, the
// monotonic clock's times, and the two time texts.
#include "ui/jobsetup/MachiningProgressTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

MachiningProgressTracker trackerOf(const std::vector<int>& lines)
{
    MachiningProgressTracker tracker;
    tracker.resetFromMapping(lines);
    return tracker;
}

} // namespace

TEST(MachiningProgressTracker, RunsFollowTheTimelinesLines)
{
    const MachiningProgressTracker tracker = trackerOf({5, 5, 7, 7, 7, 9});
    EXPECT_EQ(tracker.timelineRuns(), (std::vector<TrackerRun>{{5, 0, 1}, {7, 2, 4}, {9, 5, 5}}));
    EXPECT_EQ(tracker.timelineSeconds(), 6);
    EXPECT_TRUE(tracker.isValid());
    EXPECT_EQ(tracker.findBlockForFileLine(8), (TrackerRun{7, 2, 4}));
    EXPECT_EQ(tracker.findBlockForFileLine(1), (TrackerRun{5, 0, 1})) << "before every run";
    EXPECT_EQ(tracker.findBlockForFileLine(100), (TrackerRun{9, 5, 5}));

    const MachiningProgressTracker empty = trackerOf({});
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.findBlockForFileLine(3), TrackerRun{});
    EXPECT_EQ(empty.progress(), 0.0f);
    EXPECT_EQ(empty.remainingWallClockSeconds(100), 0);
}

TEST(MachiningProgressTracker, ALaterLineJumpsAheadAndItsEndCapsTheEstimate)
{
    MachiningProgressTracker tracker = trackerOf({5, 5, 7, 7, 7, 9});
    tracker.tick(1000, true, 5, 100); // primes the clock only
    EXPECT_EQ(tracker.elapsedStandardSeconds(), 0.0f);
    tracker.tick(1100, true, 7, 100);
    EXPECT_NEAR(tracker.elapsedStandardSeconds(), 2.1f, 1e-4f) << "jumped to line 7's start";
    tracker.tick(60000, true, 7, 100);
    EXPECT_EQ(tracker.elapsedStandardSeconds(), 4.0f) << "capped at line 7's last second";
    EXPECT_NEAR(tracker.progress(), 4.0f / 6.0f, 1e-6f);
    EXPECT_EQ(tracker.remainingWallClockSeconds(100), 2);
    EXPECT_EQ(tracker.remainingWallClockSeconds(50), 4);

    tracker.resetRuntime();
    EXPECT_EQ(tracker.elapsedStandardSeconds(), 0.0f);
    EXPECT_TRUE(tracker.isValid()) << "the runs stay";
}

TEST(MachiningProgressTracker, AnEarlierRunsLineCutsBackToItsEndWithoutAJump)
{
    for (const bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "playing" : "paused");
        MachiningProgressTracker tracker = trackerOf({5, 5, 7, 7, 7, 9, 9, 9});
        tracker.tick(1000, true, 5, 100);
        tracker.tick(2000, true, 9, 100);
        EXPECT_NEAR(tracker.elapsedStandardSeconds(), 6.0f, 1e-4f) << "jumped to line 9";
        tracker.tick(3000, playing, 7, 100);
        EXPECT_EQ(tracker.elapsedStandardSeconds(), 4.0f) << "cut back to line 7's end";
        // Line 9 again is no new highest line: no second jump, it grows
        // from where it stands.
        tracker.tick(3500, playing, 9, 100);
        EXPECT_NEAR(tracker.elapsedStandardSeconds(), playing ? 4.5f : 4.0f, 1e-4f);
    }
}

TEST(MachiningProgressTracker, AnyMonotonicTimeCountsAsATickZeroIncluded)
{
    // A monotonic clock may start at 0: that first tick primes the clock and
    // the next one measures from it.
    MachiningProgressTracker tracker = trackerOf(std::vector<int>(100, 3));
    tracker.tick(0, true, 3, 100);
    EXPECT_EQ(tracker.elapsedStandardSeconds(), 0.0f);
    tracker.tick(10000, true, 3, 100);
    EXPECT_NEAR(tracker.elapsedStandardSeconds(), 10.0f, 1e-4f);

    // After a reset the next tick primes again, whatever its time.
    tracker.resetRuntime();
    tracker.tick(50000, true, 3, 100);
    EXPECT_EQ(tracker.elapsedStandardSeconds(), 0.0f);
    tracker.tick(52000, true, 3, 100);
    EXPECT_NEAR(tracker.elapsedStandardSeconds(), 2.0f, 1e-4f);
}

TEST(MachiningProgressTracker, TheOverrideScalesTheWallClock)
{
    struct Case
    {
        float overridePercent;
        float grown; // standard seconds after 10 wall-clock seconds
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c :
         {Case{200, 20}, Case{100, 10}, Case{0, 0.1f}, Case{nan, 0.1f}, Case{0.5f, 0.1f}}) {
        MachiningProgressTracker tracker = trackerOf(std::vector<int>(100, 3));
        tracker.tick(1000, true, 3, c.overridePercent);
        tracker.tick(11000, true, 3, c.overridePercent);
        EXPECT_NEAR(tracker.elapsedStandardSeconds(), c.grown, 1e-4f) << c.overridePercent;
    }
    MachiningProgressTracker paused = trackerOf(std::vector<int>(100, 3));
    paused.tick(1000, false, 3, 100);
    paused.tick(11000, false, 3, 100);
    EXPECT_EQ(paused.elapsedStandardSeconds(), 0.0f);
}

TEST(MachiningProgressTracker, TimeTexts)
{
    const std::vector<std::pair<int, const char*>> remaining = {
        {0, "0"},      {-4, "0"},       {59, "1m"},      {60, "1m"},
        {3540, "59m"}, {3541, "1h00m"}, {7260, "2h01m"},
    };
    for (const auto& [seconds, text] : remaining)
        EXPECT_EQ(MachiningProgressTracker::formatRemainingTimeDisplay(seconds), text) << seconds;
    const std::vector<std::pair<float, const char*>> elapsed = {
        {59.9f, "59s"}, {61, "1m01s"}, {3725, "1h02m05s"}, {-5, "0s"}, {0, "0s"},
    };
    for (const auto& [seconds, text] : elapsed)
        EXPECT_EQ(MachiningProgressTracker::formatElapsedWallClockDisplay(seconds), text)
            << seconds;
}

// The program's own time stretches or squeezes the preview's timeline;
// every line keeps its share of it and the runs stay back to back.
TEST(JobFinishedNoticeTimeline, AStretchedTimelineKeepsEachLinesShare)
{
    struct Case
    {
        const char* name;
        std::vector<int> lines;
        int seconds;
        std::vector<TrackerRun> runs;
    };
    const Case cases[] = {
        {"ten times longer", {5, 5, 7, 7, 7, 9}, 60, {{5, 0, 19}, {7, 20, 49}, {9, 50, 59}}},
        {"same length", {5, 5, 7, 7, 7, 9}, 6, {{5, 0, 1}, {7, 2, 4}, {9, 5, 5}}},
        {"halved", {5, 5, 7, 7, 7, 9}, 3, {{5, 0, 0}, {7, 1, 1}, {9, 2, 2}}},
        // A line squeezed below a second keeps one of its own.
        {"squeezed", {5, 7, 9, 9, 9, 9, 9, 9}, 2, {{5, 0, 0}, {7, 0, 0}, {9, 0, 1}}},
        {"no length", {5, 5, 7}, 0, {{5, 0, 1}, {7, 2, 2}}},
    };
    for (const Case& c : cases) {
        MachiningProgressTracker tracker = trackerOf(c.lines);
        tracker.stretchTimeline(c.seconds);
        EXPECT_EQ(tracker.timelineRuns(), c.runs) << c.name;
        EXPECT_EQ(tracker.timelineSeconds(), c.seconds > 0 ? c.seconds : 3) << c.name;
    }

    // The stretched timeline times the job: ten minutes for six seconds.
    MachiningProgressTracker tracker = trackerOf({5, 5, 7, 7, 7, 9});
    tracker.tick(1000, true, 5, 100);
    tracker.stretchTimeline(600);
    EXPECT_EQ(tracker.remainingWallClockSeconds(100), 600) << "the stretch starts the run anew";
    tracker.tick(1000, true, 5, 100);
    tracker.tick(61000, true, 7, 100);
    EXPECT_FLOAT_EQ(tracker.elapsedStandardSeconds(), 260.0f) << "the later line's start";
    EXPECT_EQ(tracker.remainingWallClockSeconds(100), 340);
    EXPECT_EQ(MachiningProgressTracker::formatRemainingTimeDisplay(340), QStringLiteral("6m"));

    MachiningProgressTracker empty = trackerOf({});
    empty.stretchTimeline(600);
    EXPECT_FALSE(empty.isValid());
}
