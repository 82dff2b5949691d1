#pragma once

#include "machine/control/ConnectionState.h"
#include "machine/control/MdiLogType.h"
#include "machine/protocol/CNCStatus.h"
#include "machine/protocol/ModuleBase.h"
#include "machine/transport/ConnectionType.h"
#include "machine/transport/DiscoveredDevice.h"
#include "machine/transport/TransState.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class AdvancedProcessingManager;
class CommandDispatcher;
class ControllerIoThread;
class ConnectionManager;
class DeviceDiscoveryService;
class FileSystemNetworkManager;
class HardwareManager;
class InitialSequence;
class MachineConnection;
class MaintenanceReminder;
class MotionController;
class SafetyManager;
class StateMachineManager;
class UsbPresenceService;
class VisionCalibrationDownload;

// The one object through which the Device-side pages reach a machine. It
// owns every machine-side manager, sets their hooks and wires their signals,
// opens and closes the connection, and runs its companions: the input/output
// thread with the status and diagnose polls, the initial sequence after each
// connection, the vision-calibration download and the maintenance reminder.
//
// The controller is a facade: the signal wiring lives in
// ControllerSignalWiring, the input/output thread in ControllerIoThread, the
// initial sequence in InitialSequence, the calibration download in
// VisionCalibrationDownload and the reminder in MaintenanceReminder, each
// owned here with its members forwarding to it.
//
// The controller and its managers live on the user-interface thread; the
// input/output thread reads the connection and runs the receive parser, whose
// signals reach the controller queued. The flags both threads touch are
// atomics.
class MachineController : public ModuleBase
{
    Q_OBJECT

public:
    explicit MachineController(QObject* parent = nullptr);
    // Runs over the given connection instead of the connection manager's
    // (tests script it); the connection manager is still created and wired.
    MachineController(QObject* parent, std::unique_ptr<MachineConnection> connection);
    ~MachineController() override;

    // Connection.
    bool open(ConnectionType type, const std::string& address);
    void close(bool manual);
    bool connectDevice(const std::string& deviceId);
    bool connectToDevice(const DiscoveredDevice& device);
    static std::string getConnectionAddress(const DiscoveredDevice& device);
    bool isConnected() const;
    ConnectionType currentConnectionType() const;

    // Commands and state.
    bool executeCommand(const std::string& command, bool quiet);
    bool isRunning() const;
    void confirmToolChange();
    void dismissSpindleWarning();
    void startSystem();
    void stopSystem();
    void resetSystem();

    // Input/output thread.
    void startIOThread();
    void stopIOThread();
    bool pollAllowed() const;
    bool ioThreadRunning() const;
    void setDiagnoseMode(bool on);
    bool diagnoseMode() const;

    // Initial sequence.
    void syncConfigTimeVersion();
    void retryInitialization();
    void startInitializationSequence();
    void updateDeviceInfo();
    bool initRunning() const;
    bool awaitingInitialStatus() const;

    // Vision calibration.
    void ensureVisionCalibrationFiles();
    void startVisionCalibrationDownload();
    void finishVisionCalibrationDownload(const QString& error);
    void resetVisionCalibration();
    void updateVisionCalibrationProgress(int percent);
    int calibrationStep() const;
    QString calibrationInputPath() const;
    QString calibrationResultPath() const;

    // Maintenance reminder.
    void beginMaintenanceSession();
    void endMaintenanceSession();
    void checkMaintenanceReminder();
    bool finishMaintenanceReminder(qulonglong sessionId, bool completed);
    qulonglong maintenanceSessionId() const;
    int maintenanceState() const;
    QString machineSerial() const;
    qint64 runningSeconds() const;

    // The managers the pages call directly.
    ConnectionManager* connectionManager() const { return m_connectionManager.get(); }
    CommandDispatcher* commandDispatcher() const { return m_commandDispatcher.get(); }
    StateMachineManager* stateMachineManager() const { return m_stateMachineManager.get(); }
    SafetyManager* safetyManager() const { return m_safetyManager.get(); }
    MotionController* motionController() const { return m_motionController.get(); }
    HardwareManager* hardwareManager() const { return m_hardwareManager.get(); }
    AdvancedProcessingManager* advancedProcessingManager() const
    {
        return m_advancedProcessingManager.get();
    }
    FileSystemNetworkManager* fileSystemManager() const { return m_fileSystemManager.get(); }
    UsbPresenceService* usbPresenceService() const { return m_usbPresenceService.get(); }
    std::shared_ptr<DeviceDiscoveryService> discoveryService() const { return m_discoveryService; }
    MachineConnection* connection() const { return m_connection.get(); }

