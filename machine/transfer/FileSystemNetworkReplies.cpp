// The reply side of FileSystemNetworkManager: the four slots through which
// the machine's load replies (frames 0x83, 0x84, 0x85) and information texts
// (0x90) arrive, each acting by the pending operation.
#include "machine/transfer/FileSystemNetworkManager.h"
#include "machine/transfer/Utf8QString.h"

#include "machine/protocol/Logger.h"

namespace {

// The size is passed explicitly, so a zero byte inside the data does not cut the text short.
std::string text(const QByteArray& data)
{
    return std::string(data.constData(), size_t(data.size()));
}

// Counterpart of text(): makes a deep copy by length, so the result stays valid after the string
// is gone.
QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), int(text.size()));
}

} // namespace

void FileSystemNetworkManager::onLoadInfo(const QByteArray& data)
{
    m_replyBuffer.append(data.constData(), size_t(data.size()));
    // Keeps the pieces apart for the parsers, which work line by line: "a" followed by "b\n" is
    // stored as "a\nb\n". A piece that already ends in a newline gets no second one. This relies
    // on each piece holding whole lines.
    if (!m_replyBuffer.empty() && m_replyBuffer.back() != '\n')
        m_replyBuffer.push_back('\n');
}

// Two sources of text meet here. Directory creation, renaming and deletion report the data of this
// last frame, while the listing and the Wi-Fi operations use what onLoadInfo has collected in
// m_replyBuffer.
void FileSystemNetworkManager::onLoadFinish(const QByteArray& data)
{
    const std::string payload = text(data);
    logInfo("FileSystemNetworkManager::onLoadFinish : " + payload);
    finishLoadOperation();
    switch (m_pendingOperation) {
    case OP_LIST: {
        // A copy, so that both uses below see the same text even if a directly connected slot
        // changes m_replyBuffer in between. The parsed listing goes out first, then the raw text.
        const std::string listing = m_replyBuffer;
        handleFileListResponse(listing);
        emit sigResponseGCodes(bytes(listing));
        m_replyBuffer.clear();
        m_listingInProgress = false;
        logInfo("Directory listing finished.");
        break;
    }
    case OP_MKDIR:
        emit sigResponseGCodesMkdir(true, data);
        logInfo("Create New Dir finished");
        break;
    case OP_RENAME:
        logInfo("Rename Operation finished");
        emit sigResponseGCodesReNameInfo(true, data);
        break;
    case OP_DELETE:
        emit sigResponseGCodesDeleteFile(true, data);
        logInfo("Delete the file finished! " + payload);
        break;
    case OP_WIFI_SCAN:
        // The buffer is read here as comma-separated lines, one network per line.
        emit wifiNetworksScanned(parseWiFiScanResult(m_replyBuffer));
        m_wifiScanInProgress = false;
        break;
    case OP_WIFI_CONNECT:
        // Lowered before the result is announced, so a directly connected slot sees the connection
        // attempt as ended. In wifiConfigResult, type 1 marks connecting and type 2 disconnecting.
        m_wifiConnectInProgress = false;
        emit wifiConfigResult(1, true, qs(m_replyBuffer));
        break;
    case OP_WIFI_DISCONNECT:
        m_wifiDisconnectInProgress = false;
        emit wifiConfigResult(2, true, qs(m_replyBuffer));
        break;
    // Nothing is reported at this point for these; upload and reset answers are taken up in
    // onNormalInfoReceived.
    case OP_UPLOAD:
    case OP_RESET:
    case OP_NONE:
        break;
    }
    // Runs for every operation, also those that ignore the buffer, so that the next reply does not
    // begin with leftover text.
    m_replyBuffer.clear();
}

// Mirrors onLoadFinish with the failure results. A refused listing passes on the error frame's own
// data and is not parsed.
void FileSystemNetworkManager::onLoadError(const QByteArray& data)
{
    const std::string payload = text(data);
    logError("FileSystemNetworkManager::onLoadError : " + payload);
    finishLoadOperation();
    switch (m_pendingOperation) {
    case OP_LIST:
        logError("Directory listing failed (Device reported error).");
        m_listingInProgress = false;
        emit sigResponseGCodesListFailed(data);
        break;
    case OP_MKDIR:
        logError("OP_MKDIR  failed : " + payload);
        emit sigResponseGCodesMkdir(false, data);
        break;
    case OP_RENAME:
        logError("OP_RENAME failed : " + payload);
        emit sigResponseGCodesReNameInfo(false, data);
        break;
    case OP_DELETE:
        logError("OP_DELETE failed : " + payload);
        emit sigResponseGCodesDeleteFile(false, data);
        break;
    case OP_WIFI_SCAN:
        m_wifiScanInProgress = false;
        break;
    case OP_WIFI_CONNECT:
        m_wifiConnectInProgress = false;
        // The message is the text collected before the error; the error frame's payload appears
        // only in the log.
        emit wifiConfigResult(1, false, qs(m_replyBuffer));
        break;
    case OP_WIFI_DISCONNECT:
        m_wifiDisconnectInProgress = false;
        emit wifiConfigResult(2, false, qs(m_replyBuffer));
        break;
    case OP_UPLOAD:
    case OP_RESET:
    case OP_NONE:
        break;
    }
    // Drops a partly collected reply, which would otherwise be parsed as the beginning of the next
    // one.
    m_replyBuffer.clear();
}

// Neither ends the load nor touches m_replyBuffer. Only an upload passes the text on; a reset logs
// it, and the results of directory creation, renaming and deletion come from onLoadFinish or
// onLoadError.
void FileSystemNetworkManager::onNormalInfoReceived(const QByteArray& data)
{
    switch (m_pendingOperation) {
    case OP_MKDIR:
        Logger::info("onNormalInfoReceived : OP_MKDIR");
        break;
    case OP_RENAME:
        Logger::info("onNormalInfoReceived : OP_RENAME");
        break;
    case OP_DELETE:
        Logger::info("onNormalInfoReceived : OP_DELETE");
        break;
    case OP_UPLOAD:
        Logger::info("onNormalInfoReceived : OP_UPLOAD");
        emit sigResponseGCodesUpLoadFileInfo(data);
        break;
    case OP_RESET:
        Logger::info("onNormalInfoReceived : OP_RESET");
        Logger::info("# reset command info: " + text(data));
        break;
    case OP_LIST:
    case OP_WIFI_SCAN:
    case OP_WIFI_CONNECT:
    case OP_WIFI_DISCONNECT:
    case OP_NONE:
        break;
    }
}
