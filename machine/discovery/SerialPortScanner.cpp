#include "machine/discovery/SerialPortScanner.h"

#include "machine/protocol/MachineMetaTypes.h"

#include <QMutexLocker>
#include <QSerialPortInfo>
#include <QTimer>

#include <exception>

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

SerialPortScanner::SerialPortScanner(QObject* parent) : ModuleBase(parent)
{
    registerProtocolMetaTypes(); // std::string in signals
    qRegisterMetaType<SerialPortInfo>("SerialPortInfo");
    // Wired for a caller that wants periodic steps; nothing here starts it.
    m_scanTimer = new QTimer(this);
    m_scanTimer->setInterval(m_scanIntervalMs);
    connect(m_scanTimer, &QTimer::timeout, this, &SerialPortScanner::onScanTimer);
}

SerialPortScanner::~SerialPortScanner()
{
    stopScanning();
}

void SerialPortScanner::initialize()
{
    m_filter = [](const SerialPortInfo& port) { return port.isAvailable && !port.isExcluded; };
}

void SerialPortScanner::cleanup()
{
    stopScanning();
    logInfo("SerialPortScanner cleaned up");
}

void SerialPortScanner::setEnumerator(Enumerator enumerator)
{
    m_enumerator = std::move(enumerator);
}

bool SerialPortScanner::startScanning(int /*durationMs*/)
{
    scanSerialPortDevice();
    return true;
}

void SerialPortScanner::stopScanning()
{
    if (!m_scanTimer->isActive())
        return;
    m_scanTimer->stop();
    {
        QMutexLocker lock(&m_mutex);
        m_ports.clear();
    }
    logInfo("Serial port scanning stopped");
    emit scanningStopped();
}

bool SerialPortScanner::isScanning() const
{
    return m_scanTimer->isActive();
}

std::string SerialPortScanner::idText(uint16_t id)
{
    if (id == 0)
        return {};
    return utf8(QStringLiteral("0x%1").arg(id, 4, 16, QLatin1Char('0')).toUpper());
}

SerialPortInfo SerialPortScanner::convertQSerialPortInfo(const QSerialPortInfo& port)
{
    SerialPortInfo info;
    info.portName = utf8(port.portName());
    info.systemLocation = utf8(port.systemLocation());
    info.description = utf8(port.description());
    info.manufacturer = utf8(port.manufacturer());
    info.serialNumber = utf8(port.serialNumber());
    info.vendorIdText = idText(port.vendorIdentifier());
    info.productIdText = idText(port.productIdentifier());
    info.vendorId = port.hasVendorIdentifier() ? port.vendorIdentifier() : 0;
    info.productId = port.hasProductIdentifier() ? port.productIdentifier() : 0;
    return info;
}

std::vector<SerialPortInfo> SerialPortScanner::enumeratePorts()
{
    if (m_enumerator)
        return m_enumerator();
    std::vector<SerialPortInfo> ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        ports.push_back(convertQSerialPortInfo(port));
    return ports;
}

std::vector<SerialPortInfo> SerialPortScanner::scanNow()
{
    return enumeratePorts();
}

void SerialPortScanner::setVidPidFilter(const std::vector<std::pair<uint16_t, uint16_t>>& pairs)
{
    setFilter([pairs](const SerialPortInfo& port) {
        for (const auto& pair : pairs)
            if (port.vendorId == pair.first && port.productId == pair.second)
                return true;
        return false;
    });
}

void SerialPortScanner::setFilter(Filter filter)
{
    QMutexLocker lock(&m_mutex);
    m_filter = std::move(filter);
}

bool SerialPortScanner::passes(const SerialPortInfo& port) const
{
    return !m_filter || m_filter(port);
}

std::vector<SerialPortInfo> SerialPortScanner::bridgePorts()
{
    std::vector<SerialPortInfo> found = enumeratePorts();
    setVidPidFilter({{kBridgeVendorId, kBridgeProductId}});
    std::vector<SerialPortInfo> kept;
    for (const SerialPortInfo& port : found)
        if (passes(port))
            kept.push_back(port);
    return kept;
}

void SerialPortScanner::reportScanError(const std::exception& error)
{
    const std::string message = error.what();
    logError("Scan error: " + message);
    emit errorOccurred(QStringLiteral("Scan error: %1").arg(QString::fromStdString(message)));
}

