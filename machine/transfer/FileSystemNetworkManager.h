#pragma once

#include "base/Clock.h"
#include "machine/protocol/ModuleBase.h"
#include "machine/transfer/FileSystemNetworkTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The machine's SD-card file system, its Wi-Fi link and its stored
// configuration as text commands (leaving through executeCommand), and the
// state against which the machine's replies are read. Path, name, SSID and
// password arguments travel escaped; an argument holding a control byte that
// could end the command line is refused before anything is sent.
//
// Everything runs on the owning thread except isParsing, which the protocol
// layer's input/output thread asks on every turn; the load state and the
// flags a load time-out clears are atomics for that reason.
class FileSystemNetworkManager : public ModuleBase
{
    Q_OBJECT

public:
    enum OperationType : int {
        OP_LIST = 0,
        OP_MKDIR = 1,
        OP_RENAME = 2,
        OP_DELETE = 3,
        OP_UPLOAD = 4,
        OP_RESET = 5,
        OP_WIFI_SCAN = 6,
        OP_WIFI_CONNECT = 7,
        OP_WIFI_DISCONNECT = 8,
        OP_NONE = 9,
    };
    static constexpr int kFileLoadTimeoutMs = 8000;
    static constexpr int kWifiLoadTimeoutMs = 30000;

    explicit FileSystemNetworkManager(QObject* parent = nullptr);
    ~FileSystemNetworkManager() override;

    void initialize() override;
    void cleanup() override;

    // File system.
    void listDirectory(const std::string& path, bool detailed);
    void viewFile(const std::string& filename);
    void deleteFile(const std::string& path);
    void deleteDirectory(const std::string& path);
    void moveFile(const std::string& source, const std::string& destination);
    void createDirectory(const std::string& path);
    void calculateMD5(const std::string& filename);
    void playFile(const std::string& filename);

    // Transfers: this class sends the request and keeps the bookkeeping.
    void uploadFile(const std::string& localPath, const std::string& remotePath);
    void downloadFile(const std::string& remotePath, const std::string& localPath);
    void suspendTransfer();
    void resumeTransfer();
    void cancelTransfer();
    void abortOperation();
    void uploadFileSetOP();
    void resetOpCode();
    void startTransfer(const std::string& operation, const std::string& filename);
    void updateTransferProgress(int progress);
    void completeTransfer(bool success);

    // Machine.
    void resetFirmware();
    void getSystemVersion();
    void getDeviceModel();
    void getFilesystemType();
    void syncSystemTime();
    void queryTime();
    void echoTest();

    // Wi-Fi.
    void scanWiFiNetworks();
    void connectToWiFi(const std::string& ssid, const std::string& password);
    void disconnectWiFi();
    void getNetworkStatus();

    // Configuration.
    void getAllConfigurations();
    void setConfiguration(const std::string& key, const std::string& value);
    void restoreDefaultConfig();
    void factoryReset();
    void backupConfigurations();
    void restoreConfigurations();

    // Command builders.
    std::string buildListCommand(const std::string& path, bool detailed) const;
    std::string buildFileCommand(const std::string& command, const std::string& path) const;
    std::string buildWiFiCommand(const std::string& action, const std::string& ssid,
                                 const std::string& password) const;
    std::string buildConfigCommand(const std::string& action, const std::string& key,
                                   const std::string& value) const;
    std::string buildResetCommand(std::string text) const;

    static std::string escapeString(const std::string& text);
    static std::string unescapeString(const std::string& text);
    static std::string normalizePath(const std::string& path);

    // Queries.
    bool fileExists(const std::string& path) const;
    int64_t getFileSize(const std::string& path) const;
    bool isWiFiConnected() const;
    std::string getCurrentSSID() const;
    int getSignalStrength() const;
    int getTransferProgress() const;
    bool isTransferInProgress() const;

    // Load operations.
    void beginLoadOperation(OperationType operation, int timeoutMs);
    void finishLoadOperation();
    // True while a load reply is being collected; ends an overdue one.
    bool isParsing();
    void handleLoadTimeout(OperationType operation);

