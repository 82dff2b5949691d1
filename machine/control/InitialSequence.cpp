/*
 * Runs the exchange that follows a connection, in stages driven from outside. start asks for a
 * status under a timeout, takeFirstStatus accepts the answer, startDownload fetches the
 * configuration, and onConfigDownloaded parses it and sets off a chain of timed commands.
 * m_awaitingStatus marks the first stage and m_running the later ones, while m_generation ties
 * delayed steps to the run that scheduled them. Success and failure are reported through the
 * controller's initSequenceFinished, but stop and abandon end a run without a signal.
 */
#include "machine/control/InitialSequence.h"

#include "base/Clock.h"
#include "machine/control/CommandDispatcher.h"
#include "machine/control/InitSequenceSteps.h"
#include "machine/control/MachineConnection.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

// The texts keep the controller's translation context (MachineController::tr).

namespace {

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

// The timer is a child of the controller, which therefore deletes it, and its timeout goes to the
// controller's slot.
InitialSequence::InitialSequence(MachineController& controller)
    : m_controller(controller), m_statusTimer(new QTimer(&controller))
{
    m_statusTimer->setSingleShot(true);
    QObject::connect(m_statusTimer, &QTimer::timeout, &controller,
                     &MachineController::onInitialStatusTimeout);
}

void InitialSequence::start()
{
    // A start during the status wait, the download steps or a calibration download is ignored
    // without a signal, so the run under way stays the only one.
    if (m_running || m_awaitingStatus || m_controller.calibrationStep() != 0)
        return;
    CommandDispatcher* dispatcher = m_controller.commandDispatcher();
    if (!m_controller.isConnected() || !dispatcher) {
        emit m_controller.initSequenceFinished(
            false, MachineController::tr("Cannot initialize: Not connected."));
        return;
    }
    m_controller.resetVisionCalibration();
    m_awaitingStatus = true;
    ++m_generation;
    CNCStateManager::getInstance().reset();
    // Taken after the old state is cleared and before the query is sent, so the answer cannot
    // carry an earlier time than this.
    m_statusRequestTime = steadyNowNs();
    m_statusTimer->start(m_statusTimeoutMs);
    m_controller.logInfo(
        "Machine connected, requesting initial status before configuration download...");
    emit m_controller.initSequenceProgress(MachineController::tr("Querying machine status..."), 0);
    dispatcher->executeSingleCharCommand('?', true);
}

void InitialSequence::retry()
{
    if (m_controller.isConnected())
        start();
    else
        emit m_controller.initSequenceFinished(
            false, MachineController::tr("Cannot retry: Not connected."));
}

// Says yes once per start, because acceptance clears the waiting flag. A status stamped before the
// request is left over from earlier and is passed over, as is one whose model code is still
// negative; the wait then goes on until the timeout.
bool InitialSequence::takeFirstStatus(int64_t timestampNs, int modelCode)
{
    if (!m_awaitingStatus || timestampNs < m_statusRequestTime || modelCode < 0)
        return false;
    m_statusTimer->stop();
    m_awaitingStatus = false;
    return true;
}

void InitialSequence::onStatusTimeout()
{
    // The status may have been accepted, or the run stopped, just before this call arrives; then
    // there is nothing to report.
    if (!m_awaitingStatus)
        return;
    m_awaitingStatus = false;
    const QString text = MachineController::tr("Timed out while waiting for machine status.");
    m_controller.logError(text.toStdString());
    emit m_controller.sigAppendMdiLog(text, MdiError);
    emit m_controller.initSequenceFinished(false, text);
}

void InitialSequence::startDownload()
{
    // Set before the download is requested, so that a result delivered during the call finds the
    // run active. A refused request takes it back.
    m_running = true;
    m_controller.resetVisionCalibration();
    // The local copy's folder may not exist yet on a first run.
    const QString local = localConfigPath();
    QDir().mkpath(QFileInfo(local).absolutePath());
    MachineConnection* link = m_controller.connection();
    if (!link || !link->downloadFile(QStringLiteral("/sd/config.txt"), local, QString())) {
        m_running = false;
        emit m_controller.initSequenceFinished(
            false, MachineController::tr("Failed to start config download."));
    }
}

void InitialSequence::onConfigDownloaded(TransState transState, const QString& msg)
{
    switch (transState) {
    case DownloadAlarm:
        m_controller.resetVisionCalibration();
        // m_running falls before the finished signal here and in the other failure paths, because
        // a slot that calls retry at once would otherwise be turned away by start.
        m_running = false;
        // The Device page recognises this marker; it is never translated.
        emit m_controller.initSequenceFinished(false, QStringLiteral("RECV_MACHINE_Transferring"));
        return;
    case DownloadSuccess:
    // An unchanged file counts as success: the local copy is parsed just like a fresh one.
    case DownloadSameMD5:
        emit m_controller.initSequenceProgress(MachineController::tr("Parsing configuration..."),
                                               0);
        if (CNCStateManager::getInstance().loadConfigFile(localConfigPath())) {
            emit m_controller.initSequenceProgress(
                MachineController::tr("Synchronize version and time..."), 40);
            updateDeviceInfo();
        } else {
            m_running = false;
            const QString text = MachineController::tr("Failed to parse config file.");
            emit m_controller.initSequenceFinished(false, text);
            emit m_controller.sigAppendMdiLog(text, MdiError);
        }
        return;
    default:
        m_running = false;
        emit m_controller.initSequenceFinished(false, msg);
        return;
    }
}

void InitialSequence::runStep(uint64_t generation, const char* command, const QString& progress,
                              int value)
{
    // Delayed steps are not cancelled, so each one checks whether it still belongs. If run 3 is
    // stopped and run 4 starts within a second, the steps left from run 3 find generation 4 and do
    // nothing.
    if (!m_running || generation != m_generation)
        return;
    m_controller.executeCommand(command, true);
    if (!progress.isEmpty())
        emit m_controller.initSequenceProgress(progress, value);
}

void InitialSequence::updateDeviceInfo()
{
    // With the controller as context, Qt drops the pending steps when the controller is destroyed.
    // The steps also use this object, so it has to live as long as they can fire.
    MachineController* context = &m_controller;
    const uint64_t generation = m_generation;
    QTimer::singleShot(500, context, [this, generation] {
        if (!m_running || generation != m_generation)
            return;
        // The clock is read when the step fires, not when it is scheduled, so the time sent is not
        // half a second old.
        m_controller.executeCommand(init_sequence::timeCommand(QDateTime::currentDateTime()), true);
        emit m_controller.initSequenceProgress(MachineController::tr("Sync time..."), 50);
    });
    QTimer::singleShot(550, context,
                       [this, generation] { runStep(generation, "time", QString(), 0); });
    QTimer::singleShot(600, context, [this, generation] {
        runStep(generation, "model", MachineController::tr("Get model..."), 60);
    });
    QTimer::singleShot(700, context, [this, generation] {
        runStep(generation, "version", MachineController::tr("Get version..."), 70);
    });
    QTimer::singleShot(900, context, [this, generation] {
        // The model is looked up only now, 300 ms after the "model" command, to give its answer
        // time to arrive. Looking it up when the steps are scheduled would miss that answer.
        const bool camera = init_sequence::takesPartInMaintenance(currentModelCode());
        runStep(generation, camera ? "sn-get" : "M482.4", MachineController::tr("Ready"), 80);
    });
    QTimer::singleShot(950, context, [this, generation] {
        if (init_sequence::takesPartInMaintenance(currentModelCode()))
            runStep(generation, "sys-time", MachineController::tr("Ready"), 90);
    });
    QTimer::singleShot(1000, context, [this, context, generation] {
        if (!m_running || generation != m_generation)
            return;
        m_controller.executeCommand("ftype", true);
        // Checked again because sending the command may itself have led to a stop, after which no
        // progress should be shown.
        if (!m_running)
            return;
        emit m_controller.initSequenceProgress(MachineController::tr("Ready"), 90);
        QTimer::singleShot(50, context, [this, generation] { runLastStep(generation); });
    });
}

void InitialSequence::runLastStep(uint64_t generation)
{
    if (!m_running || generation != m_generation)
        return;
    if (init_sequence::downloadsVisionCalibration(currentModelCode())) {
        // m_running stays set during this download, so start keeps refusing a second run until it
        // ends.
        m_controller.startVisionCalibrationDownload(); // ends the sequence when it finishes
        return;
    }
    m_running = false;
    emit m_controller.initSequenceProgress(MachineController::tr("Ready"), 100);
    emit m_controller.initSequenceFinished(true, QString());
}

void InitialSequence::stop()
{
    // Pending steps are left to fire and find m_running false. The generation need not change
    // here, since the next start raises it.
    m_statusTimer->stop();
    m_awaitingStatus = false;
    m_running = false;
}

bool InitialSequence::abandon()
{
    // Read before stop clears both flags, so the caller learns whether a run was cut short and can
    // report it.
    const bool underWay = m_running || m_awaitingStatus;
    stop();
    return underWay;
}
