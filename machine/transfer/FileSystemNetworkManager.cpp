/*
 * Turns requests for files, transfers, Wi-Fi and configuration into command lines for
 * executeCommand and keeps track of what is in progress. Arguments are checked first, and load or
 * transfer state is set before the command goes out, so that it is ready when a reply comes. Slow
 * operations also start a load with a time limit; isParsing tells whether it still runs and ends
 * it when overdue. Several signals report that a command was handed on, not that the machine has
 * carried it out.
 */
#include "machine/transfer/FileSystemNetworkManager.h"
#include "machine/transfer/Utf8QString.h"

#include "machine/protocol/Logger.h"
#include "machine/protocol/MachineArgumentEscape.h"
#include "machine/transfer/FileSystemCommandText.h"

#include <chrono>

FileSystemNetworkManager::FileSystemNetworkManager(QObject* parent) : ModuleBase(parent)
{
    // Registered by name so that signals carrying these types can be delivered through queued
    // connections between threads.
    qRegisterMetaType<DirectoryListing>("DirectoryListing");
    qRegisterMetaType<QList<WiFiNetwork>>("QList<WiFiNetwork>");
    initialize();
}

FileSystemNetworkManager::~FileSystemNetworkManager()
{
    logInfo("FileSystemNetworkManager cleaned up");
}

// Also runs from the constructor, where an override in a derived class would not be reached.
void FileSystemNetworkManager::initialize()
{
    m_currentDirectory = "/";
    m_fileCache.clear();
    m_listingInProgress = false;
    m_transferInProgress = false;
    m_transferProgress = 0;
    m_transferOperation.clear();
    m_transferFile.clear();
    m_currentNetwork = WiFiNetwork();
    m_signalStrength = 0;
    m_scannedNetworks.clear();
    m_wifiScanInProgress = false;
    m_wifiConnectInProgress = false;
    m_wifiDisconnectInProgress = false;
    m_configMap.clear();
    m_configLoadInProgress = false;
    logInfo("FileSystemNetworkManager initialized");
}

void FileSystemNetworkManager::cleanup()
{
    logInfo("FileSystemNetworkManager cleaned up");
}

void FileSystemNetworkManager::setClock(std::shared_ptr<Clock> clock)
{
    // Null selects the steady clock, because now() uses m_clock without testing it.
    m_clock = clock ? std::move(clock) : Clock::steady();
}

int64_t FileSystemNetworkManager::now() const
{
    return m_clock->now();
}

// Takes pointers because an initializer list of strings would copy each one; they must not be
// null. Stops at the first bad argument, and the caller must then return without sending or
// changing state.
bool FileSystemNetworkManager::argumentsAreSafe(std::initializer_list<const std::string*> arguments)
{
    for (const std::string* argument : arguments)
        if (fs_command::breaksCommandLine(*argument)) {
            // The argument itself is left out of the message, which keeps a refused Wi-Fi password
            // out of the log.
            logError("Argument holds a control character, command not sent");
            return false;
        }
    return true;
}

// Sets two records of the operation. finishLoadOperation and a timeout clear only the load's own;
// m_pendingOperation keeps its value until it is set anew or resetOpCode clears it.
void FileSystemNetworkManager::startLoad(OperationType operation, int timeoutMs)
{
    m_pendingOperation = operation;
    beginLoadOperation(operation, timeoutMs);
}

// ---- file system ------------------------------------------------------------------

void FileSystemNetworkManager::listDirectory(const std::string& path, bool detailed)
{
    // An empty path means the current directory, and the check below covers whichever of the two
    // is used.
    const std::string target = path.empty() ? m_currentDirectory : path;
    if (!argumentsAreSafe({&target}))
        return;
    if (m_listingInProgress)
        logError("Directory listing already in progress");
    // Emptied before the command is sent, so that text left from an earlier reply is not taken for
    // part of this listing.
    m_replyBuffer.clear();
    m_listingInProgress = true;
    startLoad(OP_LIST, kFileLoadTimeoutMs);
    executeCommand(buildListCommand(target, detailed));
    logInfo("Listing directory: " + target);
}