    OperationType pendingOperation() const { return m_pendingOperation; }
    const std::string& replyBuffer() const { return m_replyBuffer; }
    const std::vector<WiFiNetwork>& scannedNetworks() const { return m_scannedNetworks; }
    const std::unordered_map<std::string, ConfigItem>& configurations() const
    {
        return m_configMap;
    }
    bool isListingInProgress() const { return m_listingInProgress; }
    bool isWifiScanInProgress() const { return m_wifiScanInProgress; }
    bool isWifiConnectInProgress() const { return m_wifiConnectInProgress; }
    bool isWifiDisconnectInProgress() const { return m_wifiDisconnectInProgress; }
    bool isConfigLoadInProgress() const { return m_configLoadInProgress; }
    // The clock of the replies' time-outs: the steady clock unless a test
    // puts in its own (none: the steady clock).
    void setClock(std::shared_ptr<Clock> clock);

    // Reply parsers and handlers.
    void handleFileListResponse(const std::string& text);
    FileInfo parseFileInfoLine(const std::string& line) const;
    QList<WiFiNetwork> parseWiFiScanResult(const std::string& text) const;
    void handleFileContentResponse(const std::string& text);
    void handleTransferResponse(const std::string& line);
    void handleWiFiScanResponse(const std::string& text);
    WiFiNetwork parseWiFiLine(const std::string& line) const;
    void handleConfigResponse(const std::string& text);
    ConfigItem parseConfigLine(const std::string& line) const;
    void processTextLine(const std::string& line);
    void processFileSystemLine(const std::string& line);
    void processNetworkLine(const std::string& line);
    void processConfigLine(const std::string& line);

signals:
    void fileListReceived(DirectoryListing listing);
    void fileContentReceived(QString filename, QString content);
    void fileOperationCompleted(QString operation, bool success);
    void transferStarted(QString operation, QString filename);
    void transferProgress(QString operation, int progress);
    void transferCompleted(QString operation, bool success);
    void wifiConnectionChanged(bool connected, QString ssid);
    void configUpdated(QString key, QString value);
    void systemInfoReceived(QString type, QString info);
    void sigResponseGCodes(QByteArray response);
    // A listing the machine refused, with its answer.
    void sigResponseGCodesListFailed(QByteArray answer);
    void sigResponseGCodesMkdir(bool success, QByteArray response);
    void sigResponseGCodesReNameInfo(bool success, QByteArray response);
    void sigResponseGCodesUpLoadFileInfo(QByteArray response);
    void sigResponseGCodesDeleteFile(bool success, QByteArray response);
    void wifiNetworksScanned(QList<WiFiNetwork> networks);
    void wifiConfigResult(int type, bool success, QString message);

public slots:
    void onLoadInfo(const QByteArray& data);
    void onLoadFinish(const QByteArray& data);
    void onLoadError(const QByteArray& data);
    void onNormalInfoReceived(const QByteArray& data);

private:
    // Pending and load operation become `operation`, then the load begins.
    void startLoad(OperationType operation, int timeoutMs);
    // False, with an error line, when an argument could end the command line.
    bool argumentsAreSafe(std::initializer_list<const std::string*> arguments);
    // False, with an error line, when the path is empty or unsafe to send.
    bool pathIsSendable(const std::string& path, const std::string& emptyMessage);
    // Starts the load of `operation`, sends `command`, logs and reports it done.
    void runFileOperation(OperationType operation, const std::string& command,
                          const std::string& logText, const QString& completedName);
    int64_t now() const;

    std::string m_currentDirectory = "/";
    std::unordered_map<std::string, FileInfo> m_fileCache;
    std::atomic<bool> m_listingInProgress{false};
    bool m_transferInProgress = false;
    int m_transferProgress = 0;
    std::string m_transferOperation;
    std::string m_transferFile;
    WiFiNetwork m_currentNetwork;
    std::vector<WiFiNetwork> m_scannedNetworks;
    int m_signalStrength = 0;
    std::atomic<bool> m_wifiScanInProgress{false};
    std::atomic<bool> m_wifiConnectInProgress{false};
    std::atomic<bool> m_wifiDisconnectInProgress{false};
    std::unordered_map<std::string, ConfigItem> m_configMap;
    bool m_configLoadInProgress = false;

    std::atomic<bool> m_loading{false};
    std::atomic<int> m_loadOperation{OP_NONE};
    std::atomic<int> m_loadTimeoutMs{kFileLoadTimeoutMs};
    std::atomic<int64_t> m_loadStartMs{0};

    std::string m_replyBuffer;
    OperationType m_pendingOperation = OP_NONE;
    std::shared_ptr<Clock> m_clock = Clock::steady();
};
