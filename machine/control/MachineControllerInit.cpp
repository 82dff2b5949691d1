// The initial sequence after connecting: first status, the controller
// configuration file, clock, model, version, serial number, system time and
// file type, and on camera models the vision-calibration files.
#include "machine/control/MachineController.h"
#include "machine/protocol/SteadyClock.h"

#include "machine/control/CommandDispatcher.h"
#include "machine/control/InitSequenceSteps.h"
#include "machine/control/MachineConnection.h"
#include "machine/control/MaintenanceReminder.h"
#include "machine/protocol/CNCStateManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>

namespace {

// Reads the shared state at the moment of the call, so the timed steps below see the latest model
// code and not the one known when they were scheduled.
int currentModelCode()
{
    return CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
}

QString localConfigPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/ControllerConfig.txt");
}

} // namespace

// Starts by asking for a status; the configuration download waits until onMachineStatusUpdated
// accepts one. A call while any stage is active returns without a signal and leaves that stage to
// report its own end.
void MachineController::syncConfigTimeVersion()
{
    if (m_initRunning || m_awaitingInitialStatus || m_calibration->step() != 0)
        return;
    if (!isConnected() || !m_commandDispatcher) {
        emit initSequenceFinished(false, tr("Cannot initialize: Not connected."));
        return;
    }
    resetVisionCalibration();
    m_awaitingInitialStatus = true;
    // Retires step timers left from an earlier run, whose captured number no longer matches.
    ++m_initGeneration;
    CNCStateManager::getInstance().reset();
    // Taken before the query is sent, so that onMachineStatusUpdated can reject a status from
    // before this request.
    m_initialStatusRequestTime = steadyNowNs();
    m_initialStatusTimer->start(m_initialStatusTimeoutMs);
    logInfo("Machine connected, requesting initial status before configuration download...");
    emit initSequenceProgress(tr("Querying machine status..."), 0);
    // Sent last, when the flag, the request time and the timeout are all in place for the reply.
    m_commandDispatcher->executeSingleCharCommand('?', true);
}

void MachineController::retryInitialization()
{
    if (isConnected())
        syncConfigTimeVersion();
    else
        emit initSequenceFinished(false, tr("Cannot retry: Not connected."));
}

void MachineController::onMachineStatusUpdated(CNCStatus status)
{
    emit sigStatusDataReceived(status);
    // With a request time of 5000, a status stamped 4990 is passed over and one stamped 5000 is
    // accepted. A negative model code also keeps the wait going, until a later status or the
    // timeout ends it.
    if (!m_awaitingInitialStatus || status.timestamp < m_initialStatusRequestTime ||
        status.info.modelCode < 0)
        return;
    m_initialStatusTimer->stop();
    m_awaitingInitialStatus = false;
    m_maintenance->setModelSupported(init_sequence::takesPartInMaintenance(status.info.modelCode));
    logInfo("Initial machine status received; starting configuration download...");
    startInitializationSequence();
}

void MachineController::onInitialStatusTimeout()
{
    // A timeout already due when the status was accepted finds the flag cleared and does nothing.
    if (!m_awaitingInitialStatus)
        return;
    m_awaitingInitialStatus = false;
    const QString text = tr("Timed out while waiting for machine status.");
    logError(text.toStdString());
    appendConsoleError(text);
    emit initSequenceFinished(false, text);
}

void MachineController::startInitializationSequence()
{
    // Set before the download starts, because onConfigDownloadFinished ignores a transfer when
    // neither the sequence nor a calibration download is active.
    m_initRunning = true;
    resetVisionCalibration();
    // The local copy's folder may not exist yet on a first run.
    const QString local = localConfigPath();
    QDir().mkpath(QFileInfo(local).absolutePath());
    if (!m_connection ||
        !m_connection->downloadFile(QStringLiteral("/sd/config.txt"), local, QString())) {
        m_initRunning = false;
        emit initSequenceFinished(false, tr("Failed to start config download."));
    }
}

