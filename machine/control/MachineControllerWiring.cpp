// The controller's signal wiring, its slots for the connection's events, the
// spindle warning and the console relay of information reports.
#include "MachineController.h"

#include "CNCStateManager.h"
#include "CommandDispatcher.h"
#include "ConnectionManager.h"
#include "ConsoleRelay.h"
#include "FileSystemNetworkManager.h"
#include "StateMachineManager.h"

#include <QTimer>

namespace {

std::string toStdString(const QByteArray& bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

void MachineController::connectManagers()
{
    connectConnectionManager();
    connectStateManager();
    connectReceiveParser();
    connectFileSystemManager();
    connectDispatcher();
    connect(this, &MachineController::errorOccurred, this, [this](const QString& error) {
        emit sigAppendMdiLog(tr("Connection Failed: ") + error, MdiError);
    });
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigWpPairingSuccess, this,
            &MachineController::sigWpPairingSuccess);
    logInfo("Manager signal connections established");
}

void MachineController::connectConnectionManager()
{
    ConnectionManager* cm = m_connectionManager.get();
    if (!cm)
        return;
    using CM = ConnectionManager;
    connect(cm, &CM::connected, this, &MachineController::onConnected);
    connect(cm, &CM::disconnected, this, &MachineController::onDisconnected);
    connect(cm, &CM::errorOccurred, this, &MachineController::onConnectionError);
    connect(cm, &CM::dataReceived, this, &MachineController::onDataReceived);
    connect(cm, &CM::sigTransferProgress, this, &MachineController::onConnectionTransferProgress);
    connect(cm, &CM::sigUploadCompressionProgress, this,
            &MachineController::sigUploadCompressionProgress);
    connect(cm, &CM::sigUploadChecksumStarting, this,
            &MachineController::sigUploadChecksumStarting);
    connect(cm, &CM::sigUploadTransferStarting, this,
            &MachineController::sigUploadTransferStarting);
    // Relays the end of a page's transfer, then lets the initial sequence and
    // the calibration download take theirs.
    connect(cm, &CM::sigTransferFinished, this, &MachineController::onConnectionTransferFinished);
    connect(cm, &CM::sigCompressFileFinished, this, &MachineController::sigCompressFileFinished);
    connect(cm, &CM::sigMdiLog, this, &MachineController::sigAppendMdiLog);
    connect(cm, &CM::sigConnectionState, this, &MachineController::sigConnectionState);
}

void MachineController::connectStateManager()
{
    CNCStateManager* sm = &CNCStateManager::getInstance();
    using SM = CNCStateManager;
    connect(sm, &SM::sigStatusUpdated, this, &MachineController::onMachineStatusUpdated);
    connect(sm, &SM::sigSpindleOverheated, this, &MachineController::onSpindleOverheated,
            Qt::QueuedConnection);
    connect(sm, &SM::sigSpecialToolAction, this, &MachineController::sigSpecialToolAction);
    connect(sm, &SM::sigSpecialToolConfirmation, this,
            &MachineController::sigSpecialToolConfirmation);
    connect(sm, &SM::sigModelInfo, this, &MachineController::sigModelInfo);
}

void MachineController::connectReceiveParser()
{
    StateMachineManager* parser = m_stateMachineManager.get();
    if (!parser)
        return;
    using P = StateMachineManager;
    connect(parser, &P::sigAlarmInfo, this, &MachineController::sigAlarmInfo);
    if (m_connectionManager)
        connect(parser, &P::sigSuppressAutoReconnect, m_connectionManager.get(),
                &ConnectionManager::suppressAutoReconnect);
    connect(parser, &P::sigQueryInfo, this, &MachineController::sigQueryInfo);
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sendMachineType, this,
            [this](int modelCode) { emit sigUpdateUI(currentConnectionType(), modelCode); });
    if (FileSystemNetworkManager* fs = m_fileSystemManager.get()) {
        using FS = FileSystemNetworkManager;
        connect(parser, &P::loadInfoReceived, fs, &FS::onLoadInfo);
        connect(parser, &P::loadFinished, fs, &FS::onLoadFinish);
        connect(parser, &P::loadError, fs, &FS::onLoadError);
        connect(parser, &P::normalInfoReceived, fs, &FS::onNormalInfoReceived);
    }
    connect(parser, &P::diagnosePacketReceived, this,
            &MachineController::sigDiagnosePacketReceived);
    connect(parser, &P::normalInfoReceived, this, [this](const QByteArray& payload) {
        if (consoleText(payload).contains(QLatin1String("Done ATC")))
            emit sig3DProbeDoneATC();
    });
    connect(parser, &P::normalInfoReceived, this, &MachineController::onNormalInfoForConsole);

