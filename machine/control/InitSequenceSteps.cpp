/*
 * Holds the fixed rules of the sequence as plain functions without state, so each result follows
 * from its arguments alone.
 */
#include "machine/control/InitSequenceSteps.h"

#include <algorithm>

namespace init_sequence {

bool takesPartInMaintenance(int modelCode)
{
    return modelCode == 2 || modelCode == 3 || modelCode == 5 || modelCode == 6;
}

bool downloadsVisionCalibration(int modelCode)
{
    return modelCode == 5 || modelCode == 6;
}

std::string timeCommand(const QDateTime& now)
{
    const qint64 local = now.toSecsSinceEpoch() + now.offsetFromUtc();
    return "time " + std::to_string(local);
}

CalibrationProgress calibrationProgress(bool firstFile, int percent)
{
    const int clamped = std::clamp(percent, 0, 100);
    // Integer division keeps each file in its own band: 50 gives 92 for the first file and 97 for
    // the second, and 100 gives 95 and 99.
    return {clamped, firstFile ? 90 + clamped / 20 : 95 + clamped / 25};
}

} // namespace init_sequence