// Tests for empty first, so the log shows the caller's own message, and then for control bytes. On
// false the reason is already logged and the caller just returns.
bool FileSystemNetworkManager::pathIsSendable(const std::string& path,
                                              const std::string& emptyMessage)
{
    if (path.empty()) {
        logError(emptyMessage);
        return false;
    }
    return argumentsAreSafe({&path});
}

// Shared end of the delete, move and create requests, which must have checked their arguments
// before. The load starts ahead of the command, so isParsing already covers it when it goes out.
void FileSystemNetworkManager::runFileOperation(OperationType operation, const std::string& command,
                                                const std::string& logText,
                                                const QString& completedName)
{
    startLoad(operation, kFileLoadTimeoutMs);
    executeCommand(command);
    logInfo(logText);
    // The true says that the command was handed on; nothing in this method reads a reply.
    emit fileOperationCompleted(completedName, true);
}

void FileSystemNetworkManager::viewFile(const std::string& filename)
{
    if (!pathIsSendable(filename, "Filename cannot be empty"))
        return;
    // Starts no load, so isParsing does not change and no time limit applies.
    executeCommand(buildFileCommand("cat", filename));
    logInfo("Viewing file: " + filename);
}

void FileSystemNetworkManager::deleteFile(const std::string& path)
{
    if (!pathIsSendable(path, "Path cannot be empty"))
        return;
    runFileOperation(OP_DELETE, buildFileCommand("rm", path), "Deleting file: " + path, "delete");
}

void FileSystemNetworkManager::deleteDirectory(const std::string& path)
{
    if (!pathIsSendable(path, "Path cannot be empty"))
        return;
    // Gives "rm <path> -e -r". The operation is OP_DELETE as for a file, so listeners tell the two
    // apart by the name "delete_directory".
    runFileOperation(OP_DELETE, buildFileCommand("rm", path) + " -r", "Deleting directory: " + path,
                     "delete_directory");
}

void FileSystemNetworkManager::moveFile(const std::string& source, const std::string& destination)
{
    // Tested here because pathIsSendable takes one path, and the message speaks of both.
    if (source.empty() || destination.empty()) {
        logError("Source and destination cannot be empty");
        return;
    }
    if (!argumentsAreSafe({&source, &destination}))
        return;
    runFileOperation(OP_RENAME, fs_command::move(source, destination),
                     "Moving file: " + source + " -> " + destination, "move");
}

void FileSystemNetworkManager::createDirectory(const std::string& path)
{
    if (!pathIsSendable(path, "Directory path cannot be empty"))
        return;
    runFileOperation(OP_MKDIR, buildFileCommand("mkdir", path), "Creating directory: " + path,
                     "create_directory");
}

void FileSystemNetworkManager::calculateMD5(const std::string& filename)
{
    if (!pathIsSendable(filename, "Filename cannot be empty"))
        return;
    executeCommand(buildFileCommand("md5sum", filename));
    logInfo("Calculating MD5 for: " + filename);
}

void FileSystemNetworkManager::playFile(const std::string& filename)
{
    if (!pathIsSendable(filename, "Filename cannot be empty"))
        return;
    // Built with bare because this command goes out without the trailing "-e" that
    // buildFileCommand would add.
    executeCommand(fs_command::bare("play", filename));
    logInfo("Playing file: " + filename);
}

// ---- transfers ------------------------------------------------------------------------

void FileSystemNetworkManager::uploadFile(const std::string& localPath,
                                          const std::string& remotePath)
{
    // The local path has to be given but appears only in the log line; the remote path alone
    // enters the command, so it alone is checked for control bytes below.
    if (localPath.empty() || remotePath.empty()) {
        logError("Local and remote paths cannot be empty");
        return;
    }
    // Refused before startTransfer, which would overwrite the name and progress of the running
    // transfer.
    if (m_transferInProgress) {
        logError("Another transfer is in progress");
        return;
    }
    if (!argumentsAreSafe({&remotePath}))
        return;
    // Emits transferStarted before the command is sent, so directly connected slots run first.
    startTransfer("upload", remotePath);
    executeCommand(fs_command::bare("upload", remotePath));
    logInfo("Starting upload: " + localPath + " -> " + remotePath);
}

