#pragma once

#include "machine/protocol/ModuleBase.h"
#include "machine/protocol/ReceiveBuffer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class CNCStateManager;

// The receive parser: buffers what the machine sends, cuts out every complete
// frame and dispatches it by type. Status, diagnose and information reports go
// to the machine-state parser; every packet is also announced by a signal.
// Runs on the machine input/output thread, one call at a time.
class StateMachineManager : public ModuleBase
{
    Q_OBJECT

public:
    static constexpr size_t kMinPacketSize = 9;
    static const char* const kMaxClientsMessage;

    // stateManager defaults to the process-wide CNCStateManager.
    explicit StateMachineManager(QObject* parent = nullptr,
                                 CNCStateManager* stateManager = nullptr);
    ~StateMachineManager() override;

    void processData(const std::vector<uint8_t>& bytes);
    void processData(const uint8_t* data, size_t size);
    // True when something was consumed or dropped and another try may succeed.
    bool tryParseOnePacket();
    void handlePacket(uint8_t type, const std::vector<uint8_t>& payload);

    void handleStatusResponse(const std::vector<uint8_t>& payload);
    void handleDiagnoseResponse(const std::vector<uint8_t>& payload);
    void handleNormalInfo(const std::vector<uint8_t>& payload);

    // Keeps the buffered bytes; a half-received frame completes normally.
    void resetStateMachine();
    int currentState() const { return m_state; }
    bool isReceivingPacket() const { return m_state != 0; }
    size_t bufferedBytes() const { return m_buffer.size(); }

public slots:
    void initialize() override;
    void cleanup() override;

signals:
    void statusPacketReceived(QByteArray data);
    void diagnosePacketReceived(QByteArray data);
    void normalInfoReceived(QByteArray data);
    void fileDataReceived(QByteArray data);
    void loadInfoReceived(QByteArray data);
    void loadFinished(QByteArray data);
    void loadError(QByteArray data);
    void sigAlarmInfo(QString alarmMessage);
    void sigSuppressAutoReconnect();
    void sigQueryInfo(QString queryDataMessage);

private:
    void handleAlarm(const std::vector<uint8_t>& payload);

    CNCStateManager* m_stateManager;
    ReceiveBuffer m_buffer;
    int m_state = 0; // 0: waiting for a header
};
