// The device list: merging, removal, queries, batches and expiry.
#include "machine/discovery/DeviceDiscoveryService.h"

#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace {

int typeRank(ConnectionType type)
{
    switch (type) {
    case ConnectionType::USB:
        return 3;
    case ConnectionType::SerialPort:
        return 2;
    case ConnectionType::WiFi:
        return 1;
    case ConnectionType::BlueTooth:
        break;
    }
    return 0;
}

} // namespace

bool DeviceDiscoveryService::defaultFilter(const DiscoveredDevice& device)
{
    return device.isOnline && !device.isBusy;
}

bool DeviceDiscoveryService::defaultOrder(const DiscoveredDevice& a, const DiscoveredDevice& b)
{
    const int rankA = typeRank(a.type), rankB = typeRank(b.type);
    if (rankA != rankB)
        return rankA > rankB;
    if (a.priority != b.priority)
        return a.priority > b.priority;
    return a.name < b.name; // byte-wise, a proper prefix first
}

bool DeviceDiscoveryService::addOrUpdateDevice(const DiscoveredDevice& device)
{
    if (device.id.empty()) {
        qWarning() << "Cannot add device with empty ID";
        return false;
    }
    std::lock_guard lock(m_deviceMutex);
    const auto stored = m_devices.find(device.id);
    bool added = false;
    if (stored == m_devices.end()) {
        m_devices.emplace(device.id, device);
        stampHeard(device);
        ++m_totalAdded;
        ++m_scanAdded;
        added = true;
    } else {
        const DiscoveredDevice& old = stored->second;
        if (old.name == device.name && old.isBusy == device.isBusy &&
            old.isOnline == device.isOnline && old.lastSeen == device.lastSeen)
            return false;
        stored->second = device;
        stampHeard(device);
    }
    std::lock_guard batch(m_batchMutex);
    (added ? m_pendingDiscovered : m_pendingUpdated).push_back(device);
    return true;
}

bool DeviceDiscoveryService::removeDeviceInternal(const std::string& entryId)
{
    // A copy: callers may pass the key of the entry that goes.
    const std::string id = entryId;
    const auto stored = m_devices.find(id);
    if (stored == m_devices.end())
        return false;
    {
        std::lock_guard batch(m_batchMutex);
        m_pendingLost.push_back(id);
    }
    m_devices.erase(stored);
    m_heardAtMs.erase(id);
    ++m_totalRemoved;
    ++m_scanRemoved;
    qDebug() << "Device removed:" << QString::fromStdString(id);
    return true;
}

void DeviceDiscoveryService::sweepType(ConnectionType type, const std::set<std::string>& present)
{
    std::lock_guard lock(m_deviceMutex);
    std::vector<std::string> gone;
    for (const auto& entry : m_devices)
        if (entry.second.type == type && present.count(entry.first) == 0)
            gone.push_back(entry.first);
    for (const std::string& id : gone)
        removeDeviceInternal(id);
}

bool DeviceDiscoveryService::removeDevice(const std::string& id)
{
    std::lock_guard lock(m_deviceMutex);
    return removeDeviceInternal(id);
}

bool DeviceDiscoveryService::markDeviceBusy(const std::string& id, bool busy)
{
    {
        std::lock_guard lock(m_deviceMutex);
        const auto stored = m_devices.find(id);
        if (stored == m_devices.end() || stored->second.isBusy == busy)
            return false;
        stored->second.isBusy = busy;
        std::lock_guard batch(m_batchMutex);
        m_pendingUpdated.push_back(stored->second);
    }
    emit deviceStatusChanged(id, busy);
    return true;
}

bool DeviceDiscoveryService::updateDeviceLastSeen(const std::string& id)
{
    std::lock_guard lock(m_deviceMutex);
    const auto stored = m_devices.find(id);
    if (stored == m_devices.end())
        return false;
    stored->second.lastSeen = m_wallClock();
    m_heardAtMs[id] = m_clock->now();
    return true;
}

void DeviceDiscoveryService::stampHeard(const DiscoveredDevice& device)
{
    const int64_t agoSeconds = std::max<int64_t>(0, m_wallClock() - device.lastSeen);
    m_heardAtMs[device.id] = m_clock->now() - agoSeconds * 1000;
}

int64_t DeviceDiscoveryService::ageSeconds(const std::string& id, int64_t steadyNowMs) const
{
    const auto heard = m_heardAtMs.find(id);
    return heard == m_heardAtMs.end() ? std::numeric_limits<int64_t>::max() / 2
                                      : (steadyNowMs - heard->second) / 1000;
}

void DeviceDiscoveryService::clearAllDevices()
{
    std::lock_guard lock(m_deviceMutex);
    m_devices.clear();
    m_heardAtMs.clear();
    m_totalAdded = m_totalRemoved = m_scanAdded = m_scanRemoved = 0;
}

void DeviceDiscoveryService::clearAppointTypeDevice(ConnectionType type)
{
    std::lock_guard lock(m_deviceMutex);
    for (auto it = m_devices.begin(); it != m_devices.end();)
        if (it->second.type == type) {
            m_heardAtMs.erase(it->first);
            it = m_devices.erase(it);
        } else {
            it = std::next(it);
        }
}

void DeviceDiscoveryService::setFilter(Filter filter)
{
    std::lock_guard lock(m_deviceMutex);
    m_filter = filter ? std::move(filter) : Filter(&DeviceDiscoveryService::defaultFilter);
}