void FileSystemNetworkManager::downloadFile(const std::string& remotePath,
                                            const std::string& localPath)
{
    // Unlike in uploadFile, the local path may be empty here; it is used for the log line only.
    if (remotePath.empty()) {
        logError("Remote path cannot be empty");
        return;
    }
    if (m_transferInProgress) {
        logError("Another transfer is in progress");
        return;
    }
    if (!argumentsAreSafe({&remotePath}))
        return;
    startTransfer("download", remotePath);
    executeCommand(fs_command::bare("download", remotePath));
    logInfo("Starting download: " + remotePath + " -> " + localPath);
}

void FileSystemNetworkManager::suspendTransfer()
{
    executeCommand("suspend");
    logInfo("Suspending transfer");
}

void FileSystemNetworkManager::resumeTransfer()
{
    executeCommand("resume");
    logInfo("Resuming transfer");
}

void FileSystemNetworkManager::cancelTransfer()
{
    // Without a transfer nothing is sent, and no transferCompleted signal goes out for one that
    // never started.
    if (!m_transferInProgress)
        return;
    // Sent as a single raw byte instead of a command word. The same byte inside a path is refused
    // by argumentsAreSafe, so an argument cannot cancel a transfer.
    executeCommand(std::string(1, '\x18'));
    // Ends the transfer on this side at once, without waiting for an answer to the cancel byte.
    completeTransfer(false);
    logInfo("Transfer cancelled");
}

void FileSystemNetworkManager::abortOperation()
{
    executeCommand("abort");
    logInfo("Operation aborted");
}

// Marks the operation without starting a load, so no time limit runs; resetOpCode takes the mark
// away again.
void FileSystemNetworkManager::uploadFileSetOP()
{
    m_pendingOperation = OP_UPLOAD;
}

void FileSystemNetworkManager::resetOpCode()
{
    m_pendingOperation = OP_NONE;
}

void FileSystemNetworkManager::startTransfer(const std::string& operation,
                                             const std::string& filename)
{
    m_transferInProgress = true;
    m_transferProgress = 0;
    m_transferOperation = operation;
    m_transferFile = filename;
    emit transferStarted(qs(operation), qs(filename));
}

void FileSystemNetworkManager::updateTransferProgress(int progress)
{
    // Stored without a range check. completeTransfer uses 0 and 100 as the end values, so callers
    // should stay on that scale.
    m_transferProgress = progress;
    emit transferProgress(qs(m_transferOperation), progress);
}

// The names are cleared last because the signal still carries the operation. A transfer that fails
// at 60 ends with progress 0, a successful one with 100.
void FileSystemNetworkManager::completeTransfer(bool success)
{
    m_transferInProgress = false;
    m_transferProgress = success ? 100 : 0;
    emit transferCompleted(qs(m_transferOperation), success);
    m_transferOperation.clear();
    m_transferFile.clear();
}

// ---- machine ------------------------------------------------------------------------

void FileSystemNetworkManager::resetFirmware()
{
    // Set directly instead of through startLoad, so a reset has no time limit and isParsing does
    // not report it.
    m_pendingOperation = OP_RESET;
    executeCommand(buildResetCommand(std::string()));
    Logger::info("# reset command!");
}

void FileSystemNetworkManager::getSystemVersion()
{
    executeCommand("version");
    logInfo("Querying system version");
}

void FileSystemNetworkManager::getDeviceModel()
{
    executeCommand("model");
    logInfo("Querying device model");
}

void FileSystemNetworkManager::getFilesystemType()
{
    executeCommand("ftype");
    logInfo("Querying filesystem type");
}

void FileSystemNetworkManager::syncSystemTime()
{
    executeCommand("time sync");
    logInfo("Synchronizing system time");
}

void FileSystemNetworkManager::queryTime()
{
    executeCommand("time");
    logInfo("Querying system time");
}

void FileSystemNetworkManager::echoTest()
{
    executeCommand("echo");
    logInfo("Performing echo test");
}

// ---- Wi-Fi ----------------------------------------------------------------------------

