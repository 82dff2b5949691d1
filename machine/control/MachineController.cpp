// The controller's construction, hooks, clean-up, connection and commands.
// Its companions' members forward in MachineControllerCompanions.cpp.
#include "machine/control/MachineController.h"
#include "base/Clock.h"

#include "machine/ble/BleWorker.h"
#include "machine/control/AdvancedProcessingManager.h"
#include "machine/control/CommandDispatcher.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/ConnectionManagerLink.h"
#include "machine/control/ControllerIoThread.h"
#include "machine/control/DeviceAddress.h"
#include "machine/control/HardwareManager.h"
#include "machine/control/InitialSequence.h"
#include "machine/control/MachineControlMetaTypes.h"
#include "machine/control/MaintenanceReminder.h"
#include "machine/control/MotionController.h"
#include "machine/control/SafetyManager.h"
#include "machine/control/VisionCalibrationDownload.h"
#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/UsbPresenceService.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/StateMachineManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"

#include <QDebug>

#include <chrono>

// Leaves m_connection null, which makes initialize() create the link over the connection manager.
MachineController::MachineController(QObject* parent) : ModuleBase(parent)
{
    construct();
}

MachineController::MachineController(QObject* parent, std::unique_ptr<MachineConnection> connection)
    : ModuleBase(parent), m_connection(std::move(connection))
{
    construct();
}

// The companions come before initialize(), whose wiring may reach members that forward to them.
// The calibration download holds a reference to the sequence's running flag, so m_init has to be
// made first and must outlive it.
void MachineController::construct()
{
    m_init = std::make_unique<InitialSequence>(*this);
    m_calibration = std::make_unique<VisionCalibrationDownload>(*this, m_init->runningFlag());
    m_maintenance = std::make_unique<MaintenanceReminder>(*this);
    m_io = std::make_unique<ControllerIoThread>(*this);
    registerMachineMetaTypes();
    initialize();
    connect(
        this, &MachineController::initSequenceFinished, this,
        [this](bool success, const QString&) { m_maintenance->onInitSequenceFinished(success); });
}

MachineController::~MachineController()
{
    // Repeats nothing if cleanup() was already called, thanks to its m_cleanedUp guard.
    cleanup();
}

void MachineController::initialize()
{
    m_discoveryService = std::make_shared<DeviceDiscoveryService>();
    m_connectionManager = std::make_unique<ConnectionManager>();
    // The link and the dispatcher below are built on raw pointers, to the connection manager and
    // to the link; cleanup() therefore destroys them in the opposite order.
    if (!m_connection)
        m_connection = std::make_unique<ConnectionManagerLink>(m_connectionManager.get());
    m_usbPresenceService = UsbPresenceService::shared();
    m_commandDispatcher = std::make_unique<CommandDispatcher>(m_connection.get());
    m_stateMachineManager = std::make_unique<StateMachineManager>();
    m_safetyManager = std::make_shared<SafetyManager>();
    m_motionController = std::make_shared<MotionController>(this, m_safetyManager.get());
    m_hardwareManager = std::make_shared<HardwareManager>();
    m_advancedProcessingManager = std::make_shared<AdvancedProcessingManager>();
    m_fileSystemManager = std::make_shared<FileSystemNetworkManager>();
    // Hooks and signal wiring come last because both need the managers created above.
    setupCallbacks();
    connectManagers();
    logInfo("MachineController initialized with all sub-managers");
}

void MachineController::setupCallbacks()
{
    // Not the safety manager, and not the motion controller, which sends
    // through executeCommand itself.
    ModuleBase* managers[] = {m_connectionManager.get(),         m_commandDispatcher.get(),
                              m_stateMachineManager.get(),       m_hardwareManager.get(),
                              m_advancedProcessingManager.get(), m_fileSystemManager.get()};
    for (ModuleBase* manager : managers) {
        if (!manager)
            continue;
        // A manager's command takes the same path as one from a page, so it is dropped with a
        // warning while no machine is connected.
        manager->setCommandExecutor(
            [this](const std::string& command) { executeCommand(command, false); });
        manager->setMessageCallback(
            [this](int code, const std::string& text) { sendMessage(code, text); });
        manager->setLogCallback(
            [this](LogLevel level, const std::string& text) { log(level, text); });
    }
    logInfo("All manager callbacks setup completed");
}

// Takes everything down in dependency order: first what could still start work or deliver signals,
// then the link and its thread, and the managers last. The controller cannot be used for a
// connection afterwards, since m_connection is gone.
void MachineController::cleanup()
{
    if (m_cleanedUp)
        return;
    m_cleanedUp = true;
    m_usbPresenceService.reset();
    m_init->stop();
    resetVisionCalibration();
    // The state manager is reached through a shared instance and not owned here, so its signals to
    // this controller have to be cut before the managers they may lead to are destroyed.
    CNCStateManager::getInstance().disconnect(this);
    if (m_stateMachineManager)
        m_stateMachineManager->disconnect(this);
    // The thread is asked to stop before the link closes under it, and stopIOThread() follows
    // before the connection it reads is destroyed. close() keeps the same order.
    m_io->requestStop();
    if (m_connection)
        m_connection->close(true);
    stopIOThread();
    if (m_commandDispatcher)
        m_commandDispatcher->clearCommandQueue();
    // The motion controller was given a raw pointer to the safety manager, so it goes first;
    // likewise the dispatcher goes before the connection and the connection before its manager.
    m_motionController.reset();
    m_safetyManager.reset();
    m_stateMachineManager.reset();
    m_commandDispatcher.reset();
    m_connection.reset();
    m_connectionManager.reset();
    m_hardwareManager.reset();
    m_advancedProcessingManager.reset();
    m_fileSystemManager.reset();
    m_discoveryService.reset();
    BleWorker::instance()->shutdown();
    logInfo("MachineController cleaned up");
}

