#include "machine/protocol/StateMachineManager.h"

#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/LanguageManager.h"
#include "machine/protocol/PacketProcessor.h"

#include <cstring>
#include <string>

namespace {

QByteArray toByteArray(const std::vector<uint8_t>& payload)
{
    return QByteArray(reinterpret_cast<const char*>(payload.data()),
                      static_cast<int>(payload.size()));
}

std::string toByteString(const std::vector<uint8_t>& payload)
{
    return std::string(payload.begin(), payload.end());
}

// The payload decoded as UTF-8 up to its first zero byte.
QString payloadText(const std::vector<uint8_t>& payload)
{
    // An empty payload has no bytes to search (its data may be null).
    if (payload.empty())
        return QString();
    const auto* bytes = reinterpret_cast<const char*>(payload.data());
    const void* zero = std::memchr(bytes, 0, payload.size());
    const size_t size =
        zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : payload.size();
    return QString::fromUtf8(bytes, static_cast<int>(size));
}

} // namespace

const char* const StateMachineManager::kMaxClientsMessage =
    "The maximum number of client connections has been reached. Please close other client first.";

StateMachineManager::StateMachineManager(QObject* parent, CNCStateManager* stateManager)
    : ModuleBase(parent),
      m_stateManager(stateManager ? stateManager : &CNCStateManager::getInstance())
{
    initialize();
}

StateMachineManager::~StateMachineManager()
{
    logInfo("StateMachineManager cleaned up");
}

void StateMachineManager::initialize()
{
    m_state = 0;
    logInfo("State machine reset");
    logInfo("StateMachineManager initialized");
}

void StateMachineManager::cleanup()
{
    logInfo("StateMachineManager cleaned up");
}

void StateMachineManager::resetStateMachine()
{
    m_state = 0;
    logInfo("State machine reset");
}

void StateMachineManager::processData(const std::vector<uint8_t>& bytes)
{
    processData(bytes.data(), bytes.size());
}

void StateMachineManager::processData(const uint8_t* data, size_t size)
{
    m_buffer.append(data, size);
    while (tryParseOnePacket()) {
    }
    m_buffer.compact();
}

bool StateMachineManager::tryParseOnePacket()
{
    uint8_t type = 0;
    std::vector<uint8_t> payload;
    switch (m_buffer.next(type, payload)) {
    case ReceiveBuffer::Step::NeedMore:
        return false;
    case ReceiveBuffer::Step::BadFooter:
        logError("Invalid footer, dropping packet");
        return true;
    case ReceiveBuffer::Step::BadFrame:
        logWarn("Packet checksum or format error, dropping header byte.");
        return true;
    case ReceiveBuffer::Step::Frame:
        // The frame has already left the buffer, so a receiver that feeds
        // more bytes in cannot see it twice.
        handlePacket(type, payload);
        return true;
    }
    return false;
}

void StateMachineManager::handlePacket(uint8_t type, const std::vector<uint8_t>& payload)
{
    switch (type) {
    case PacketProcessor::StatusReport:
        handleStatusResponse(payload);
        emit statusPacketReceived(toByteArray(payload));
        break;
    case PacketProcessor::DiagnoseReport:
        handleDiagnoseResponse(payload);
        emit diagnosePacketReceived(toByteArray(payload));
        break;
    case PacketProcessor::LoadInfo:
        emit loadInfoReceived(toByteArray(payload));
        break;
    case PacketProcessor::LoadFinished:
        logInfo("Load finished packet received : " + payloadText(payload).toStdString());
        emit loadFinished(toByteArray(payload));
        break;
    case PacketProcessor::LoadError:
        logError("Load error packet received : " + payloadText(payload).toStdString());
        emit loadError(toByteArray(payload));
        break;
    case PacketProcessor::NormalInfo:
        handleNormalInfo(payload);
        emit normalInfoReceived(toByteArray(payload));
        break;
    case PacketProcessor::AlarmInfo:
        handleAlarm(payload);
        break;
    case PacketProcessor::FileQuery:
        logInfo("File query response received");
        emit sigQueryInfo(payloadText(payload));
        break;
    default:
        logDebug("Unknown packet type: " + std::to_string(type));
        emit fileDataReceived(toByteArray(payload));
        break;
    }
}

void StateMachineManager::handleStatusResponse(const std::vector<uint8_t>& payload)
{
    m_stateManager->parseStatusReport(toByteString(payload));
}

void StateMachineManager::handleDiagnoseResponse(const std::vector<uint8_t>& payload)
{
    m_stateManager->parseDiagnoseReport(toByteString(payload));
}

void StateMachineManager::handleNormalInfo(const std::vector<uint8_t>& payload)
{
    const std::string text = toByteString(payload);
    m_stateManager->parseNormalInfo(text);
    logInfo("Normal info: " + text);
}

void StateMachineManager::handleAlarm(const std::vector<uint8_t>& payload)
{
    const std::string text = toByteString(payload);
    logWarn("Alarm info received: " + text);
    const QString translated = LanguageManager::instance().translate(
        QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    if (text == kMaxClientsMessage) {
        logWarn("Max client connections reached, suppressing auto reconnect");
        emit sigSuppressAutoReconnect();
    }
    emit sigAlarmInfo(translated);
}