    // Times the tests shorten.
    void setInitialStatusTimeoutMs(int milliseconds);
    void setSpindleWarningQuietMs(int64_t milliseconds) { m_spindleWarningQuietMs = milliseconds; }
    int64_t spindleWarningQuietUntilNs() const { return m_spindleWarningQuietUntil; }
    bool spindleWarningShown() const { return m_spindleWarningShown; }

public slots:
    void initialize() override;
    void cleanup() override;

    void onConnected();
    void onDisconnected();
    void onConnectionError(QString error);
    void onDataReceived(QByteArray data);
    void onStatusPollDue();
    void onDiagnosePollDue();
    void onMachineStatusUpdated(CNCStatus status);
    void onInitialStatusTimeout();
    void onConfigDownloadFinished(TransState transState, QString msg, bool isUpload);
    // The connection's transfer signals, relayed or kept by the controller.
    void onConnectionTransferProgress(int current, int total, int percent);
    void onConnectionTransferFinished(TransState transState, QString message, bool isUpload);
    void onSpindleOverheated(qlonglong heartbeatTimeUs);
    void onNormalInfoForConsole(QByteArray payload);
    void onMaintenanceStatusPacket(QByteArray payload);
    void onMaintenanceNormalInfo(QByteArray payload);
    void processIOOperations();

signals:
    void connected();
    void disconnected();
    void errorOccurred(QString error);
    void systemStarted();
    void systemStopped();
    void sigStatusDataReceived(CNCStatus data);
    void sigSpindleWarning();
    void sigMaintenanceReminder(qulonglong sessionId);
    void sigMaintenanceReminderCancelled();
    void sigSpecialToolAction(int tool, bool installing);
    void sigSpecialToolConfirmation(int tool);
    void sigUpdateUI(ConnectionType connType, int modelCode);
    void sigDiagnosePacketReceived(QByteArray data);
    void sigModelInfo(QStringList modelList);
    void sigTransferFinished(TransState transState, QString message, bool isUpload);
    void sigTransferProgress(int current, int total, int percent);
    void sigUploadCompressionProgress(int percent);
    void sigUploadChecksumStarting();
    void sigUploadTransferStarting();
    void sigResponseGCodes(std::string response);
    // A listing the machine refused, with its answer.
    void sigResponseGCodesListFailed(std::string answer);
    void sigResponseGCodesMkdir(bool success, std::string response);
    void sigResponseGCodesReNameInfo(bool success, std::string response);
    void sigResponseGCodesUpLoadFileInfo(std::string response);
    void sigResponseGCodesDeleteFile(bool success, std::string response);
    void sigCompressFileFinished(int totalFileBlocks);
    void initSequenceProgress(QString message, int progressVal);
    void initSequenceFinished(bool success, QString errorMsg);
    void sigAppendMdiLog(QString msg, MdiLogType type);
    void sigAlarmInfo(QString alarmMessage);
    void sigQueryInfo(QString queryDataMessage);
    void sigWpPairingSuccess();
    void sigConnectionState(ConnectionState state);
    void sig3DProbeDoneATC();
    void visionCalibrationFilesReady(bool success, QString error);

private:
    void construct();
    void setupCallbacks();
    void connectManagers();
    // The three steps after every successful opening.
    void afterOpened();

    void ioThreadFunction();
    void postPoll(std::atomic<bool>& pending, const char* slotName);

    std::shared_ptr<DeviceDiscoveryService> m_discoveryService;
    // The program's one presence service, shared with every other controller.
    std::shared_ptr<UsbPresenceService> m_usbPresenceService;
    std::unique_ptr<ConnectionManager> m_connectionManager;
    std::unique_ptr<CommandDispatcher> m_commandDispatcher;
    std::unique_ptr<StateMachineManager> m_stateMachineManager;
    std::shared_ptr<SafetyManager> m_safetyManager;
    std::shared_ptr<MotionController> m_motionController;
    std::shared_ptr<HardwareManager> m_hardwareManager;
    std::shared_ptr<AdvancedProcessingManager> m_advancedProcessingManager;
    std::shared_ptr<FileSystemNetworkManager> m_fileSystemManager;

    bool m_spindleWarningShown = false;
    int64_t m_spindleWarningQuietUntil = 0;

    // The link every operation goes through: the connection manager's, or
    // the one given at construction.
    std::unique_ptr<MachineConnection> m_connection;
    int64_t m_spindleWarningQuietMs = 600000;
    bool m_cleanedUp = false;
    // The initial sequence, the vision-calibration download, the maintenance
    // reminder and the input/output thread; made first, so that every path
    // that resets, ends or stops them finds them.
    std::unique_ptr<InitialSequence> m_init;
    std::unique_ptr<VisionCalibrationDownload> m_calibration;
    std::unique_ptr<MaintenanceReminder> m_maintenance;
    std::unique_ptr<ControllerIoThread> m_io;
};
