#include "machine/control/CommandDispatcher.h"

#include "machine/control/CommandLogText.h"
#include "machine/control/MachineConnection.h"
#include "machine/protocol/EscapeSystemManager.h"
#include "machine/protocol/PacketProcessor.h"

#include <QDebug>

#include <chrono>
#include <cstdio>
#include <exception>

CommandDispatcher::CommandDispatcher(MachineConnection* connection, QObject* parent)
    : ModuleBase(parent), m_connection(connection)
{
    initialize();
}

CommandDispatcher::~CommandDispatcher()
{
    clearCommandQueue();
    logInfo("CommandDispatcher cleaned up");
}

void CommandDispatcher::initialize()
{
    m_escapeManager = std::make_unique<EscapeSystemManager>();
    logInfo("CommandDispatcher initialized");
}

void CommandDispatcher::cleanup()
{
    clearCommandQueue();
    logInfo("CommandDispatcher cleaned up");
}

QString CommandDispatcher::shownText(const Bytes& payload)
{
    const std::string text(payload.begin(), payload.end());
    return QString::fromStdString(commandLogText(text));
}

void CommandDispatcher::sendPacket(uint8_t type, const Bytes& payload, bool quiet)
{
    if (!m_connection) {
        logError("ConnectionManager not available for packet sending");
        return;
    }
    if (!m_connection->isConnected()) {
        logError("Cannot send packet: not connected to machine");
        emit commandFailed(shownText(payload), QStringLiteral("Not connected to machine"));
        return;
    }
    if (!m_connection->send(PacketProcessor::buildPacket(type, payload))) {
        logError("Failed to send packet");
        emit commandFailed(shownText(payload), QStringLiteral("Send operation failed"));
        return;
    }
    if (!quiet)
        emit commandExecuted(shownText(payload));
}

void CommandDispatcher::executeCommand(const std::string& command, bool quiet)
{
    if (command.empty()) {
        logWarn("Attempted to execute empty command");
        return;
    }
    try {
        sendPacket(PacketProcessor::TextCommand, Bytes(command.begin(), command.end()), quiet);
    } catch (const std::exception& e) {
        logError(std::string("Command execution error: ") + e.what());
        emit commandFailed(QString::fromStdString(commandLogText(command)),
                           QString::fromUtf8(e.what()));
    }
}

void CommandDispatcher::executeSingleCharCommand(char character, bool quiet)
{
    sendPacket(PacketProcessor::RealtimeChar, Bytes{uint8_t(character)}, quiet);
}

void CommandDispatcher::executeMultiCharCommand(const Bytes& bytes, bool quiet)
{
    if (bytes.empty()) {
        logWarn("Attempted to execute empty multi-char command");
        return;
    }
    sendPacket(PacketProcessor::TextCommand, bytes, quiet);
}

void CommandDispatcher::executeTransfileCommand(const std::string& command, bool quiet)
{
    if (command.empty()) {
        logWarn("Attempted to execute empty transfile command");
        return;
    }
    std::string line = command;
    if (line.back() != '\n')
        line += '\n';
    const std::string escaped = escapeCommand(line);
    sendPacket(PacketProcessor::TransferCommand, Bytes(escaped.begin(), escaped.end()), quiet);
}

std::string CommandDispatcher::escapeCommand(const std::string& text)
{
    if (!m_escapeManager)
        return text;
    return m_escapeManager->escapeString(text, EscapeSystemManager::EscapeMode::Tovrin);
}

std::string CommandDispatcher::unescapeResponse(const std::string& text)
{
    if (!m_escapeManager)
        return text;
    return m_escapeManager->unescapeString(text, EscapeSystemManager::EscapeMode::Tovrin);
}

void CommandDispatcher::feedholdCommand()
{
    executeSingleCharCommand('!', false);
    logInfo("Feedhold command executed");
}

void CommandDispatcher::cyclestartCommand()
{
    executeSingleCharCommand('~', false);
    logInfo("Cycle start command executed");
}

void CommandDispatcher::estopCommand()
{
    executeSingleCharCommand(char(0x18), false);
    logError("Emergency stop command executed");
}