// ---- connection ------------------------------------------------------------

void MachineController::afterOpened()
{
    // The input/output thread reads the connection, so it is started before the sequence that
    // waits for the machine's first status.
    startIOThread();
    logInfo("Connection opened successfully");
    syncConfigTimeVersion();
}

bool MachineController::open(ConnectionType type, const std::string& address)
{
    qDebug() << "open"
             << "start open";
    // An open link is closed in full first, which also ends its maintenance session, initial
    // sequence and calibration download before the new one starts its own.
    if (isConnected()) {
        logWarn("Already connected, closing existing connection");
        close(true);
    }
    if (!m_connection || !m_connection->open(type, address))
        return false;
    afterOpened();
    return true;
}

// Ends the work tied to this connection before the link goes. The managers stay, so open() can be
// called again, unlike after cleanup().
void MachineController::close(bool manual)
{
    endMaintenanceSession();
    m_init->stop();
    resetVisionCalibration();
    m_io->requestStop();
    if (m_connection)
        m_connection->close(manual);
    stopIOThread();
    logInfo("Machine controller closed");
}

bool MachineController::connectDevice(const std::string& deviceId)
{
    if (!m_discoveryService) {
        logError("Discovery service not available");
        return false;
    }
    const DiscoveredDevice device = m_discoveryService->getDeviceById(deviceId);
    // An empty id is how a failed lookup shows itself.
    if (device.id.empty()) {
        logError("Device not found: " + deviceId);
        return false;
    }
    if (!m_connection || !m_connection->connectToDevice(device))
        return false;
    afterOpened();
    return true;
}

// Opens by transport type and an address worked out from the device, whereas connectDevice() looks
// the device up by id and passes the whole record to the connection.
bool MachineController::connectToDevice(const DiscoveredDevice& device)
{
    if (device.id.empty()) {
        logError("Invalid device: empty ID");
        return false;
    }
    logInfo("Connecting to device: " + device.name + " [" + device.id + "]" + " via " +
            device_address::transportName(device.type));
    const std::string address = getConnectionAddress(device);
    if (address.empty()) {
        logError("Cannot determine connection address for device: " + device.id);
        return false;
    }
    if (!m_connection || !m_connection->open(device.type, address))
        return false;
    afterOpened();
    return true;
}

std::string MachineController::getConnectionAddress(const DiscoveredDevice& device)
{
    return device_address::of(device);
}

bool MachineController::isConnected() const
{
    return m_connection && m_connection->isConnected();
}

ConnectionType MachineController::currentConnectionType() const
{
    // USB is also the answer when there is no connection object, so this value alone does not show
    // that a link exists; isConnected() does.
    return m_connection ? m_connection->currentConnectionType() : ConnectionType::USB;
}

// ---- commands and state ----------------------------------------------------

bool MachineController::executeCommand(const std::string& command, bool quiet)
{
    // An empty command is turned away here too. A true result means the command was handed to the
    // dispatcher, not that the machine has carried it out.
    if (!m_connection || !m_connection->isConnected() || command.empty()) {
        Logger::warn("Not connected to machine");
        return false;
    }
    if (!m_commandDispatcher)
        return false;
    m_commandDispatcher->executeCommand(command, quiet);
    return true;
}

bool MachineController::isRunning() const
{
    // Either an active Xmodem transfer or the dispatcher's synchronous command is enough to count
    // as running.
    return (m_connection && m_connection->isXmodemActive()) ||
           (m_commandDispatcher && m_commandDispatcher->IsSendSyncCmd());
}

void MachineController::confirmToolChange()
{
    executeCommand("M490.2", false);
    logInfo("Tool change confirmed by user.");
}

void MachineController::dismissSpindleWarning()
{
    // Without a warning on show there is nothing to dismiss, and a stray call must not begin or
    // extend the quiet time.
    if (!m_spindleWarningShown)
        return;
    m_spindleWarningShown = false;
    // Milliseconds become nanoseconds to match the steady clock: the default 600000 gives
    // 600000000000 ns, ten minutes from now. The product is computed in 64 bits, as an int could
    // not hold it.
    m_spindleWarningQuietUntil = steadyNowNs() + m_spindleWarningQuietMs * 1000000;
}

void MachineController::startSystem()
{
    // Only announces the start; the input/output thread is started by afterOpened() once a link is
    // open.
    emit systemStarted();
    logInfo("System started");
}

void MachineController::stopSystem()
{
    stopIOThread();
    emit systemStopped();
    logInfo("System stopped");
}

// Listeners see a stop followed by a start, with the link closed, the queue emptied and the state
// machine reset in between. Nothing here reopens the link, so a new connection has to be made
// afterwards.
void MachineController::resetSystem()
{
    stopIOThread();
    emit systemStopped();
    logInfo("System stopped");
    if (m_connection)
        m_connection->close(true);
    // Commands still waiting were meant for the connection just closed and must not go out on the
    // next one.
    if (m_commandDispatcher)
        m_commandDispatcher->clearCommandQueue();
    if (m_stateMachineManager)
        m_stateMachineManager->resetStateMachine();
    emit systemStarted();
    logInfo("System started");
    logInfo("System reset");
}
