/*
 * Turns a second-by-second list of line numbers into runs and moves a position along them as the
 * machine reports lines. resetFromMapping builds the runs and stretchTimeline may then rescale
 * them; both clear the run-time state. After that tick moves elapsed, which progress and
 * remainingWallClockSeconds read in full-feed seconds. The runs have to ascend by line, because
 * the lookup in tick is a binary search.
 */
#include "ui/jobsetup/MachiningProgressTracker.h"

#include <algorithm>
#include <cmath>

void MachiningProgressTracker::resetFromMapping(const std::vector<int>& lineAtSecond)
{
    runs.clear();
    resetRuntime();
    totalSeconds = static_cast<int>(lineAtSecond.size());
    if (lineAtSecond.empty())
        return;
    int line = lineAtSecond.front();
    int first = 0;
    for (int i = 1; i < totalSeconds; ++i) {
        if (lineAtSecond[static_cast<std::size_t>(i)] == line)
            continue;
        runs.push_back({line, first, i - 1});
        line = lineAtSecond[static_cast<std::size_t>(i)];
        first = i;
    }
    runs.push_back({line, first, totalSeconds - 1});
}

void MachiningProgressTracker::stretchTimeline(int seconds)
{
    if (seconds <= 0 || runs.empty() || totalSeconds <= 0)
        return;
    resetRuntime();
    const double scale = static_cast<double>(seconds) / static_cast<double>(totalSeconds);
    for (TrackerRun& run : runs)
        run.firstSecond = static_cast<int>(std::floor(run.firstSecond * scale));
    // A line squeezed below a second keeps one; its successor starts there.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int next = i + 1 < runs.size() ? runs[i + 1].firstSecond : seconds;
        // Four one-second runs squeezed into 2 seconds start at 0, 0, 1, 1 and also end there;
        // without the max the first would end at -1.
        runs[i].lastSecond = std::max(runs[i].firstSecond, next - 1);
    }
    totalSeconds = seconds;
}

void MachiningProgressTracker::resetRuntime()
{
    elapsed = 0.0f;
    lastTickMs = 0;
    ticked = false;
    lastLine = 0;
    highestRunLine = 0;
}

TrackerRun MachiningProgressTracker::findBlockForFileLine(int line) const
{
    if (runs.empty())
        return {};
    const auto after =
        std::upper_bound(runs.begin(), runs.end(), line,
                         [](int value, const TrackerRun& run) { return value < run.line; });
    return after == runs.begin() ? runs.front() : *(after - 1);
}

float MachiningProgressTracker::sanitizeOverride(float percent)
{
    if (!std::isfinite(percent) || percent < 1.0f)
        percent = 1.0f;
    return percent / 100.0f;
}

void MachiningProgressTracker::tick(qint64 nowMs, bool playing, int line, float overridePercent)
{
    if (!ticked) {
        lastTickMs = nowMs;
        ticked = true;
        return;
    }
    const qint64 previous = lastTickMs;
    // Stored before the check for a timeline, so time that passes without one is not added to
    // elapsed later.
    lastTickMs = nowMs;
    if (totalSeconds <= 0 || runs.empty())
        return;
    const float dt = static_cast<float>(nowMs - previous) / 1000.0f;
    const TrackerRun run = findBlockForFileLine(line);
    const float cap = static_cast<float>(run.lastSecond);
    if (line != lastLine) {
        // A jump needs a run beyond the highest one reached, so going back to an earlier line does
        // not trigger it again.
        if (run.line > highestRunLine) {
            elapsed = std::max(elapsed, static_cast<float>(run.firstSecond));
            highestRunLine = run.line;
        }
        lastLine = line;
    }
    const float candidate = playing ? elapsed + dt * sanitizeOverride(overridePercent) : elapsed;
    // The cap also holds while paused, and a report of an earlier line pulls elapsed back to the
    // end of that line's run.
    elapsed = candidate < 0.0f ? 0.0f : std::min(candidate, cap);
}

float MachiningProgressTracker::progress() const
{
    if (totalSeconds <= 0)
        return 0.0f;
    return std::clamp(elapsed / static_cast<float>(totalSeconds), 0.0f, 1.0f);
}

int MachiningProgressTracker::remainingWallClockSeconds(float overridePercent) const
{
    if (totalSeconds <= 0)
        return 0;
    const float left = std::max(static_cast<float>(totalSeconds) - elapsed, 0.0f);
    // 120 seconds left at an override of 50 % become 240 seconds of wall-clock time.
    return static_cast<int>(std::floor(left / sanitizeOverride(overridePercent)));
}

QString MachiningProgressTracker::formatRemainingTimeDisplay(int seconds)
{
    if (seconds <= 0)
        return QStringLiteral("0");
    const int minutes = (seconds + 59) / 60;
    // Minutes are rounded up, so 3541 is the first value that reaches 60 of them; it reads 1h00m,
    // while 3540 still reads 59m.
    if (seconds < 3541)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h%2m")
        .arg((seconds + 59) / 3600)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString MachiningProgressTracker::formatElapsedWallClockDisplay(float seconds)
{
    const int s = static_cast<int>(std::max(seconds, 0.0f));
    if (s >= 3600)
        return QStringLiteral("%1h%2m%3s")
            .arg(s / 3600)
            .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    if (s >= 60)
        return QStringLiteral("%1m%2s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1s").arg(s);
}