void CommandDispatcher::resetCommand()
{
    executeCommand("reset", false);
    logInfo("Reset command executed");
}

void CommandDispatcher::unlockCommand(bool /*flag: changes nothing*/)
{
    executeCommand("$X", false);
    logInfo("Unlock command executed");
}

void CommandDispatcher::homeCommand()
{
    executeCommand("$H", false);
    logInfo("Home command executed");
}

// ---- queue ----------------------------------------------------------------

void CommandDispatcher::queueCommand(const std::string& command)
{
    size_t size = 0;
    {
        std::lock_guard lock(m_queueMutex);
        m_commandQueue.push_back(command);
        size = m_commandQueue.size();
    }
    logDebug("Command queued: " + commandLogText(command) +
             " (queue size: " + std::to_string(size) + ")");
}

void CommandDispatcher::clearCommandQueue()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_commandQueue.clear();
    }
    logInfo("Command queue cleared");
}

size_t CommandDispatcher::queueSize() const
{
    std::lock_guard lock(m_queueMutex);
    return m_commandQueue.size();
}

void CommandDispatcher::processCommandQueue()
{
    std::string command;
    {
        std::lock_guard lock(m_queueMutex);
        if (m_processing || m_commandQueue.empty())
            return;
        m_processing = true;
        command = m_commandQueue.front();
        m_commandQueue.pop_front();
    }
    try {
        executeCommand(command, false);
        logDebug("Processed queued command: " + commandLogText(command));
    } catch (const std::exception& e) {
        logError("Queued command failed: " + commandLogText(command) + " - " + e.what());
    }
    std::lock_guard lock(m_queueMutex);
    m_processing = false;
}

// ---- synchronous send -----------------------------------------------------

std::string CommandDispatcher::sendCommandSync(const std::string& command, int timeoutMs)
{
    if (!m_connection || !m_connection->isConnected()) {
        logError("Cannot send sync command: not connected to machine");
        return {};
    }
    if (command.empty()) {
        logWarn("Empty command for sync send");
        return {};
    }
    logInfo("Sending sync command: " + commandLogText(command));
    {
        std::lock_guard lock(m_syncMutex);
        m_syncInFlight = true;
        m_replyReceived = false;
        m_syncReply.clear();
        m_pendingCommand = command;
    }
    try {
        executeCommand(command, true);
    } catch (const std::exception& e) {
        logError(std::string("Exception in sendCommandSync: ") + e.what());
    }
    std::unique_lock lock(m_syncMutex);
    m_syncCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return m_replyReceived; });
    m_syncInFlight = false;
    return m_replyReceived ? m_syncReply : std::string();
}

bool CommandDispatcher::IsSendSyncCmd() const
{
    std::lock_guard lock(m_syncMutex);
    return m_syncInFlight;
}

CommandDispatcher::Bytes CommandDispatcher::sendPacketSync(uint8_t type, const Bytes& payload,
                                                           int /*timeoutMs*/)
{
    if (!m_connection || !m_connection->isConnected()) {
        logError("Cannot send sync command: not connected");
        return {};
    }
    {
        std::lock_guard lock(m_syncMutex);
        m_replyReceived = false;
        m_syncReply.clear();
    }
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", unsigned(type));
    logInfo(std::string("Sending sync command (type=0x") + hex +
            ", size=" + std::to_string(payload.size()) + ")");
    logError("Failed to send command");
    return {};
}

void CommandDispatcher::onRawDataReceived(QByteArray data)
{
    if (data.isEmpty())
        return;
    std::lock_guard lock(m_syncMutex);
    if (m_replyReceived || m_pendingCommand.empty())
        return;
    const std::string text = data.toStdString();
    logDebug("onRawDataReceived " + text);
    const bool configGet = m_pendingCommand.rfind("config-get", 0) == 0;
    const bool isReply = !configGet || text.find("is set to") != std::string::npos ||
                         text.find(" is ") != std::string::npos;
    if (!isReply)
        return;
    m_syncReply = text;
    m_replyReceived = true;
    m_syncCondition.notify_all();
}
