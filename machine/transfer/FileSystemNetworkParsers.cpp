// The parsers of FileSystemNetworkManager: directory listings, Wi-Fi scans,
// file contents, transfer lines and configuration lines, and the dispatch of
// single reply lines. Reply text is read as lines ending at a line feed (a
// last line without one counts, a carriage return stays in its line);
// comparisons are byte-exact; numbers never depend on the locale.
#include "FileSystemNetworkManager.h"

#include <QString>
#include <QStringList>

#include <charconv>
#include <limits>
#include <regex>

namespace {

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Leading and trailing spaces and tabs removed.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool startsWith(const std::string& text, const char* part)
{
    return text.rfind(part, 0) == 0;
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> result;
    size_t at = 0;
    static const char* const blanks = " \t\r\n";
    while ((at = line.find_first_not_of(blanks, at)) != std::string::npos) {
        const size_t end = line.find_first_of(blanks, at);
        result.push_back(line.substr(at, end - at));
        at = end;
    }
    return result;
}

// The decimal integer at the start of `text` (optional sign, then digits),
// after leading white space when `skipBlanks`; false when there is none or
// it does not fit.
template <typename Int> bool leadingInteger(const std::string& text, Int& value, bool skipBlanks)
{
    size_t at = skipBlanks ? text.find_first_not_of(" \t\r\n\f\v") : 0;
    if (at == std::string::npos)
        return false;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    if (first == last || *first < '0' || *first > '9')
        return false;
    // Parse the magnitude with the sign in place, so the most negative value fits.
    std::string digits = negative ? "-" : "";
    while (first != last && *first >= '0' && *first <= '9')
        digits.push_back(*first++);
    Int parsed{};
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return false;
    value = parsed;
    return true;
}

// A number at the start of `text` that a float holds; trailing text ignored.
bool leadingFloat(const std::string& text)
{
    size_t at = text.find_first_not_of(" \t\r\n\f\v");
    if (at == std::string::npos)
        return false;
    if (text[at] == '+' && at + 1 < text.size() && text[at + 1] != '-')
        ++at;
    float value = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    return result.ec == std::errc();
}

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

} // namespace

// ---- directory listings -----------------------------------------------------------

void FileSystemNetworkManager::handleFileListResponse(const std::string& text)
{
    DirectoryListing listing;
    bool headerSeen = false;
    // Everything before the "total" header (the command echo among it) is
    // skipped; entries after it are kept whatever letters their names hold.
    for (const std::string& line : splitLines(text)) {
        if (line.empty())
            continue;
        if (contains(line, "total")) {
            headerSeen = true;
            continue;
        }
        if (!headerSeen)
            continue;
        const FileInfo entry = parseFileInfoLine(line);
        if (entry.isDirectory) {
            listing.directories.push_back(entry);
            ++listing.directoryCount;
        } else {
            listing.files.push_back(entry);
            ++listing.fileCount;
        }
        listing.totalSize += entry.size;
    }
    m_listingInProgress = false;
    emit fileListReceived(listing);
    logInfo("Directory listing completed: " + std::to_string(listing.fileCount) + " files, " +
            std::to_string(listing.directoryCount) + " directories");
}

FileInfo FileSystemNetworkManager::parseFileInfoLine(const std::string& line) const
{
    FileInfo info;
    const std::vector<std::string> w = words(line);
    if (w.empty())
        return info;
    info.name = w.back();
    if (w.size() >= 6) {
        info.permissions = w[0];
        info.isDirectory = startsWith(w[0], "d");
        int64_t size = 0;
        info.size = leadingInteger(w[4], size, false) ? size : 0;
        if (w.size() >= 8)
            info.modified = w[5] + " " + w[6] + " " + w[7];
    } else {
        info.isDirectory = !contains(info.name, ".");
    }
    return info;
}

// ---- Wi-Fi --------------------------------------------------------------------------

QList<WiFiNetwork> FileSystemNetworkManager::parseWiFiScanResult(const std::string& text) const
{
    QList<WiFiNetwork> networks;
    const QStringList parts = qs(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString trimmedPart = part.trimmed();
        if (trimmedPart.isEmpty() || !trimmedPart.contains(QLatin1Char(',')))
            continue;
        const QStringList fields = part.split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (fields.size() < 3)
            continue;
        WiFiNetwork network;
        network.ssid = fields[0].trimmed().toStdString();
        network.encrypted = fields[1].toInt() != 0;
        network.rssi = fields[2].toInt();
        network.connected = fields.size() >= 4 && fields[3].toInt() == 1;
        if (!network.ssid.empty())
            networks.append(network);
    }
    return networks;
}

void FileSystemNetworkManager::handleWiFiScanResponse(const std::string& text)
{
    std::vector<WiFiNetwork> kept;
    for (const std::string& line : splitLines(text)) {
        const bool tagged = contains(line, "SSID:") || contains(line, "RSSI:");
        const bool longText = line.size() >= 11 && !(line[0] >= '0' && line[0] <= '9');
        if (!tagged && !longText)
            continue;
        WiFiNetwork network = parseWiFiLine(line);
        if (!network.ssid.empty())
            kept.push_back(network);
    }
    m_scannedNetworks = kept;
    m_wifiScanInProgress = false;
    emit wifiNetworksScanned(QList<WiFiNetwork>(kept.begin(), kept.end()));
    sendMessage(0, "WiFi scan completed: " + std::to_string(kept.size()) + " networks found");
}