    // A synchronous command waits on the user-interface thread, so its reply
    // is offered to the dispatcher straight from the reading thread.
    if (CommandDispatcher* dispatcher = m_commandDispatcher.get()) {
        auto offer = [dispatcher](const QByteArray& payload) {
            if (dispatcher->IsSendSyncCmd())
                dispatcher->onRawDataReceived(payload);
        };
        connect(parser, &P::normalInfoReceived, dispatcher, offer, Qt::DirectConnection);
        connect(parser, &P::loadInfoReceived, dispatcher, offer, Qt::DirectConnection);
        connect(parser, &P::loadFinished, dispatcher, offer, Qt::DirectConnection);
    }
}

void MachineController::connectFileSystemManager()
{
    FileSystemNetworkManager* fs = m_fileSystemManager.get();
    if (!fs)
        return;
    using FS = FileSystemNetworkManager;
    connect(fs, &FS::sigResponseGCodes, this,
            [this](const QByteArray& response) { emit sigResponseGCodes(toStdString(response)); });
    connect(fs, &FS::sigResponseGCodesMkdir, this,
            [this](bool success, const QByteArray& response) {
                emit sigResponseGCodesMkdir(success, toStdString(response));
            });
    connect(fs, &FS::sigResponseGCodesDeleteFile, this,
            [this](bool success, const QByteArray& response) {
                emit sigResponseGCodesDeleteFile(success, toStdString(response));
            });
    connect(fs, &FS::sigResponseGCodesReNameInfo, this,
            [this](bool success, const QByteArray& response) {
                emit sigResponseGCodesReNameInfo(success, toStdString(response));
            });
    connect(fs, &FS::sigResponseGCodesUpLoadFileInfo, this, [this](const QByteArray& response) {
        emit sigResponseGCodesUpLoadFileInfo(toStdString(response));
    });
}

void MachineController::connectDispatcher()
{
    CommandDispatcher* dispatcher = m_commandDispatcher.get();
    if (!dispatcher)
        return;
    // The dispatcher reports commands with a Wi-Fi password already masked.
    connect(dispatcher, &CommandDispatcher::commandExecuted, this,
            [this](const QString& command) { emit sigAppendMdiLog(command, MdiPlain); });
    connect(dispatcher, &CommandDispatcher::commandFailed, this,
            [this](const QString& command, const QString& error) {
                emit sigAppendMdiLog(command + " send error: " + error, MdiError);
            });
}

// ---- the connection's events ------------------------------------------------

void MachineController::onConnected()
{
    logInfo("Machine connected");
    emit connected();
    emit sigAppendMdiLog(tr("Connected to machine!"), MdiInfo);
}

void MachineController::onDisconnected()
{
    endMaintenanceSession();
    m_spindleWarningShown = false;
    m_spindleWarningQuietUntil = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count();
    const bool sequenceUnderWay = m_initRunning || m_awaitingInitialStatus;
    m_initRunning = false;
    m_awaitingInitialStatus = false;
    resetVisionCalibration();
    m_initialStatusTimer->stop();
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
    if (m_initRunning)
        updateVisionCalibrationProgress(percent);
    else if (m_calibrationStep == 0)
        emit sigTransferProgress(current, total, percent);
}

void MachineController::onConnectionTransferFinished(TransState transState, QString message,
                                                     bool isUpload)
{
    if (!m_initRunning && m_calibrationStep == 0)
        emit sigTransferFinished(transState, message, isUpload);
    onConfigDownloadFinished(transState, message, isUpload);
}

// ---- spindle warning and console relay -------------------------------------

void MachineController::onSpindleOverheated(qlonglong heartbeatTimeUs)
{
    if (!isConnected() || m_spindleWarningShown)
        return;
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
