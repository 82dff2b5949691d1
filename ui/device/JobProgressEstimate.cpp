#include "ui/device/JobProgressEstimate.h"

#include "ui/jobsetup/MachiningProgressTracker.h"

#include <QDebug>

#include <cmath>

bool allowProgressAccumulate(const CNCStatus& status)
{
    return status.playing && !status.tool.changePending && status.statusA1 <= 0 &&
           status.state != CNCState::Pause && status.state != CNCState::Hold;
}

JobProgressEstimate estimateJobProgress(MachiningProgressTracker& tracker, qint64 nowMs,
                                        bool accumulate, int line, int total, float overridePercent,
                                        float estimatedSeconds)
{
    JobProgressEstimate estimate;
    if (tracker.isValid()) {
        tracker.tick(nowMs, accumulate, line, overridePercent);
        estimate.fraction = tracker.progress();
        estimate.remainingSeconds = tracker.remainingWallClockSeconds(overridePercent);
    } else if (total > 0) {
        qWarning() << "Machining progress fallback: mapping empty, check SetDebugCacheCuttingTime";
        estimate.fraction = static_cast<float>(line) / static_cast<float>(total);
        const float factor = overridePercent > 0.0f ? overridePercent / 100.0f : 0.01f;
        estimate.remainingSeconds =
            static_cast<int>(std::floor((1.0f - estimate.fraction) * estimatedSeconds / factor));
    }
    if (line >= total) {
        estimate.fraction = 1.0f;
        estimate.remainingSeconds = 0;
    }
    return estimate;
}
