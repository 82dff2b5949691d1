// The download of a camera machine's two vision-calibration files. A
// generation counter retires every stage of a download that has been reset
// or superseded.
#include "machine/control/MachineController.h"

#include "machine/control/InitSequenceSteps.h"
#include "machine/control/MachineConnection.h"
#include "machine/control/VisionCalibrationCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace {

QString localPath(const char* name)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           QLatin1String(name);
}

QString remotePath(const char* name)
{
    return QLatin1String(vision_calibration::kRemoteDirectory) + QLatin1Char('/') +
           QLatin1String(name);
}

// An empty path stands for a file not yet downloaded and validated. A zero-length file counts as
// absent, so it is fetched again instead of being reported ready.
bool usableFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() > 0;
}

} // namespace

// Answers through visionCalibrationFilesReady, often before it returns, so receivers must be
// connected before the call. The order of the tests matters: without a connection the request is
// refused even when both files are on disk, and a running download is joined rather than refused.
void MachineController::ensureVisionCalibrationFiles()
{
    if (!isConnected()) {
        emit visionCalibrationFilesReady(false, tr("The machine is not connected."));
        return;
    }
    if (m_calibrationStep != 0)
        return; // the running download answers
    if (m_initRunning || m_awaitingInitialStatus) {
        emit visionCalibrationFilesReady(
            false,
            tr("Machine initialization is still in progress. Please wait before recognition."));
        return;
    }
    // Content was checked when the paths were recorded; this covers files deleted or emptied
    // since.
    if (usableFile(m_calibrationInputPath) && usableFile(m_calibrationResultPath)) {
        emit visionCalibrationFilesReady(true, QString());
        return;
    }
    if (m_connection && m_connection->isTransferring()) {
        emit visionCalibrationFilesReady(false, tr("Another file transfer is in progress. Please "
                                                   "retry recognition after it finishes."));
        return;
    }
    startVisionCalibrationDownload();
}

// Forgets both files and returns to step 0. A request that joined a running download still gets
// its answer, a failure; with no step active the reset is silent.
void MachineController::resetVisionCalibration()
{
    const bool wasRunning = m_calibrationStep != 0;
    // Raised before the signal, so a receiver that starts a new download gets a later number. A
    // queued stage holding 7 finds 8 here and returns.
    ++m_calibrationGeneration;
    m_calibrationStep = 0;
    m_calibrationInputPath.clear();
    m_calibrationResultPath.clear();
    if (wasRunning)
        emit visionCalibrationFilesReady(false, tr("Calibration download was interrupted."));
}

void MachineController::startVisionCalibrationDownload()
{
    resetVisionCalibration();
    const QString input = localPath(vision_calibration::kInputName);
    if (!QDir().mkpath(QFileInfo(input).absolutePath())) {
        finishVisionCalibrationDownload(
            tr("Cannot create the local calibration directory. Recognition is unavailable."));
        return;
    }
    // Must precede the progress call, which reports nothing at step 0. The generation is copied
    // after the reset has raised it, so it identifies this download.
    m_calibrationStep = 1;
    const uint64_t generation = m_calibrationGeneration;
    updateVisionCalibrationProgress(0);
    if (generation != m_calibrationGeneration || m_calibrationStep != 1)
        return; // a receiver of the progress started or reset a download
    if (!isConnected()) {
        finishVisionCalibrationDownload(tr("The machine is not connected."));
        return;
    }
    if (!m_connection->downloadFile(remotePath(vision_calibration::kInputName), input, QString()))
        finishVisionCalibrationDownload(tr("Failed to start camera parameter download."));
}

