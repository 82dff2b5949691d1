#pragma once

#include "ui/jobsetup/MachineRecognitionCalibration.h"
#include "ui/jobsetup/MachineRecognitionRequest.h"

#include <QString>
#include <QtGlobal>

// A calibration document larger than this is not read.
inline constexpr qint64 kMaxMachineRecognitionCalibrationBytes = 16 * 1024 * 1024;

// Reads and checks the camera calibration a recognition run needs: the
// request's two calibration files, or its two documents, never one of
// each. On success fills calibration with the image size and the two
// capture positions and returns true; otherwise leaves it untouched and
// puts the first failure's message into error (when given).
bool readMachineRecognitionCalibration(const MachineRecognitionRequest& request,
                                       MachineRecognitionCalibration* calibration, QString* error);
