/*
 * Fetches the two calibration files from the machine one after the other, checks each on arrival
 * and reports the outcome through the controller's signals. m_step holds the stage: 0 idle, 1
 * camera parameters, 2 calibration result. ensureFiles begins a run, onDownloadFinished moves it
 * on and finish ends it. m_generation grows at each reset and finish, so code that resumes after a
 * signal or a queued call can tell whether its run is still the current one. Within the
 * initialization sequence, finish also completes that sequence.
 */
#include "machine/control/VisionCalibrationDownload.h"

#include "machine/control/InitSequenceSteps.h"
#include "machine/control/MachineConnection.h"
#include "machine/control/MachineController.h"
#include "machine/control/VisionCalibrationCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

// The texts keep the controller's translation context (MachineController::tr).

namespace {

QString localCalibrationPath(const char* name)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           QLatin1String(name);
}

QString remoteCalibrationPath(const char* name)
{
    return QLatin1String(vision_calibration::kRemoteDirectory) + QLatin1Char('/') +
           QLatin1String(name);
}

// Looks only for a readable, non-empty file; the JSON was checked before onDownloadFinished stored
// the path.
bool usableCalibrationFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() > 0;
}

} // namespace

void VisionCalibrationDownload::ensureFiles()
{
    if (!m_controller.isConnected()) {
        emit m_controller.visionCalibrationFilesReady(
            false, MachineController::tr("The machine is not connected."));
        return;
    }
    if (m_step != 0)
        return; // the running download answers
    // Tested after m_step, so a download that is already running as part of the initialization is
    // waited for instead of being refused here.
    if (m_initRunning || m_controller.awaitingInitialStatus()) {
        emit m_controller.visionCalibrationFilesReady(
            false,
            MachineController::tr(
                "Machine initialization is still in progress. Please wait before recognition."));
        return;
    }
    if (usableCalibrationFile(m_inputPath) && usableCalibrationFile(m_resultPath)) {
        emit m_controller.visionCalibrationFilesReady(true, QString());
        return;
    }
    if (m_controller.connection() && m_controller.connection()->isTransferring()) {
        emit m_controller.visionCalibrationFilesReady(
            false, MachineController::tr("Another file transfer is in progress. Please "
                                         "retry recognition after it finishes."));
        return;
    }
    start();
}

void VisionCalibrationDownload::reset()
{
    // Remembered before m_step is cleared: an idle reset, such as the one start makes, stays
    // silent, while an interrupted run still gets its answer.
    const bool wasRunning = m_step != 0;
    ++m_generation;
    m_step = 0;
    m_inputPath.clear();
    m_resultPath.clear();
    if (wasRunning)
        emit m_controller.visionCalibrationFilesReady(
            false, MachineController::tr("Calibration download was interrupted."));
}

void VisionCalibrationDownload::start()
{
    reset();
    const QString input = localCalibrationPath(vision_calibration::kInputName);
    if (!QDir().mkpath(QFileInfo(input).absolutePath())) {
        finish(MachineController::tr(
            "Cannot create the local calibration directory. Recognition is unavailable."));
        return;
    }
    // Set before updateProgress, which reports nothing at step 0.
    m_step = 1;
    const uint64_t generation = m_generation;
    updateProgress(0);
    if (generation != m_generation || m_step != 1)
        return; // a receiver of the progress started or reset a download
    // A receiver of the progress may also have dropped the connection, so it is tested again
    // before connection() is used.
    if (!m_controller.isConnected()) {
        finish(MachineController::tr("The machine is not connected."));
        return;
    }
    if (!m_controller.connection()->downloadFile(
            remoteCalibrationPath(vision_calibration::kInputName), input, QString()))
        finish(MachineController::tr("Failed to start camera parameter download."));
}