void DeviceDiscoveryService::setSorter(Sorter sorter)
{
    std::lock_guard lock(m_deviceMutex);
    m_sorter = sorter ? std::move(sorter) : Sorter(&DeviceDiscoveryService::defaultOrder);
}

bool DeviceDiscoveryService::passesFilter(const DiscoveredDevice& device) const
{
    std::lock_guard lock(m_deviceMutex);
    return m_filter(device);
}

std::vector<DiscoveredDevice>
DeviceDiscoveryService::sortDevices(const std::vector<DiscoveredDevice>& devices) const
{
    std::vector<DiscoveredDevice> sorted = devices;
    std::lock_guard lock(m_deviceMutex);
    std::sort(sorted.begin(), sorted.end(), m_sorter);
    return sorted;
}

std::vector<DiscoveredDevice> DeviceDiscoveryService::selectSorted(const Filter& keep) const
{
    std::lock_guard lock(m_deviceMutex);
    std::vector<DiscoveredDevice> selected;
    for (const auto& entry : m_devices)
        if (keep(entry.second))
            selected.push_back(entry.second);
    std::sort(selected.begin(), selected.end(), m_sorter);
    return selected;
}

std::vector<DiscoveredDevice> DeviceDiscoveryService::getAllDevices() const
{
    std::lock_guard lock(m_deviceMutex);
    std::vector<DiscoveredDevice> all;
    for (const auto& entry : m_devices)
        all.push_back(entry.second);
    return all;
}

std::vector<DiscoveredDevice> DeviceDiscoveryService::getDevicesByType(ConnectionType type) const
{
    return selectSorted([this, type](const DiscoveredDevice& device) {
        return device.type == type && m_filter(device);
    });
}

std::vector<DiscoveredDevice>
DeviceDiscoveryService::findDevicesByConnectionType(ConnectionType type) const
{
    return getDevicesByType(type);
}

std::vector<DiscoveredDevice> DeviceDiscoveryService::findDevicesByVidPid(uint16_t vid,
                                                                          uint16_t pid) const
{
    return selectSorted([this, vid, pid](const DiscoveredDevice& device) {
        return device.vendorId == vid && device.productId == pid && m_filter(device);
    });
}

std::vector<DiscoveredDevice> DeviceDiscoveryService::getOnlineDevices(int maxAgeSeconds) const
{
    const int64_t now = m_clock->now();
    return selectSorted([this, maxAgeSeconds, now](const DiscoveredDevice& device) {
        return ageSeconds(device.id, now) <= maxAgeSeconds && m_filter(device);
    });
}

std::vector<DiscoveredDevice> DeviceDiscoveryService::getFilteredDevices() const
{
    return selectSorted([this](const DiscoveredDevice& device) { return m_filter(device); });
}

std::vector<DiscoveredDevice> DeviceDiscoveryService::getSortedDevices() const
{
    return selectSorted([](const DiscoveredDevice&) { return true; });
}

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

int DeviceDiscoveryService::deviceCountByType(ConnectionType type) const
{
    std::lock_guard lock(m_deviceMutex);
    return int(std::count_if(m_devices.begin(), m_devices.end(),
                             [type](const auto& entry) { return entry.second.type == type; }));
}

std::map<ConnectionType, int> DeviceDiscoveryService::deviceCounts() const
{
    std::lock_guard lock(m_deviceMutex);
    std::map<ConnectionType, int> counts;
    for (const auto& entry : m_devices)
        ++counts[entry.second.type];
    return counts;
}

size_t DeviceDiscoveryService::pendingChangeCount() const
{
    std::lock_guard batch(m_batchMutex);
    return m_pendingDiscovered.size() + m_pendingUpdated.size() + m_pendingLost.size();
}

void DeviceDiscoveryService::emitBatchUpdates()
{
    std::vector<DiscoveredDevice> discovered, updated;
    std::vector<std::string> lost;
    {
        std::lock_guard batch(m_batchMutex);
        discovered.swap(m_pendingDiscovered);
        updated.swap(m_pendingUpdated);
        lost.swap(m_pendingLost);
    }
    for (const DiscoveredDevice& device : discovered)
        emit deviceDiscovered(device);
    for (const DiscoveredDevice& device : updated)
        emit deviceUpdated(device);
    for (const std::string& id : lost)
        emit deviceLost(id);
    if (!discovered.empty() || !updated.empty() || !lost.empty())
        emit deviceListChanged();
}

void DeviceDiscoveryService::setCleanupInterval(int ms)
{
    m_cleanupInterval = ms;
    m_cleanupTimer->setInterval(ms);
}

void DeviceDiscoveryService::onCleanupTimer()
{
    if (m_autoCleanup)
        cleanupExpiredDevices(m_deviceTimeout / 1000);
}

void DeviceDiscoveryService::cleanupExpiredDevices(int maxAgeSeconds)
{
    const int64_t now = m_clock->now();
    int removed = 0;
    {
        std::lock_guard lock(m_deviceMutex);
        std::vector<std::string> expired;
        for (const auto& entry : m_devices)
            if (ageSeconds(entry.first, now) > maxAgeSeconds)
                expired.push_back(entry.first);
        for (const std::string& id : expired)
            removed += removeDeviceInternal(id);
    }
    if (removed > 0)
        qDebug() << "Cleaned up" << removed << "expired devices";
}
