/*
 * Passes each call of the MachineConnection interface to the ConnectionManager and returns its
 * result, keeping no state but the pointer.
 */
#include "machine/control/ConnectionManagerLink.h"

#include "machine/control/ConnectionManager.h"

// The pointer is stored untested and every method follows it, so it must not be null.
ConnectionManagerLink::ConnectionManagerLink(ConnectionManager* manager) : m_manager(manager)
{
}

bool ConnectionManagerLink::open(ConnectionType type, const std::string& address)
{
    return m_manager->open(type, address);
}

bool ConnectionManagerLink::connectToDevice(const DiscoveredDevice& device)
{
    return m_manager->connectToDevice(device);
}

void ConnectionManagerLink::close(bool manual)
{
    m_manager->close(manual);
}

bool ConnectionManagerLink::isConnected() const
{
    return m_manager->isConnected();
}

ConnectionType ConnectionManagerLink::currentConnectionType() const
{
    return m_manager->currentConnectionType();
}

// No lock or check is added here: which thread may call, and what happens without a link, is
// settled by the manager's own send().
bool ConnectionManagerLink::send(const Bytes& frame)
{
    return m_manager->send(frame);
}

bool ConnectionManagerLink::waitingForReceive() const
{
    return m_manager->waitingForReceive();
}

// An empty result covers both no data and no open link; isConnected() tells them apart.
MachineConnection::Bytes ConnectionManagerLink::receive()
{
    return m_manager->receive();
}

void ConnectionManagerLink::updateHeartbeatTime()
{
    m_manager->updateHeartbeatTime();
}

bool ConnectionManagerLink::isXmodemActive() const
{
    return m_manager->isXmodemActive();
}

bool ConnectionManagerLink::isTransferring() const
{
    return m_manager->isTransferring();
}

bool ConnectionManagerLink::downloadFile(const QString& remotePath, const QString& localPath,
                                         const QString& machinePath)
{
    return m_manager->downloadFile(remotePath, localPath, machinePath);
}
