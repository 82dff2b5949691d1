#pragma once

#include <QDateTime>

#include <string>

// The decisions of the initial sequence after connecting that depend only on
// the machine model and the clock.
namespace init_sequence {

// The models that report a serial number and running time, and so take
// part in the maintenance reminder.
bool takesPartInMaintenance(int modelCode);

// The camera models, whose sequence ends with the vision-calibration download.
bool downloadsVisionCalibration(int modelCode);

// "time <seconds>": the given time as local wall-clock seconds since 1970.
std::string timeCommand(const QDateTime& now);

struct CalibrationProgress
{
    int percent = 0; // the download's own, held within 0 to 100
    int value = 0;   // of the sequence: 90 to 95 for the first file, 95 to 99 for the second
};

CalibrationProgress calibrationProgress(bool firstFile, int percent);

} // namespace init_sequence
