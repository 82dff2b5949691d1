#pragma once
// A running job's progress from the line the machine reports. The preview
// lists, for every second of a run at full feed, the line executing then;
// the tracker keeps how far the job has come on that timeline, advances it
// between reports by the wall-clock time scaled by the feed override, jumps
// ahead when the machine reaches a line that starts later, and never runs
// past the end of the line being executed. A plain value.
//
// Its times are milliseconds of a monotonic clock with an arbitrary start,
// so any value, 0 included, is a time; the first tick after a reset only
// primes the clock.

#include <QString>
#include <QtGlobal>

#include <vector>

struct TrackerRun
{
    int line = 0;
    int firstSecond = 0;
    int lastSecond = 0; // inclusive

    bool operator==(const TrackerRun& other) const
    {
        return line == other.line && firstSecond == other.firstSecond &&
               lastSecond == other.lastSecond;
    }
};

class MachiningProgressTracker
{
public:
    // Entry i is the line executing in second i of a run at full feed.
    void resetFromMapping(const std::vector<int>& lineAtSecond);
    // The same timeline at another length, each line keeping its share of
    // it: the program's own time estimate sets the length where it has one.
    // Resets the run-time state; a length of 0 or less changes nothing.
    void stretchTimeline(int seconds);
    void resetRuntime();
    void resetRuntimeState() { resetRuntime(); }

    bool isValid() const { return totalSeconds > 0 && !runs.empty(); }
    void tick(qint64 nowMs, bool playing, int line, float overridePercent);
    float progress() const;
    float elapsedStandardSeconds() const { return elapsed; }
    int remainingWallClockSeconds(float overridePercent) const;
    TrackerRun findBlockForFileLine(int line) const;
    const std::vector<TrackerRun>& timelineRuns() const { return runs; }
    int timelineSeconds() const { return totalSeconds; }

    // The override as a factor; NaN, infinite or below 1 % counts as 1 %.
    static float sanitizeOverride(float percent);
    static QString formatRemainingTimeDisplay(int seconds);
    static QString formatElapsedWallClockDisplay(float seconds);

private:
    std::vector<TrackerRun> runs;
    int totalSeconds = 0;
    float elapsed = 0.0f;
    qint64 lastTickMs = 0;
    bool ticked = false; // lastTickMs holds a tick's time
    int lastLine = 0;
    int highestRunLine = 0;
};
