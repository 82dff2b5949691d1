#pragma once

#include "machine/transport/ConnectionType.h"
#include "machine/transport/DiscoveredDevice.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// What the command dispatcher and the machine controller need of the link to
// the machine. The program's implementation forwards to the ConnectionManager
// (ConnectionManagerLink); tests put a scripted link in its place.
//
// isConnected, send, waitingForReceive, receive, updateHeartbeatTime,
// isXmodemActive and isTransferring are called from the input/output thread
// as well as the user-interface thread; the rest from the latter only.
class MachineConnection
{
public:
    using Bytes = std::vector<uint8_t>;

    virtual ~MachineConnection() = default;

    virtual bool open(ConnectionType type, const std::string& address) = 0;
    virtual bool connectToDevice(const DiscoveredDevice& device) = 0;
    virtual void close(bool manual) = 0;
    virtual bool isConnected() const = 0;
    virtual ConnectionType currentConnectionType() const = 0;

    // Writes one complete frame; false when the write fails or no link is open.
    virtual bool send(const Bytes& frame) = 0;
    virtual bool waitingForReceive() const = 0;
    virtual Bytes receive() = 0;
    virtual void updateHeartbeatTime() = 0;

    virtual bool isXmodemActive() const = 0;
    virtual bool isTransferring() const = 0;
    // Starts a download; its end arrives as the connection's transfer result.
    virtual bool downloadFile(const QString& remotePath, const QString& localPath,
                              const QString& machinePath) = 0;
};