void SerialPortScanner::scanSerialPortDevice()
{
    try {
        m_ports.clear();
        const std::vector<SerialPortInfo> kept = bridgePorts();
        for (const SerialPortInfo& port : kept)
            m_ports[port.portName] = port;
        for (const auto& entry : m_ports)
            emit portUpdated(entry.second);
        emit scanCompleted(int(kept.size()));
    } catch (const std::exception& error) {
        reportScanError(error);
    }
}

void SerialPortScanner::onScanTimer()
{
    try {
        ++m_scanCount;
        updatePortList(bridgePorts());
        if (m_busyReset) {
            for (auto& entry : m_ports) {
                if (!entry.second.isBusy)
                    continue;
                entry.second.isBusy = false;
                emit portStatusChanged(entry.first, false);
                emit portUpdated(entry.second);
            }
        }
        const int count = int(m_ports.size());
        emit scanCompleted(count);
        logDebug("Scan #" + std::to_string(m_scanCount) + " completed, found " +
                 std::to_string(count) + " ports");
    } catch (const std::exception& error) {
        reportScanError(error);
    }
}

std::string SerialPortScanner::displayText(const SerialPortInfo& port)
{
    return port.description.empty() ? port.portName : port.portName + " - " + port.description;
}

bool SerialPortScanner::isPortChanged(const SerialPortInfo& stored, const SerialPortInfo& found)
{
    return stored.description != found.description || stored.manufacturer != found.manufacturer ||
           stored.serialNumber != found.serialNumber || stored.vendorId != found.vendorId ||
           stored.productId != found.productId || stored.isBusy != found.isBusy;
}

void SerialPortScanner::updatePortList(const std::vector<SerialPortInfo>& ports)
{
    // The signals go out once the lock is released, in the order of the
    // changes, so a receiver may ask the scanner again.
    std::vector<std::function<void()>> changes;
    {
        QMutexLocker lock(&m_mutex);
        std::map<std::string, SerialPortInfo> byName;
        for (const SerialPortInfo& port : ports)
            byName[port.portName] = port;
        for (const auto& entry : byName) {
            const SerialPortInfo& port = entry.second;
            const auto stored = m_ports.find(entry.first);
            if (stored == m_ports.end()) {
                m_ports.emplace(entry.first, port);
                logInfo("New serial port discovered: " + displayText(port));
                changes.push_back([this, port] { emit portDiscovered(port); });
            } else if (isPortChanged(stored->second, port)) {
                stored->second = port;
                changes.push_back([this, port] { emit portUpdated(port); });
            }
        }
        for (auto it = m_ports.begin(); it != m_ports.end();) {
            if (byName.count(it->first) != 0) {
                ++it;
                continue;
            }
            const SerialPortInfo removed = it->second;
            it = m_ports.erase(it);
            logInfo("Serial port removed: " + displayText(removed));
            const std::string name = removed.portName;
            changes.push_back([this, name] { emit portRemoved(name); });
        }
    }
    for (const auto& change : changes)
        change();
}

std::vector<SerialPortInfo> SerialPortScanner::getAvailablePorts() const
{
    QMutexLocker lock(&m_mutex);
    std::vector<SerialPortInfo> ports;
    for (const auto& entry : m_ports) // std::map orders names byte-wise
        ports.push_back(entry.second);
    return ports;
}

std::vector<SerialPortInfo> SerialPortScanner::getFilteredPorts() const
{
    std::vector<SerialPortInfo> ports;
    for (const SerialPortInfo& port : getAvailablePorts())
        if (passes(port))
            ports.push_back(port);
    return ports;
}

SerialPortInfo SerialPortScanner::getPortInfo(const std::string& portName) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_ports.find(portName);
    if (found != m_ports.end())
        return found->second;
    SerialPortInfo unknown;
    unknown.portName = portName;
    unknown.isAvailable = false;
    return unknown;
}

bool SerialPortScanner::isPortAvailable(const std::string& portName) const
{
    QMutexLocker lock(&m_mutex);
    return m_ports.count(portName) != 0;
}

bool SerialPortScanner::checkPortStatus(const std::string& /*portName*/)
{
    return false;
}

bool SerialPortScanner::checkPortBusyStatus(const std::string& /*portName*/)
{
    return false;
}
