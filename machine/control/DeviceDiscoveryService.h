#pragma once

#include "machine/transport/DiscoveredDevice.h"

#include <QObject>

#include <map>
#include <mutex>
#include <string>

// The registry of machines found on every link, keyed by device identifier.
// Only the lookups the machine controller needs are here so far; the
// discoverers that fill the registry arrive with device discovery.
class DeviceDiscoveryService : public QObject
{
    Q_OBJECT

public:
    explicit DeviceDiscoveryService(QObject* parent = nullptr);
    ~DeviceDiscoveryService() override;

    // A copy of the registered device, taken under the registry's lock; a
    // device with an empty identifier when none has that identifier.
    DiscoveredDevice getDeviceById(const std::string& id) const;
    bool hasDevice(const std::string& id) const;
    int deviceCount() const;

private:
    mutable std::mutex m_deviceMutex;
    std::map<std::string, DiscoveredDevice> m_devices;
};
