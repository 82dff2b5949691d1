#pragma once

#include "machine/protocol/ModuleBase.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class EscapeSystemManager;
class MachineConnection;

// The sending end of the machine protocol: text commands, real-time
// characters and transfer commands become frames written to the connection,
// each send reported by commandExecuted (unless quiet) or commandFailed. It
// also keeps a first-in, first-out queue of text commands and a synchronous
// send that waits for the machine's reply.
//
// Sends happen on the calling thread. onRawDataReceived is called by the
// reading thread while sendCommandSync waits.
class CommandDispatcher : public ModuleBase
{
    Q_OBJECT

public:
    using Bytes = std::vector<uint8_t>;

    // The connection is not owned and must outlive the dispatcher.
    explicit CommandDispatcher(MachineConnection* connection, QObject* parent = nullptr);
    ~CommandDispatcher() override;

    void sendPacket(uint8_t type, const Bytes& payload, bool quiet);
    void executeCommand(const std::string& command, bool quiet = false);
    void executeSingleCharCommand(char character, bool quiet = false);
    void executeMultiCharCommand(const Bytes& bytes, bool quiet = false);
    void executeTransfileCommand(const std::string& command, bool quiet = false);

    std::string escapeCommand(const std::string& text);
    std::string unescapeResponse(const std::string& text);

    void feedholdCommand();
    void cyclestartCommand();
    void estopCommand();
    void resetCommand();
    void unlockCommand(bool flag);
    void homeCommand();

    void queueCommand(const std::string& command);
    void clearCommandQueue();
    size_t queueSize() const;

    // Blocks the calling thread until the reply arrives through
    // onRawDataReceived or timeoutMs pass; empty on time-out or refusal.
    std::string sendCommandSync(const std::string& command, int timeoutMs);
    bool IsSendSyncCmd() const;
    // Kept without a working body: it sends nothing and returns empty.
    Bytes sendPacketSync(uint8_t type, const Bytes& payload, int timeoutMs);

public slots:
    void initialize() override;
    void cleanup() override;
    void processCommandQueue();
    void onRawDataReceived(QByteArray data);

signals:
    // Both carry the payload as UTF-8 text, a Wi-Fi password masked.
    void commandExecuted(QString command);
    void commandFailed(QString command, QString error);

private:
    static QString shownText(const Bytes& payload);

    MachineConnection* m_connection;
    std::unique_ptr<EscapeSystemManager> m_escapeManager;

    mutable std::mutex m_queueMutex;
    std::deque<std::string> m_commandQueue;
    bool m_processing = false;

    mutable std::mutex m_syncMutex;
    std::condition_variable m_syncCondition;
    bool m_syncInFlight = false;
    std::string m_pendingCommand;
    std::string m_syncReply;
    bool m_replyReceived = false;
};
