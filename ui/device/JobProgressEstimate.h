#pragma once
// How far a playing job has come and how long it still needs, from the
// line the machine reports. The tracker's timeline decides while it has
// one; without it the line count stands in, scaled by the feed override
// against the preview's estimate. At or past the last line the job is
// done, whatever either says.

#include "machine/protocol/CNCStatus.h"

class MachiningProgressTracker;

struct JobProgressEstimate
{
    float fraction = 0.0f; // 0..1
    int remainingSeconds = 0;
};

// Machining time counts while the job plays and the machine cuts: no tool
// change pending, no A value above 0, neither paused nor held.
bool allowProgressAccumulate(const CNCStatus& status);

// Ticks the tracker when it has a timeline. `estimatedSeconds` is the
// preview's estimate at full feed, used only without a timeline.
JobProgressEstimate estimateJobProgress(MachiningProgressTracker& tracker, qint64 nowMs,
                                        bool accumulate, int line, int total, float overridePercent,
                                        float estimatedSeconds);
