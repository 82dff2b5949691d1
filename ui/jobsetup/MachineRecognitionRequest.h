#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// What a workpiece-recognition run would be given: the probe-type card it
// serves, two camera frames with the machine Y each was taken at, and the
// camera calibration either as two files or as the two documents
// themselves. The control panel keeps one as a template.
struct MachineRecognitionRequest
{
    // The wizard's probe-type card 3 to 6; -1 none.
    int probeType = -1;
    QImage firstFrame;
    QImage secondFrame;
    // Machine Y in mm at which each frame was taken.
    double firstFrameY = -70.0;
    double secondFrameY = -100.0;
    // The camera calibration file and the calibration parameter file.
    QString firstCalibrationPath;
    QString secondCalibrationPath;
    // The same two documents, as an alternative to the files.
    QByteArray firstCalibrationJson;
    QByteArray secondCalibrationJson;
};