// The step tells which file has arrived: 1 is the camera parameters, anything else the calibration
// result. Callers must route a transfer here only while the step is non-zero.
void MachineController::onCalibrationDownloadFinished(TransState transState, const QString& msg)
{
    switch (transState) {
    case DownloadAlarm:
        finishVisionCalibrationDownload(tr("The machine is busy with another file transfer."));
        return;
    case DownloadSuccess:
    case DownloadSameMD5:
        if (m_calibrationStep == 1) {
            const QString input = localPath(vision_calibration::kInputName);
            if (!vision_calibration::cameraParametersValid(vision_calibration::readObject(input))) {
                finishVisionCalibrationDownload(
                    tr("Invalid camera parameter JSON. Recognition is unavailable."));
                return;
            }
            m_calibrationInputPath = input;
            // Set before scheduling, because the queued stage gives up on any other step.
            m_calibrationStep = 2;
            scheduleCalibrationStep2(m_calibrationGeneration);
        } else {
            const QString result = localPath(vision_calibration::kResultName);
            if (!vision_calibration::calibrationResultValid(
                    vision_calibration::readObject(result))) {
                finishVisionCalibrationDownload(
                    tr("Invalid calibration result JSON. Recognition is unavailable."));
                return;
            }
            m_calibrationResultPath = result;
            finishVisionCalibrationDownload(QString());
        }
        return;
    case DownloadOpenFileFailed:
        finishVisionCalibrationDownload(tr("The machine could not open a calibration JSON file. "
                                           "Recognition is unavailable.\n%1")
                                            .arg(msg));
        return;
    default:
        finishVisionCalibrationDownload(msg.isEmpty() ? tr("Failed to download calibration files.")
                                                      : msg);
        return;
    }
}

// The zero timeout starts the second download on a later turn of the event loop, after the handler
// of the first has returned. A reset may come in between, so both generation and step are
// compared.
void MachineController::scheduleCalibrationStep2(uint64_t generation)
{
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_calibrationGeneration || m_calibrationStep != 2)
            return;
        updateVisionCalibrationProgress(0);
        if (generation != m_calibrationGeneration || m_calibrationStep != 2)
            return;
        if (!isConnected()) {
            finishVisionCalibrationDownload(tr("The machine is not connected."));
            return;
        }
        if (!m_connection->downloadFile(remotePath(vision_calibration::kResultName),
                                        localPath(vision_calibration::kResultName), QString()))
            finishVisionCalibrationDownload(tr("Failed to start calibration result download."));
    });
}

// Ends a download either way: an empty error means success and keeps both paths, any other text
// drops both, so a bad result file also discards an input file that had passed. Raising the
// generation retires a second stage still queued.
void MachineController::finishVisionCalibrationDownload(const QString& error)
{
    const bool belongedToInit = m_initRunning;
    const uint64_t generation = ++m_calibrationGeneration;
    m_calibrationStep = 0;
    if (!error.isEmpty()) {
        m_calibrationInputPath.clear();
        m_calibrationResultPath.clear();
        logWarn(error.toStdString());
        appendConsoleError(error);
    }
    emit visionCalibrationFilesReady(error.isEmpty(), error);
    // A receiver of the answer may have started another download, reset this one or ended the
    // sequence; the sequence is then no longer this call's to finish.
    if (!belongedToInit || generation != m_calibrationGeneration || !m_initRunning)
        return;
    // The sequence succeeds whatever the download's outcome.
    emit initSequenceProgress(tr("Ready"), 100);
    if (generation != m_calibrationGeneration || !m_initRunning)
        return;
    // Cleared before the final signal, so a receiver can ask for the files or start a new sequence
    // without being turned away.
    m_initRunning = false;
    emit initSequenceFinished(true, QString());
}

void MachineController::updateVisionCalibrationProgress(int percent)
{
    // A download requested outside the initial sequence reports no progress here.
    if (!m_initRunning || m_calibrationStep == 0)
        return;
    const bool first = m_calibrationStep == 1;
    const char* name = first ? vision_calibration::kInputName : vision_calibration::kResultName;
    const auto progress = init_sequence::calibrationProgress(first, percent);
    emit initSequenceProgress(
        tr("Downloading %1... %2%").arg(QLatin1String(name)).arg(progress.percent), progress.value);
}
