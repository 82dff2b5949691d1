/*
 * Connects the signals of the managers and of the shared CNCStateManager to the machine
 * controller, which handles them in slots or emits them again as its own. Listeners therefore need
 * to know only the controller. The functions for a manager passed in by pointer do nothing when it
 * is null. Run wireAll() once for a set of managers: these connections are not unique, so a second
 * run would deliver each signal twice. Connections without an explicit type run directly when the
 * receiver lives in the emitting thread and are queued otherwise.
 */
#include "machine/control/ControllerSignalWiring.h"

#include "machine/control/CommandDispatcher.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/ConsoleRelay.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/StateMachineManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"

// Lambdas capture the controller, never the wiring object, which is gone
// by the time they run.

namespace {

// The size is passed explicitly so that zero bytes inside the answer survive; built from the
// pointer alone, the string would end at the first one.
std::string bytesToStdString(const QByteArray& bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

void ControllerSignalWiring::wireAll()
{
    wireConnectionManager();
    wireStateManager();
    wireReceiveParser();
    wireFileSystemManager();
    wireDispatcher();
    // A local copy of the pointer for the lambda to capture; naming m_controller inside it would
    // capture this instead.
    MachineController* controller = &m_controller;
    // The controller listens to its own signal, so an error raised anywhere in it also reaches the
    // console: "timeout" appears as "Connection Failed: timeout", with the prefix translated.
    QObject::connect(controller, &MachineController::errorOccurred, controller,
                     [controller](const QString& error) {
                         emit controller->sigAppendMdiLog(
                             MachineController::tr("Connection Failed: ") + error, MdiError);
                     });
    QObject::connect(&CNCStateManager::getInstance(), &CNCStateManager::sigWpPairingSuccess,
                     controller, &MachineController::sigWpPairingSuccess);
}

void ControllerSignalWiring::wireConnectionManager()
{
    ConnectionManager* cm = m_managers.connection;
    if (!cm)
        return;
    MachineController* mc = &m_controller;
    using CM = ConnectionManager;
    using MC = MachineController;
    // The controller's slots act on these events before anything is passed on, whereas the
    // signal-to-signal connections below forward their arguments unchanged.
    QObject::connect(cm, &CM::connected, mc, &MC::onConnected);
    QObject::connect(cm, &CM::disconnected, mc, &MC::onDisconnected);
    QObject::connect(cm, &CM::errorOccurred, mc, &MC::onConnectionError);
    QObject::connect(cm, &CM::dataReceived, mc, &MC::onDataReceived);
    QObject::connect(cm, &CM::sigTransferProgress, mc, &MC::onConnectionTransferProgress);
    QObject::connect(cm, &CM::sigUploadCompressionProgress, mc, &MC::sigUploadCompressionProgress);
    QObject::connect(cm, &CM::sigUploadChecksumStarting, mc, &MC::sigUploadChecksumStarting);
    QObject::connect(cm, &CM::sigUploadTransferStarting, mc, &MC::sigUploadTransferStarting);
    // Relays the end of a page's transfer, then lets the initial sequence and
    // the calibration download take theirs.
    QObject::connect(cm, &CM::sigTransferFinished, mc, &MC::onConnectionTransferFinished);
    QObject::connect(cm, &CM::sigCompressFileFinished, mc, &MC::sigCompressFileFinished);
    QObject::connect(cm, &CM::sigMdiLog, mc, &MC::sigAppendMdiLog);
    QObject::connect(cm, &CM::sigConnectionState, mc, &MC::sigConnectionState);
}

void ControllerSignalWiring::wireStateManager()
{
    CNCStateManager* sm = &CNCStateManager::getInstance();
    MachineController* mc = &m_controller;
    using SM = CNCStateManager;
    using MC = MachineController;
    QObject::connect(sm, &SM::sigStatusUpdated, mc, &MC::onMachineStatusUpdated);
    // Queued even within one thread, so the handler runs from the event loop and not inside the
    // state manager's emitting call.
    QObject::connect(sm, &SM::sigSpindleOverheated, mc, &MC::onSpindleOverheated,
                     Qt::QueuedConnection);
    QObject::connect(sm, &SM::sigSpecialToolAction, mc, &MC::sigSpecialToolAction);
    QObject::connect(sm, &SM::sigSpecialToolConfirmation, mc, &MC::sigSpecialToolConfirmation);
    QObject::connect(sm, &SM::sigModelInfo, mc, &MC::sigModelInfo);
}

void ControllerSignalWiring::wireReceiveParser()
{
    StateMachineManager* parser = m_managers.parser;
    if (!parser)
        return;
    MachineController* mc = &m_controller;
    using P = StateMachineManager;
    using MC = MachineController;
    QObject::connect(parser, &P::sigAlarmInfo, mc, &MC::sigAlarmInfo);
    // Goes straight from the parser to the connection manager, past the controller, and so needs
    // both to exist.
    if (m_managers.connection)
        QObject::connect(parser, &P::sigSuppressAutoReconnect, m_managers.connection,
                         &ConnectionManager::suppressAutoReconnect);
    QObject::connect(parser, &P::sigQueryInfo, mc, &MC::sigQueryInfo);
    // A lambda, because sigUpdateUI also carries the connection type, which is read when the model
    // code arrives and not when the wiring is made. The sender is the state manager, yet the
    // connection is made only when there is a parser.
    QObject::connect(
        &CNCStateManager::getInstance(), &CNCStateManager::sendMachineType, mc,
        [mc](int modelCode) { emit mc->sigUpdateUI(mc->currentConnectionType(), modelCode); });
    // The file system manager gets the load frames and also the ordinary information replies,
    // which the console and the dispatcher receive as well.
    if (FileSystemNetworkManager* fs = m_managers.fileSystem) {
        using FS = FileSystemNetworkManager;
        QObject::connect(parser, &P::loadInfoReceived, fs, &FS::onLoadInfo);
        QObject::connect(parser, &P::loadFinished, fs, &FS::onLoadFinish);
        QObject::connect(parser, &P::loadError, fs, &FS::onLoadError);
        QObject::connect(parser, &P::normalInfoReceived, fs, &FS::onNormalInfoReceived);
    }
    QObject::connect(parser, &P::diagnosePacketReceived, mc, &MC::sigDiagnosePacketReceived);
    // The match is case-sensitive and may sit anywhere in the text, but consoleText() cuts at the
    // first zero byte, so words after one are not found.
    QObject::connect(parser, &P::normalInfoReceived, mc, [mc](const QByteArray& payload) {
        if (consoleText(payload).contains(QLatin1String("Done ATC")))
            emit mc->sig3DProbeDoneATC();
    });
    QObject::connect(parser, &P::normalInfoReceived, mc, &MC::onNormalInfoForConsole);

    // A synchronous command waits on the user-interface thread, so its reply
    // is offered to the dispatcher straight from the reading thread.
    if (CommandDispatcher* dispatcher = m_managers.dispatcher) {
        // Payloads are dropped unless a synchronous command is in flight. The direct connection
        // runs this in the emitting thread, so the dispatcher functions called here must tolerate
        // running while another thread waits in the dispatcher. As the dispatcher is also the
        // receiver, the connections end when it is destroyed.
        auto offer = [dispatcher](const QByteArray& payload) {
            if (dispatcher->IsSendSyncCmd())
                dispatcher->onRawDataReceived(payload);
        };
        QObject::connect(parser, &P::normalInfoReceived, dispatcher, offer, Qt::DirectConnection);
        QObject::connect(parser, &P::loadInfoReceived, dispatcher, offer, Qt::DirectConnection);
        QObject::connect(parser, &P::loadFinished, dispatcher, offer, Qt::DirectConnection);
    }
}

void ControllerSignalWiring::wireFileSystemManager()
{
    FileSystemNetworkManager* fs = m_managers.fileSystem;
    if (!fs)
        return;
    MachineController* mc = &m_controller;
    using FS = FileSystemNetworkManager;
    // The controller's signals carry std::string where the manager's carry QByteArray, so each of
    // these needs a converting lambda. Success flags pass through unchanged.
    QObject::connect(fs, &FS::sigResponseGCodes, mc, [mc](const QByteArray& response) {
        emit mc->sigResponseGCodes(bytesToStdString(response));
    });
    QObject::connect(fs, &FS::sigResponseGCodesListFailed, mc, [mc](const QByteArray& answer) {
        emit mc->sigResponseGCodesListFailed(bytesToStdString(answer));
    });
    QObject::connect(fs, &FS::sigResponseGCodesMkdir, mc,
                     [mc](bool success, const QByteArray& response) {
                         emit mc->sigResponseGCodesMkdir(success, bytesToStdString(response));
                     });
    QObject::connect(fs, &FS::sigResponseGCodesDeleteFile, mc,
                     [mc](bool success, const QByteArray& response) {
                         emit mc->sigResponseGCodesDeleteFile(success, bytesToStdString(response));
                     });
    QObject::connect(fs, &FS::sigResponseGCodesReNameInfo, mc,
                     [mc](bool success, const QByteArray& response) {
                         emit mc->sigResponseGCodesReNameInfo(success, bytesToStdString(response));
                     });
    QObject::connect(fs, &FS::sigResponseGCodesUpLoadFileInfo, mc,
                     [mc](const QByteArray& response) {
                         emit mc->sigResponseGCodesUpLoadFileInfo(bytesToStdString(response));
                     });
}

void ControllerSignalWiring::wireDispatcher()
{
    CommandDispatcher* dispatcher = m_managers.dispatcher;
    if (!dispatcher)
        return;
    MachineController* mc = &m_controller;
    // The dispatcher reports commands with a Wi-Fi password already masked.
    QObject::connect(dispatcher, &CommandDispatcher::commandExecuted, mc,
                     [mc](const QString& command) { emit mc->sigAppendMdiLog(command, MdiPlain); });
    // The command comes first, then the reason: "G0 X1" failing with "timeout" is logged as the
    // error line "G0 X1 send error: timeout".
    QObject::connect(dispatcher, &CommandDispatcher::commandFailed, mc,
                     [mc](const QString& command, const QString& error) {
                         emit mc->sigAppendMdiLog(command + " send error: " + error, MdiError);
                     });
}