WiFiNetwork FileSystemNetworkManager::parseWiFiLine(const std::string& line) const
{
    static const std::regex ssidPattern(R"(SSID[:=]\s*([^,]+))");
    static const std::regex rssiPattern(R"(RSSI[:=]\s*(-?\d+))");
    static const std::regex encryptedPattern(R"(Encrypted[:=]\s*(\w+))");
    static const std::regex bssidPattern(R"(BSSID[:=]\s*([^,]+))");
    WiFiNetwork network;
    std::smatch m;
    if (std::regex_search(line, m, ssidPattern))
        network.ssid = trimmed(m[1].str());
    if (std::regex_search(line, m, rssiPattern)) {
        int32_t rssi = 0;
        network.rssi = leadingInteger(m[1].str(), rssi, false) ? rssi : 0;
    }
    if (std::regex_search(line, m, encryptedPattern)) {
        const std::string value = m[1].str();
        network.encrypted = value == "Yes" || value == "True" || value == "1";
    }
    if (std::regex_search(line, m, bssidPattern))
        network.bssid = m[1].str();
    return network;
}

// ---- file contents and transfer lines -------------------------------------------------

void FileSystemNetworkManager::handleFileContentResponse(const std::string& text)
{
    std::string name;
    std::string content;
    bool haveContent = false;
    for (const std::string& line : splitLines(text)) {
        const size_t cat = line.find("cat");
        if (cat != std::string::npos) {
            name = trimmed(line.substr(cat + 3));
            continue;
        }
        if (line.empty())
            continue;
        content += line + "\n";
        haveContent = true;
    }
    if (!haveContent || name.empty())
        return;
    emit fileContentReceived(qs(name), qs(content));
    sendMessage(0, "File content received: " + name + " (" + std::to_string(content.size()) +
                       " bytes)");
}

void FileSystemNetworkManager::handleTransferResponse(const std::string& line)
{
    if (contains(line, "complete") || contains(line, "finished") || contains(line, "100%")) {
        completeTransfer(true);
        sendMessage(0, "Transfer completed successfully");
        return;
    }
    if (contains(line, "error") || contains(line, "failed")) {
        completeTransfer(false);
        sendMessage(1, "Transfer failed: " + line);
        return;
    }
    if (!contains(line, "%"))
        return;
    static const std::regex percent(R"((\d+)%)");
    std::smatch m;
    int progress = 0;
    if (std::regex_search(line, m, percent) && leadingInteger(m[1].str(), progress, false))
        updateTransferProgress(progress);
}

// ---- configuration lines ------------------------------------------------------------

void FileSystemNetworkManager::handleConfigResponse(const std::string& text)
{
    std::vector<ConfigItem> items;
    for (const std::string& line : splitLines(text)) {
        if (!contains(line, "="))
            continue;
        ConfigItem item = parseConfigLine(line);
        if (item.key.empty())
            continue;
        m_configMap[item.key] = item;
        items.push_back(std::move(item));
    }
    m_configLoadInProgress = false;
    sendMessage(0, "Configuration loaded: " + std::to_string(items.size()) + " items");
}

ConfigItem FileSystemNetworkManager::parseConfigLine(const std::string& line) const
{
    ConfigItem item;
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return item;
    item.key = trimmed(line.substr(0, equals));
    const size_t hash = line.find('#');
    if (hash != std::string::npos && hash > equals) {
        item.value = trimmed(line.substr(equals + 1, hash - equals - 1));
        item.comment = trimmed(line.substr(hash + 1));
    } else {
        item.value = trimmed(line.substr(equals + 1));
    }
    const std::string& v = item.value;
    if (!contains(v, ".")) {
        int32_t number = 0;
        if (v == "true" || v == "false" || v == "True" || v == "False")
            item.type = "bool";
        else if (leadingInteger(v, number, true))
            item.type = "int";
        else
            item.type = "string";
    } else {
        item.type = leadingFloat(v) ? "float" : "string";
    }
    return item;
}

// ---- line dispatch ----------------------------------------------------------------------

void FileSystemNetworkManager::processTextLine(const std::string& line)
{
    if (line.empty())
        return;
    if (contains(line, "ls") || contains(line, "total") || contains(line, "cat") ||
        contains(line, "upload") || contains(line, "download"))
        processFileSystemLine(line);
    else if (contains(line, "wlan") || contains(line, "SSID") || contains(line, "RSSI") ||
             contains(line, "connected"))
        processNetworkLine(line);
    else if (contains(line, "config") || contains(line, "version") || contains(line, "model") ||
             contains(line, "ftype"))
        processConfigLine(line);
    else
        logDebug("Unrecognized response: " + line);
}

void FileSystemNetworkManager::processFileSystemLine(const std::string& line)
{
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
        if (contains(line, "scan")) {
            handleWiFiScanResponse(line);
        } else if (contains(line, "connected")) {
            m_currentNetwork.connected = true;
            emit wifiConnectionChanged(true, qs(m_currentNetwork.ssid));
            logInfo("WiFi connected: " + m_currentNetwork.ssid);
        }
        return;
    }
    if (contains(line, "SSID") || contains(line, "RSSI"))
        handleWiFiScanResponse(line);
}

void FileSystemNetworkManager::processConfigLine(const std::string& line)
{
    if (contains(line, "=")) {
        handleConfigResponse(line);
    } else if (contains(line, "version")) {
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