void FileSystemNetworkManager::scanWiFiNetworks()
{
    // One scan at a time. If no reply comes, handleLoadTimeout clears this flag once isParsing
    // finds the scan overdue, and a new scan is accepted again.
    if (m_wifiScanInProgress) {
        logWarn("Busy, cannot scan wifi.");
        return;
    }
    startLoad(OP_WIFI_SCAN, kWifiLoadTimeoutMs);
    m_replyBuffer.clear();
    m_wifiScanInProgress = true;
    executeCommand("wlan -e");
    logInfo("Scanning WiFi networks...");
}

void FileSystemNetworkManager::connectToWiFi(const std::string& ssid, const std::string& password)
{
    if (ssid.empty()) {
        logError("SSID cannot be empty");
        return;
    }
    // Comes before startLoad, so a second request does not restart the time limit of the attempt
    // already running.
    if (m_wifiConnectInProgress) {
        logError("WiFi connection already in progress");
        return;
    }
    // The password is checked together with the SSID, since both end up in the same command line;
    // an empty password passes.
    if (!argumentsAreSafe({&ssid, &password}))
        return;
    startLoad(OP_WIFI_CONNECT, kWifiLoadTimeoutMs);
    m_wifiConnectInProgress = true;
    m_replyBuffer.clear();
    // The password is placed even when empty, and never logged.
    executeCommand(fs_command::join(ssid, password));
    logInfo("Connecting to WiFi: " + ssid);
}

void FileSystemNetworkManager::disconnectWiFi()
{
    if (m_wifiDisconnectInProgress) {
        logWarn("Busy, cannot disconnect wifi.");
        return;
    }
    startLoad(OP_WIFI_DISCONNECT, kWifiLoadTimeoutMs);
    m_wifiDisconnectInProgress = true;
    m_replyBuffer.clear();
    executeCommand("wlan -d disconnect");
    logInfo("Disconnecting from WiFi");
    // Emitted as soon as the command is handed on, with an empty network name, and not in answer
    // to a reply.
    emit wifiConnectionChanged(false, QString());
}

void FileSystemNetworkManager::getNetworkStatus()
{
    // Empty SSID and password are left out, which gives "wlan status -e".
    executeCommand(buildWiFiCommand("status", "", ""));
    logInfo("Querying network status");
}

// ---- configuration ----------------------------------------------------------------------

void FileSystemNetworkManager::getAllConfigurations()
{
    if (m_configLoadInProgress) {
        logError("Configuration load already in progress");
        return;
    }
    m_configLoadInProgress = true;
    executeCommand("config-get-all -e");
    logInfo("Loading all configurations");
}

void FileSystemNetworkManager::setConfiguration(const std::string& key, const std::string& value)
{
    if (key.empty()) {
        logError("Configuration key cannot be empty");
        return;
    }
    // Stricter than argumentsAreSafe because these strings are not escaped: the bytes 0x01 to
    // 0x05, allowed there, are refused here.
    if (!fs_command::configArgumentsSendable(key, value)) {
        logError(
            "Configuration key or value holds a control character or a blank, command not sent");
        return;
    }
    executeCommand(buildConfigCommand("set", key, value));
    logInfo("Setting configuration: " + key + " = " + value);
    // Carries the values that were sent, not values read back from the machine.
    emit configUpdated(qs(key), qs(value));
}

void FileSystemNetworkManager::restoreDefaultConfig()
{
    executeCommand("config-default -e");
    logInfo("Restoring default configuration");
}

void FileSystemNetworkManager::factoryReset()
{
    executeCommand("config-restore -e");
    logInfo("Performing factory reset");
}

void FileSystemNetworkManager::backupConfigurations()
{
    executeCommand("config-backup -e");
    logInfo("Backing up configurations");
}

void FileSystemNetworkManager::restoreConfigurations()
{
    // The command word of factoryReset, "config-restore", is the beginning of this one, so take
    // care not to shorten it.
    executeCommand("config-restore-backup -e");
    logInfo("Restoring configurations from backup");
}

// ---- builders and helpers -----------------------------------------------------------------

std::string FileSystemNetworkManager::buildListCommand(const std::string& path, bool detailed) const
{
    return fs_command::list(path, detailed);
}

std::string FileSystemNetworkManager::buildFileCommand(const std::string& command,
                                                       const std::string& path) const
{
    return fs_command::file(command, path);
}

