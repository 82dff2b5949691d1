// The controller's signal wiring (done by ControllerSignalWiring), its slots
// for the connection's events, the spindle warning and the console relay of
// information reports.
#include "machine/control/MachineController.h"

#include "machine/control/ConsoleRelay.h"
#include "machine/control/ControllerSignalWiring.h"
#include "machine/control/InitialSequence.h"
#include "machine/control/VisionCalibrationDownload.h"

#include <QTimer>

void MachineController::connectManagers()
{
    // The managers are lent as raw pointers, so ownership stays with the controller's members. The
    // wiring object itself is a temporary that ends with this statement.
    ControllerSignalWiring(*this, {m_connectionManager.get(), m_stateMachineManager.get(),
                                   m_fileSystemManager.get(), m_commandDispatcher.get()})
        .wireAll();
    logInfo("Manager signal connections established");
}

// ---- the connection's events ------------------------------------------------

void MachineController::onConnected()
{
    // The link is open; the console says "Connected" once the machine
    // answers the start-up's first status request.
    logInfo("Machine connected");
    emit connected();
}

void MachineController::onDisconnected()
{
    // Maintenance ends first, which withdraws a reminder still on screen before disconnected()
    // goes out.
    endMaintenanceSession();
    m_spindleWarningShown = false;
    // Steady-clock nanoseconds of this moment. A heartbeat stamped earlier but delivered late
    // can't raise the spindle warning in the next connection, although the shown flag has just
    // been cleared.
    m_spindleWarningQuietUntil = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count();
    // The result is kept because the listeners hear of the aborted sequence further down, after
    // the calibration state is reset and before disconnected().
    const bool sequenceUnderWay = m_init->abandon();
    resetVisionCalibration();
    logInfo("Machine disconnected");
    if (sequenceUnderWay)
        emit initSequenceFinished(false, tr("Disconnected during initialization."));
    emit disconnected();
}

void MachineController::onConnectionError(QString error)
{
    logError("Connection error: " + error.toStdString());
    emit errorOccurred(error);
}

void MachineController::onDataReceived(QByteArray data)
{
    logDebug("Data received: " + std::to_string(data.size()) + " bytes");
}

void MachineController::onConnectionTransferProgress(int current, int total, int percent)
{
    // While the initial sequence runs, a transfer counts towards the vision calibration's
    // progress. Outside it, a calibration step other than 0 keeps the progress from the general
    // signal.
    if (m_init->running())
        updateVisionCalibrationProgress(percent);
    else if (m_calibration->step() == 0)
        emit sigTransferProgress(current, total, percent);
}

void MachineController::onConnectionTransferFinished(TransState transState, QString message,
                                                     bool isUpload)
{
    // The same two conditions hold back the general result, but onConfigDownloadFinished gets the
    // outcome in either case.
    if (!m_init->running() && m_calibration->step() == 0)
        emit sigTransferFinished(transState, message, isUpload);
    onConfigDownloadFinished(transState, message, isUpload);
}

// ---- spindle warning and console relay -------------------------------------

void MachineController::onSpindleOverheated(qlonglong heartbeatTimeUs)
{
    // One warning per connection: the flag set below stays until onDisconnected clears it.
    if (!isConnected() || m_spindleWarningShown)
        return;
    // The heartbeat is in microseconds and the mark in nanoseconds: 5000000 becomes 5000000000 and
    // is dropped if the mark is any later.
    if (int64_t(heartbeatTimeUs) * 1000 < m_spindleWarningQuietUntil)
        return;
    m_spindleWarningShown = true;
    emit sigSpindleWarning();
}

void MachineController::onNormalInfoForConsole(QByteArray payload)
{
    const QString line = consoleText(payload);
    if (const auto kind = consoleLineKind(line))
        emit sigAppendMdiLog(line, *kind);
}