// Both downloads report here, and m_step tells which file has arrived. Each outcome ends the run
// through finish, except a valid first file, which leads to step 2.
void VisionCalibrationDownload::onDownloadFinished(TransState transState, const QString& msg)
{
    switch (transState) {
    case DownloadAlarm:
        finish(MachineController::tr("The machine is busy with another file transfer."));
        return;
    case DownloadSuccess:
    case DownloadSameMD5:
        if (m_step == 1) {
            const QString input = localCalibrationPath(vision_calibration::kInputName);
            if (!vision_calibration::cameraParametersValid(vision_calibration::readObject(input))) {
                finish(MachineController::tr(
                    "Invalid camera parameter JSON. Recognition is unavailable."));
                return;
            }
            // Kept while the second file is fetched; if that fails, finish clears both paths, so
            // one file alone never satisfies ensureFiles.
            m_inputPath = input;
            m_step = 2;
            scheduleStep2(m_generation);
        } else {
            const QString result = localCalibrationPath(vision_calibration::kResultName);
            if (!vision_calibration::calibrationResultValid(
                    vision_calibration::readObject(result))) {
                finish(MachineController::tr(
                    "Invalid calibration result JSON. Recognition is unavailable."));
                return;
            }
            m_resultPath = result;
            finish(QString());
        }
        return;
    case DownloadOpenFileFailed:
        finish(MachineController::tr("The machine could not open a calibration JSON file. "
                                     "Recognition is unavailable.\n%1")
                   .arg(msg));
        return;
    default:
        finish(msg.isEmpty() ? MachineController::tr("Failed to download calibration files.")
                             : msg);
        return;
    }
}

// The zero timer starts the second download from the event loop, after the handler of the first
// has returned. With the controller as context, the call is dropped if the controller is destroyed
// first.
void VisionCalibrationDownload::scheduleStep2(uint64_t generation)
{
    QTimer::singleShot(0, &m_controller, [this, generation] {
        // The run may have ended while the call was queued: scheduled at generation 7, it does
        // nothing once a reset has made it 8.
        if (generation != m_generation || m_step != 2)
            return;
        updateProgress(0);
        if (generation != m_generation || m_step != 2)
            return;
        if (!m_controller.isConnected()) {
            finish(MachineController::tr("The machine is not connected."));
            return;
        }
        if (!m_controller.connection()->downloadFile(
                remoteCalibrationPath(vision_calibration::kResultName),
                localCalibrationPath(vision_calibration::kResultName), QString()))
            finish(MachineController::tr("Failed to start calibration result download."));
    });
}

// An empty error means success. On failure the stored paths are dropped, so the next ensureFiles
// downloads both files again.
void VisionCalibrationDownload::finish(const QString& error)
{
    // Both values are taken before any signal goes out, because receivers may reset the download
    // or begin another.
    const bool belongedToInit = m_initRunning;
    const uint64_t generation = ++m_generation;
    m_step = 0;
    if (!error.isEmpty()) {
        m_inputPath.clear();
        m_resultPath.clear();
        m_controller.logWarn(error.toStdString());
        emit m_controller.sigAppendMdiLog(error, MdiError);
    }
    emit m_controller.visionCalibrationFilesReady(error.isEmpty(), error);
    // Ends the initialization only if this run belonged to it and no receiver has moved the
    // generation on; a sequence begun by a receiver is left alone.
    if (!belongedToInit || generation != m_generation || !m_initRunning)
        return;
    // The sequence succeeds whatever the download's outcome.
    emit m_controller.initSequenceProgress(MachineController::tr("Ready"), 100);
    // The progress signal can have the same effects, hence the second test.
    if (generation != m_generation || !m_initRunning)
        return;
    // Cleared before the signal, so a receiver that calls ensureFiles is not told that
    // initialization is still in progress.
    m_initRunning = false;
    emit m_controller.initSequenceFinished(true, QString());
}

// Progress is shown only during initialization; a download requested on its own reports just its
// result. The text carries progress.percent, while progress.value goes out as the signal's number.
void VisionCalibrationDownload::updateProgress(int percent)
{
    if (!m_initRunning || m_step == 0)
        return;
    const bool first = m_step == 1;
    const char* name = first ? vision_calibration::kInputName : vision_calibration::kResultName;
    const auto progress = init_sequence::calibrationProgress(first, percent);
    emit m_controller.initSequenceProgress(MachineController::tr("Downloading %1... %2%")
                                               .arg(QLatin1String(name))
                                               .arg(progress.percent),
                                           progress.value);
}
