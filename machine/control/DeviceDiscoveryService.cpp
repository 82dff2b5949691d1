/*
 * Answers lookups in the device registry by identifier, each under the registry's mutex, so a
 * caller gets a copy or a plain value and keeps no reference into the map once the lock is
 * released.
 */
#include "machine/control/DeviceDiscoveryService.h"

DeviceDiscoveryService::DeviceDiscoveryService(QObject* parent) : QObject(parent)
{
}

DeviceDiscoveryService::~DeviceDiscoveryService() = default;

DiscoveredDevice DeviceDiscoveryService::getDeviceById(const std::string& id) const
{
    std::lock_guard lock(m_deviceMutex);
    const auto found = m_devices.find(id);
    return found == m_devices.end() ? DiscoveredDevice{} : found->second;
}

bool DeviceDiscoveryService::hasDevice(const std::string& id) const
{
    std::lock_guard lock(m_deviceMutex);
    return m_devices.count(id) != 0;
}

int DeviceDiscoveryService::deviceCount() const
{
    std::lock_guard lock(m_deviceMutex);
    return int(m_devices.size());
}