void MachineController::onConfigDownloadFinished(TransState transState, QString msg, bool isUpload)
{
    if (isUpload || (!m_initRunning && m_calibration->step() == 0))
        return;
    // Tested first, since the sequence is still running while its calibration files download;
    // otherwise they would be parsed as the configuration.
    if (m_calibration->step() != 0) {
        m_calibration->onDownloadFinished(transState, msg);
        return;
    }
    switch (transState) {
    case DownloadAlarm:
        resetVisionCalibration();
        m_initRunning = false;
        // The Device page recognises this marker; it is never translated.
        emit initSequenceFinished(false, QStringLiteral("RECV_MACHINE_Transferring"));
        return;
    case DownloadSuccess:
    case DownloadSameMD5:
        emit initSequenceProgress(tr("Parsing configuration..."), 0);
        // On success the running flag stays set: the timers of updateDeviceInfo carry the sequence
        // on. On failure it is cleared before the signal, so a receiver may retry at once.
        if (CNCStateManager::getInstance().loadConfigFile(localConfigPath())) {
            emit initSequenceProgress(tr("Synchronize version and time..."), 40);
            updateDeviceInfo();
        } else {
            m_initRunning = false;
            const QString text = tr("Failed to parse config file.");
            emit initSequenceFinished(false, text);
            appendConsoleError(text);
        }
        return;
    default:
        m_initRunning = false;
        emit initSequenceFinished(false, msg);
        return;
    }
}

// An empty progress text sends the command without reporting it. A step whose sequence has ended
// or been replaced sends nothing.
void MachineController::runInitStep(uint64_t generation, const char* command,
                                    const QString& progress, int value)
{
    if (!m_initRunning || generation != m_initGeneration)
        return;
    executeCommand(command, true);
    if (!progress.isEmpty())
        emit initSequenceProgress(progress, value);
}

// The timers all count from this call, not from one another, and no step waits for a reply to the
// one before. The steps run from 500 to 1000 ms, and the last one follows 50 ms later, at about
// 1050 ms.
void MachineController::updateDeviceInfo()
{
    const uint64_t generation = m_initGeneration;
    QTimer::singleShot(500, this, [this, generation] {
        if (!m_initRunning || generation != m_initGeneration)
            return;
        // The clock is read when the timer fires, so the half-second delay does not make the time
        // sent stale.
        executeCommand(init_sequence::timeCommand(QDateTime::currentDateTime()), true);
        emit initSequenceProgress(tr("Sync time..."), 50);
    });
    QTimer::singleShot(550, this,
                       [this, generation] { runInitStep(generation, "time", QString(), 0); });
    QTimer::singleShot(600, this, [this, generation] {
        runInitStep(generation, "model", tr("Get model..."), 60);
    });
    QTimer::singleShot(700, this, [this, generation] {
        runInitStep(generation, "version", tr("Get version..."), 70);
    });
    QTimer::singleShot(900, this, [this, generation] {
        // Models that take part in maintenance are asked for their serial number here and for the
        // system time 50 ms later; the reminder needs both reports.
        const bool camera = init_sequence::takesPartInMaintenance(currentModelCode());
        runInitStep(generation, camera ? "sn-get" : "M482.4", tr("Ready"), 80);
    });
    QTimer::singleShot(950, this, [this, generation] {
        if (init_sequence::takesPartInMaintenance(currentModelCode()))
            runInitStep(generation, "sys-time", tr("Ready"), 90);
    });
    QTimer::singleShot(1000, this, [this, generation] {
        if (!m_initRunning || generation != m_initGeneration)
            return;
        executeCommand("ftype", true);
        // Sending the command may have ended the sequence, so the flag is read again before
        // reporting.
        if (!m_initRunning)
            return;
        emit initSequenceProgress(tr("Ready"), 90);
        QTimer::singleShot(50, this, [this, generation] { runLastInitStep(generation); });
    });
}

void MachineController::runLastInitStep(uint64_t generation)
{
    if (!m_initRunning || generation != m_initGeneration)
        return;
    if (init_sequence::downloadsVisionCalibration(currentModelCode())) {
        startVisionCalibrationDownload(); // ends the sequence when it finishes
        return;
    }
    // Both signals go out with the sequence already marked as ended, so a receiver can begin a new
    // one.
    m_initRunning = false;
    emit initSequenceProgress(tr("Ready"), 100);
    emit initSequenceFinished(true, QString());
}

void MachineController::appendConsoleError(const QString& text)
{
    emit sigAppendMdiLog(text, MdiError);
}
