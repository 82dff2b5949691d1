// The reply handlers of FileSystemNetworkManager: each reads its reply
// through the parsers of FileSystemReplyText and acts on the manager's state,
// and the dispatch of single reply lines.
#include "machine/transfer/FileSystemNetworkManager.h"
#include "machine/transfer/Utf8QString.h"

#include "machine/transfer/FileSystemReplyText.h"

#include <QString>

namespace {

// Matches the part anywhere in the line and with exact case: "wlan" is found in "wlan0 scan",
// while "SSID" is not found in "ssid".
bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool startsWith(const std::string& text, const char* part)
{
    // A search from position 0 backwards can succeed at index 0 alone, so this tests the prefix
    // without scanning the rest of the line.
    return text.rfind(part, 0) == 0;
}

} // namespace

// ---- directory listings -----------------------------------------------------------

void FileSystemNetworkManager::handleFileListResponse(const std::string& text)
{
    const DirectoryListing listing = fs_reply::parseListing(text);
    // Lowered before the signal goes out, so a directly connected slot that asks
    // isListingInProgress already sees the listing as ended.
    m_listingInProgress = false;
    emit fileListReceived(listing);
    logInfo("Directory listing completed: " + std::to_string(listing.fileCount) + " files, " +
            std::to_string(listing.directoryCount) + " directories");
}

FileInfo FileSystemNetworkManager::parseFileInfoLine(const std::string& line) const
{
    return fs_reply::parseFileInfoLine(line);
}

// ---- Wi-Fi --------------------------------------------------------------------------

QList<WiFiNetwork> FileSystemNetworkManager::parseWiFiScanResult(const std::string& text) const
{
    return fs_reply::parseScanResult(text);
}

// Reads the tagged form, "SSID: home, RSSI: -60". The comma-separated form that a finished scan
// load brings goes through parseWiFiScanResult instead.
void FileSystemNetworkManager::handleWiFiScanResponse(const std::string& text)
{
    const std::vector<WiFiNetwork> kept = fs_reply::parseTaggedScan(text);
    // The new result replaces the stored list and is not merged into it, so a text without a named
    // network leaves the list empty.
    m_scannedNetworks = kept;
    m_wifiScanInProgress = false;
    emit wifiNetworksScanned(QList<WiFiNetwork>(kept.begin(), kept.end()));
    sendMessage(0, "WiFi scan completed: " + std::to_string(kept.size()) + " networks found");
}

WiFiNetwork FileSystemNetworkManager::parseWiFiLine(const std::string& line) const
{
    return fs_reply::parseWiFiLine(line);
}

// ---- file contents and transfer lines -------------------------------------------------

void FileSystemNetworkManager::handleFileContentResponse(const std::string& text)
{
    const auto file = fs_reply::parseFileContent(text);
    // The parser gives no value when the text lacks either a name or content; then neither the
    // signal nor the message goes out.
    if (!file)
        return;
    emit fileContentReceived(qs(file->name), qs(file->content));
    // The size counts UTF-8 bytes, including the newline the parser puts after each content line,
    // not characters.
    sendMessage(0, "File content received: " + file->name + " (" +
                       std::to_string(file->content.size()) + " bytes)");
}

void FileSystemNetworkManager::handleTransferResponse(const std::string& line)
{
    // The parser decides the outcome and this method only acts on it. "upload 45%" is read as
    // Progress with 45, which goes to updateTransferProgress; a line that tells of no outcome or
    // progress falls under Other and changes nothing.
    const fs_reply::TransferLine report = fs_reply::readTransferLine(line);
    switch (report.kind) {
    case fs_reply::TransferLine::Completed:
        completeTransfer(true);
        sendMessage(0, "Transfer completed successfully");
        break;
    case fs_reply::TransferLine::Failed:
        completeTransfer(false);
        sendMessage(1, "Transfer failed: " + line);
        break;
    case fs_reply::TransferLine::Progress:
        updateTransferProgress(report.progress);
        break;
    case fs_reply::TransferLine::Other:
        break;
    }
}

// ---- configuration lines ------------------------------------------------------------

void FileSystemNetworkManager::handleConfigResponse(const std::string& text)
{
    const std::vector<ConfigItem> items = fs_reply::parseConfigLines(text);
    // Items are merged into the map: a known key is overwritten, and keys absent from this text
    // keep their values. When a key comes twice in one text the later line wins, though the count
    // in the message includes both.
    for (const ConfigItem& item : items)
        m_configMap[item.key] = item;
    m_configLoadInProgress = false;
    sendMessage(0, "Configuration loaded: " + std::to_string(items.size()) + " items");
}

ConfigItem FileSystemNetworkManager::parseConfigLine(const std::string& line) const
{
    return fs_reply::parseConfigLine(line);
}

// ---- line dispatch ----------------------------------------------------------------------

void FileSystemNetworkManager::processTextLine(const std::string& line)
{
    // Empty lines are dropped here, so they never show up in the log as unrecognized.
    if (line.empty())
        return;
    switch (fs_reply::replyTopic(line)) {
    case fs_reply::ReplyTopic::FileSystem:
        processFileSystemLine(line);
        break;
    case fs_reply::ReplyTopic::Network:
        processNetworkLine(line);
        break;
    case fs_reply::ReplyTopic::Config:
        processConfigLine(line);
        break;
    case fs_reply::ReplyTopic::Unrecognized:
        logDebug("Unrecognized response: " + line);
        break;
    }
}

void FileSystemNetworkManager::processFileSystemLine(const std::string& line)
{
    // replyTopic accepts its words anywhere in a line, but here they must stand at the start.
    // "File uploaded" therefore arrives here through "upload", matches no branch and is only
    // logged.
    if (startsWith(line, "ls") || startsWith(line, "total"))
        handleFileListResponse(line);
    else if (startsWith(line, "cat"))
        handleFileContentResponse(line);
    else if (startsWith(line, "upload") || startsWith(line, "download"))
        handleTransferResponse(line);
    else
        logDebug("File system: " + line);
}

void FileSystemNetworkManager::processNetworkLine(const std::string& line)
{
    if (contains(line, "wlan")) {
        // "scan" is tested first, so a line holding both words is handled as a scan result and
        // does not change the connection state.
        if (contains(line, "scan")) {
            handleWiFiScanResponse(line);
        } else if (contains(line, "connected")) {
            m_currentNetwork.connected = true;
            // The name reported is the one m_currentNetwork already holds; the line itself is not
            // searched for an SSID.
            emit wifiConnectionChanged(true, qs(m_currentNetwork.ssid));
            logInfo("WiFi connected: " + m_currentNetwork.ssid);
        }
        // Ends every "wlan" line here. Without it a scan line that also holds "SSID" would reach
        // the scan handler a second time.
        return;
    }
    if (contains(line, "SSID") || contains(line, "RSSI"))
        handleWiFiScanResponse(line);
}

void FileSystemNetworkManager::processConfigLine(const std::string& line)
{
    // The equals sign takes precedence over the words below: "version = 2" is stored as a
    // configuration item with key "version" and is not reported as system information.
    if (contains(line, "=")) {
        handleConfigResponse(line);
    } else if (contains(line, "version")) {
        // The whole line is passed on, not just the value in it, so a receiver has to pick out the
        // part it wants.
        emit systemInfoReceived("version", qs(line));
        logInfo("System version: " + line);
    } else if (contains(line, "model")) {
        emit systemInfoReceived("model", qs(line));
        logInfo("Device model: " + line);
    } else if (contains(line, "ftype")) {
        emit systemInfoReceived("filesystem", qs(line));
        logInfo("Filesystem type: " + line);
    }
}