std::string FileSystemNetworkManager::buildWiFiCommand(const std::string& action,
                                                       const std::string& ssid,
                                                       const std::string& password) const
{
    return fs_command::wifi(action, ssid, password);
}

std::string FileSystemNetworkManager::buildConfigCommand(const std::string& action,
                                                         const std::string& key,
                                                         const std::string& value) const
{
    return fs_command::config(action, key, value);
}

std::string FileSystemNetworkManager::buildResetCommand(std::string) const
{
    // The argument has no effect on the command; resetFirmware passes an empty string.
    return "reset";
}

std::string FileSystemNetworkManager::escapeString(const std::string& text)
{
    return escapeMachineArgument(text);
}

std::string FileSystemNetworkManager::unescapeString(const std::string& text)
{
    return unescapeMachineArgument(text);
}

std::string FileSystemNetworkManager::normalizePath(const std::string& path)
{
    return fs_command::normalizePath(path);
}

// ---- queries ----------------------------------------------------------------------------

bool FileSystemNetworkManager::fileExists(const std::string& path) const
{
    // Looks for the exact path in the cache and sends no command, so false means not cached rather
    // than absent on the machine.
    return m_fileCache.count(path) != 0;
}

int64_t FileSystemNetworkManager::getFileSize(const std::string& path) const
{
    const auto it = m_fileCache.find(path);
    // -1 marks a path that is not cached, which keeps it apart from an empty file of size 0.
    return it == m_fileCache.end() ? -1 : it->second.size;
}

bool FileSystemNetworkManager::isWiFiConnected() const
{
    return m_currentNetwork.connected;
}

std::string FileSystemNetworkManager::getCurrentSSID() const
{
    return m_currentNetwork.ssid;
}

int FileSystemNetworkManager::getSignalStrength() const
{
    return m_signalStrength;
}

int FileSystemNetworkManager::getTransferProgress() const
{
    return m_transferProgress;
}

bool FileSystemNetworkManager::isTransferInProgress() const
{
    return m_transferInProgress;
}

// ---- load operations ----------------------------------------------------------------------

void FileSystemNetworkManager::beginLoadOperation(OperationType operation, int timeoutMs)
{
    // A new load replaces the operation, limit and start time of the one before, as only one is
    // tracked.
    m_loadOperation = operation;
    m_loadTimeoutMs = timeoutMs;
    m_loadStartMs = now();
    // Set last, because isParsing tests this flag first and then relies on the start time and
    // limit.
    m_loading = true;
}

// Ends the timing only. Flags such as m_listingInProgress are not touched here; handleLoadTimeout
// clears them when a load is overdue.
void FileSystemNetworkManager::finishLoadOperation()
{
    m_loading = false;
    m_loadOperation = OP_NONE;
}

// A query with a side effect: the time limit takes effect only when this is called, so it has to
// be polled while a load runs.
bool FileSystemNetworkManager::isParsing()
{
    if (!m_loading)
        return false;
    // The limit itself still counts as running: with a start at 1000 and a limit of 5000, 6000
    // gives true and 6001 ends the load.
    if (now() - m_loadStartMs <= m_loadTimeoutMs)
        return true;
    // Saved before the field is reset, since handleLoadTimeout needs to know which flag to clear.
    const auto operation = static_cast<OperationType>(m_loadOperation.load());
    m_loading = false;
    m_loadOperation = OP_NONE;
    handleLoadTimeout(operation);
    return false;
}

// Clears the busy flag of the overdue operation; a flag left set would make later scan, connect or
// disconnect requests be turned away as busy.
void FileSystemNetworkManager::handleLoadTimeout(OperationType operation)
{
    switch (operation) {
    case OP_LIST:
        m_listingInProgress = false;
        break;
    case OP_WIFI_SCAN:
        m_wifiScanInProgress = false;
        break;
    case OP_WIFI_CONNECT:
        m_wifiConnectInProgress = false;
        break;
    case OP_WIFI_DISCONNECT:
        m_wifiDisconnectInProgress = false;
        break;
    // Operations such as OP_DELETE, OP_RENAME and OP_MKDIR set no busy flag, so for them only the
    // warning is logged.
    default:
        break;
    }
    logWarn("Load operation " + std::to_string(int(operation)) +
            " timed out, resuming status polling");
}
