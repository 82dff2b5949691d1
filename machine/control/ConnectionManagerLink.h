#pragma once

#include "machine/control/MachineConnection.h"

class ConnectionManager;

// The machine controller's view of the ConnectionManager: every call is
// forwarded unchanged. The manager is not owned and must outlive the link.
class ConnectionManagerLink : public MachineConnection
{
public:
    explicit ConnectionManagerLink(ConnectionManager* manager);

    bool open(ConnectionType type, const std::string& address) override;
    bool connectToDevice(const DiscoveredDevice& device) override;
    void close(bool manual) override;
    bool isConnected() const override;
    ConnectionType currentConnectionType() const override;
    bool send(const Bytes& frame) override;
    bool waitingForReceive() const override;
    Bytes receive() override;
    void updateHeartbeatTime() override;
    bool isXmodemActive() const override;
    bool isTransferring() const override;
    bool downloadFile(const QString& remotePath, const QString& localPath,
                      const QString& machinePath) override;

private:
    ConnectionManager* m_manager;
};
