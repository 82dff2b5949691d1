// The controller's members that forward to its companions: the
// input/output thread, the initial sequence, the vision-calibration download
// and the maintenance reminder. The controller still routes a finished
// download and tells the reminder the model the first status gave.
#include "machine/control/MachineController.h"

#include "machine/control/ControllerIoThread.h"
#include "machine/control/InitSequenceSteps.h"
#include "machine/control/InitialSequence.h"
#include "machine/control/MaintenanceReminder.h"
#include "machine/control/VisionCalibrationDownload.h"

// ---- vision calibration (VisionCalibrationDownload) -------------------------

void MachineController::ensureVisionCalibrationFiles()
{
    // None of these forwarders tests its companion pointer, so m_calibration, m_maintenance, m_io
    // and m_init must be set before the members that use them run.
    m_calibration->ensureFiles();
}

void MachineController::startVisionCalibrationDownload()
{
    m_calibration->start();
}

void MachineController::finishVisionCalibrationDownload(const QString& error)
{
    m_calibration->finish(error);
}

void MachineController::resetVisionCalibration()
{
    m_calibration->reset();
}

void MachineController::updateVisionCalibrationProgress(int percent)
{
    m_calibration->updateProgress(percent);
}

// Zero means that no calibration download is running; onConfigDownloadFinished relies on this to
// route a finished transfer.
int MachineController::calibrationStep() const
{
    return m_calibration->step();
}

QString MachineController::calibrationInputPath() const
{
    return m_calibration->inputPath();
}

QString MachineController::calibrationResultPath() const
{
    return m_calibration->resultPath();
}

// ---- maintenance reminder (MaintenanceReminder) ------------------------------

void MachineController::beginMaintenanceSession()
{
    m_maintenance->beginSession();
}

void MachineController::endMaintenanceSession()
{
    m_maintenance->endSession();
}

void MachineController::checkMaintenanceReminder()
{
    m_maintenance->check();
}

// The session id goes along with the answer so that the companion can tell which session it
// belongs to; the result is the companion's own.
bool MachineController::finishMaintenanceReminder(qulonglong sessionId, bool completed)
{
    return m_maintenance->finish(sessionId, completed);
}

void MachineController::onMaintenanceStatusPacket(QByteArray payload)
{
    m_maintenance->onStatusPacket(payload);
}

void MachineController::onMaintenanceNormalInfo(QByteArray payload)
{
    m_maintenance->onNormalInfo(payload);
}

qulonglong MachineController::maintenanceSessionId() const
{
    return m_maintenance->sessionId();
}

int MachineController::maintenanceState() const
{
    return m_maintenance->state();
}

QString MachineController::machineSerial() const
{
    return m_maintenance->machineSerial();
}

qint64 MachineController::runningSeconds() const
{
    return m_maintenance->runningSeconds();
}

// ---- input/output thread (ControllerIoThread) --------------------------------

void MachineController::startIOThread()
{
    m_io->start();
}

void MachineController::stopIOThread()
{
    m_io->stop();
}

bool MachineController::pollAllowed() const
{
    return m_io->pollAllowed();
}

bool MachineController::ioThreadRunning() const
{
    return m_io->running();
}

void MachineController::setDiagnoseMode(bool on)
{
    m_io->setDiagnoseMode(on);
}

bool MachineController::diagnoseMode() const
{
    return m_io->diagnoseMode();
}

void MachineController::ioThreadFunction()
{
    m_io->run();
}

void MachineController::processIOOperations()
{
    m_io->pass();
}

// The flag is passed on by reference, so the companion works on the caller's own atomic and not on
// a copy.
void MachineController::postPoll(std::atomic<bool>& pending, const char* slotName)
{
    m_io->post(pending, slotName);
}

void MachineController::onStatusPollDue()
{
    m_io->sendStatusPoll();
}

void MachineController::onDiagnosePollDue()
{
    m_io->sendDiagnosePoll();
}

// ---- initial sequence (InitialSequence) ------------------------------------

void MachineController::syncConfigTimeVersion()
{
    m_init->start();
}

void MachineController::retryInitialization()
{
    m_init->retry();
}

// Enters the sequence at its download stage, the stage onMachineStatusUpdated starts once a first
// status is accepted. syncConfigTimeVersion enters at the beginning instead.
void MachineController::startInitializationSequence()
{
    m_init->startDownload();
}

void MachineController::updateDeviceInfo()
{
    m_init->updateDeviceInfo();
}

bool MachineController::initRunning() const
{
    return m_init->running();
}

bool MachineController::awaitingInitialStatus() const
{
    return m_init->awaitingStatus();
}

void MachineController::setInitialStatusTimeoutMs(int milliseconds)
{
    m_init->setStatusTimeoutMs(milliseconds);
}

// Passes every status on to the receivers, then offers it to the sequence. What follows the test
// runs only for a status that takeFirstStatus accepts, so ordinary polls end there.
void MachineController::onMachineStatusUpdated(CNCStatus status)
{
    emit sigStatusDataReceived(status);
    if (!m_init->takeFirstStatus(status.timestamp, status.info.modelCode))
        return;
    emit sigAppendMdiLog(tr("Connected to machine!"), MdiInfo);
    // The model code is at hand here, and the reminder is told before the download starts, so it
    // knows whether the model takes part before the sequence can go any further.
    m_maintenance->setModelSupported(init_sequence::takesPartInMaintenance(status.info.modelCode));
    logInfo("Initial machine status received; starting configuration download...");
    m_init->startDownload();
}

void MachineController::onInitialStatusTimeout()
{
    m_init->onStatusTimeout();
}

// A finished transfer belongs to the calibration download while one runs,
// else to the sequence's configuration download; uploads to neither.
void MachineController::onConfigDownloadFinished(TransState transState, QString msg, bool isUpload)
{
    // An upload is dropped even while a download is awaited, and so is a download that nobody here
    // waits for. With the sequence idle and the step at 2, the transfer still goes on to the
    // calibration download, which can run outside the sequence.
    if (isUpload || (!m_init->running() && m_calibration->step() == 0))
        return;
    // The step is tested before the sequence because both can be active at once: with the sequence
    // running and the step at 1, the finished file is a calibration file and must not be taken for
    // the configuration.
    if (m_calibration->step() != 0)
        m_calibration->onDownloadFinished(transState, msg);
    else
        m_init->onConfigDownloaded(transState, msg);
}
