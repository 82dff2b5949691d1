#pragma once
// The download of a camera machine's two vision-calibration files, the
// camera parameters and then the calibration result, each checked before
// its local path is kept. It runs as the last stage of the initial sequence
// or on its own, and reports through the controller's signals. A generation
// counter retires every stage of a download that has been reset or
// superseded. Owned by the MachineController, whose calibration members
// forward here; it lives on the controller's thread.

#include "machine/transport/TransState.h"

#include <QString>

#include <cstdint>

class MachineController;

class VisionCalibrationDownload
{
public:
    // `initRunning` is the initial sequence's running flag: a download that
    // belongs to the sequence ends it.
    VisionCalibrationDownload(MachineController& controller, bool& initRunning)
        : m_controller(controller), m_initRunning(initRunning)
    {
    }
    VisionCalibrationDownload(const VisionCalibrationDownload&) = delete;
    VisionCalibrationDownload& operator=(const VisionCalibrationDownload&) = delete;

    // Answers at once from the kept files or starts a download.
    void ensureFiles();
    void start();
    // Ends a download; an empty error means success.
    void finish(const QString& error);
    // Abandons any download and forgets the kept paths.
    void reset();
    // The initial sequence's progress while a download of it runs.
    void updateProgress(int percent);
    // A finished transfer while a download runs.
    void onDownloadFinished(TransState transState, const QString& msg);

    // 0 no download, 1 the camera parameters, 2 the calibration result.
    int step() const { return m_step; }
    QString inputPath() const { return m_inputPath; }
    QString resultPath() const { return m_resultPath; }

private:
    void scheduleStep2(uint64_t generation);

    MachineController& m_controller;
    bool& m_initRunning;
    int m_step = 0;
    QString m_inputPath;
    QString m_resultPath;
    uint64_t m_generation = 0;
};
