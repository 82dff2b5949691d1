/*
 * Answers a recognition request with the default failed status and a translated error, without
 * reading the request.
 */
#include "ui/jobsetup/MachineWorkpieceDetection.h"

#include <QCoreApplication>

MachineRecognitionResult detectMachineWorkpiece(const MachineRecognitionRequest&)
{
    MachineRecognitionResult result;
    result.error = QCoreApplication::translate(
        "Probe3DTaskManager", "Workpiece recognition is unavailable in this build.");
    return result;
}
