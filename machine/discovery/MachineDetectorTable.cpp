// The machine table: announcements, ages and the lists handed out.
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/MachineQueryReply.h"

#include <algorithm>

std::string MachineDetector::generateMachineId(const std::string& address, int port) const
{
    return address + ":" + std::to_string(port);
}

void MachineDetector::processAnnouncement(const QByteArray& datagram, const QString& sender)
{
    const MachineQueryReply reply = MachineQueryReply::parse(datagram);
    if (!reply.counts())
        return;
    const std::string address = reply.address().toStdString();
    if (reply.address() != sender) {
        logDebug("Announcement ignored: " + address + " announced from " + sender.toStdString());
        return;
    }
    ++m_counted;
    const std::string id = generateMachineId(address, reply.port());
    const std::string name = reply.name().toStdString();
    const bool busy = reply.isBusy();
    const qint64 now = nowMs();
    const auto known = m_machines.find(id);
    if (known != m_machines.end()) {
        DiscoveredMachine& machine = known->second;
        const std::string oldName = machine.name;
        const bool nameChanged = oldName != name;
        const bool busyChanged = machine.isBusy != busy;
        machine.name = name;
        machine.isBusy = busy;
        machine.lastSeen = wallSeconds();
        m_heardAtMs[id] = now;
        if (!nameChanged && !busyChanged)
            return;
        std::string change = "Machine info changed: " + oldName;
        if (nameChanged)
            change += " -> " + name;
        if (busyChanged)
            change += busy ? " [Busy]" : " [Available]";
        logDebug(change);
        emit machineUpdated(machine);
        return;
    }
    if (int(m_machines.size()) >= kMaxMachines) {
        logWarn("Machine table full (" + std::to_string(kMaxMachines) +
                "), announcement dropped: " + id);
        return;
    }
    DiscoveredMachine machine;
    machine.machineId = id;
    machine.name = name;
    machine.ipAddress = address;
    machine.port = reply.port();
    machine.isBusy = busy;
    machine.extraInfo = reply.state();
    machine.isOnline = true;
    machine.lastSeen = wallSeconds();
    m_machines.emplace(id, machine);
    m_heardAtMs[id] = now;
    emit machineDiscovered(machine);
}

void MachineDetector::updateMachinePresence(const std::string& machineId)
{
    const auto known = m_machines.find(machineId);
    if (known == m_machines.end())
        return;
    const qint64 now = nowMs();
    known->second.lastSeen = wallSeconds();
    m_heardAtMs[machineId] = now;
}

qint64 MachineDetector::ageSeconds(const std::string& machineId, qint64 now) const
{
    const auto heard = m_heardAtMs.find(machineId);
    const qint64 at = heard == m_heardAtMs.end() ? 0 : heard->second;
    return (now - at) / 1000;
}

void MachineDetector::cleanupOfflineMachines(int maxAgeSeconds)
{
    if (m_machines.empty())
        return;
    const qint64 now = nowMs();
    std::vector<std::string> gone;
    for (const auto& entry : m_machines)
        if (ageSeconds(entry.first, now) > maxAgeSeconds)
            gone.push_back(entry.first);
    std::sort(gone.begin(), gone.end());
    for (const std::string& id : gone) {
        const std::string name = m_machines.at(id).name;
        m_machines.erase(id);
        m_heardAtMs.erase(id);
        emit machineLost(id);
        logDebug("Machine marked as offline: " + name + " (" + id + ")");
    }
    if (!gone.empty())
        logDebug("Cleaned up " + std::to_string(gone.size()) + " offline machines");
}

void MachineDetector::refreshMachinePresence()
{
    logDebug("Refreshing machine presence status");
    cleanupOfflineMachines(kOfflineAgeSeconds);
}

void MachineDetector::clearDiscoveredMachines()
{
    const size_t count = m_machines.size();
    m_machines.clear();
    m_heardAtMs.clear();
    logInfo("Cleared " + std::to_string(count) + " discovered machines");
}

std::vector<DiscoveredMachine>
MachineDetector::newestFirst(std::vector<DiscoveredMachine> machines) const
{
    std::sort(machines.begin(), machines.end(),
              [this](const DiscoveredMachine& a, const DiscoveredMachine& b) {
                  const qint64 atA = m_heardAtMs.at(a.machineId);
                  const qint64 atB = m_heardAtMs.at(b.machineId);
                  return atA != atB ? atA > atB : a.machineId < b.machineId;
              });
    return machines;
}

std::vector<DiscoveredMachine> MachineDetector::getDiscoveredMachines() const
{
    std::vector<DiscoveredMachine> machines;
    machines.reserve(m_machines.size());
    for (const auto& entry : m_machines)
        machines.push_back(entry.second);
    return newestFirst(std::move(machines));
}

std::vector<DiscoveredMachine> MachineDetector::getOnlineMachines(int maxAgeSeconds) const
{
    const qint64 now = nowMs();
    std::vector<DiscoveredMachine> machines;
    for (const auto& entry : m_machines)
        if (ageSeconds(entry.first, now) <= maxAgeSeconds)
            machines.push_back(entry.second);
    return newestFirst(std::move(machines));
}

bool MachineDetector::isMachineOnline(const std::string& machineId, int maxAgeSeconds) const
{
    return m_machines.count(machineId) != 0 && ageSeconds(machineId, nowMs()) <= maxAgeSeconds;
}
