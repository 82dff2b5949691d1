#include "machine/discovery/UsbPresenceService.h"

#include "libusbport/QUsb.h"

#include <QMetaObject>

#include <algorithm>
#include <chrono>

namespace {

const QString kUnreadProduct = QStringLiteral("Unknown USB Device");

QList<QUsbDeviceInfo> machineInterfaces()
{
    return QUsb::listDevicesUnopened(0x303A, 0x4002, 255);
}

bool hasReadProduct(const QUsbDeviceInfo& info)
{
    return !info.product().isEmpty() && info.product() != kUnreadProduct;
}

// What makes a listed interface the same device as before: where it sits
// and what the bus says it is, strings aside.
bool sameAttachment(const QUsbDeviceInfo& a, const QUsbDeviceInfo& b)
{
    return a.vid() == b.vid() && a.pid() == b.pid() && a.bus() == b.bus() && a.port() == b.port() &&
           a.portPath() == b.portPath() && a.interfaceNumber() == b.interfaceNumber();
}

} // namespace

UsbPresenceService::UsbPresenceService(QObject* parent)
    : UsbPresenceService(machineInterfaces, parent)
{
}

UsbPresenceService::UsbPresenceService(BusReader reader, QObject* parent)
    : QObject(parent), m_reader(std::move(reader))
{
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

UsbPresenceService::~UsbPresenceService()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void UsbPresenceService::requestScan(bool fullRefresh)
{
    {
        std::lock_guard lock(m_mutex);
        m_scanRequested = true;
        if (fullRefresh)
            m_fullRefreshRequested = true;
    }
    m_wake.notify_all();
}

QString UsbPresenceService::portKey(const QUsbDeviceInfo& info)
{
    if (info.portPath().isEmpty())
        return QString();
    return QStringLiteral("%1:%2").arg(info.bus()).arg(info.portPath());
}

QList<UsbPresenceDevice> UsbPresenceService::devices() const
{
    return m_snapshot;
}

void UsbPresenceService::mergeDetails(const QList<QUsbDeviceInfo>& details)
{
    for (const QUsbDeviceInfo& record : details) {
        const QString key = portKey(record);
        m_detailStore.insert(key, record);
        if (!hasReadProduct(record))
            continue;
        for (UsbPresenceDevice& device : m_snapshot) {
            if (device.portKey != key || device.info.interfaceNumber() != record.interfaceNumber())
                continue;
            const auto raw = device.info.rawDescriptor();
            device.info = record;
            device.info.setRawDescriptor(raw);
        }
    }
    emit detailsChanged();
}

void UsbPresenceService::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        m_wake.wait_for(lock, std::chrono::milliseconds(kScanIntervalMs),
                        [this] { return m_stop || m_scanRequested; });
        if (m_stop)
            break;
        m_scanRequested = false;
        m_fullRefreshRequested = false;
        if (m_reader) {
            lock.unlock();
            const QList<QUsbDeviceInfo> bus = m_reader();
            QMetaObject::invokeMethod(
                this, [this, bus] { applyBus(bus); }, Qt::QueuedConnection);
            lock.lock();
        }
        ++m_passes;
    }
    m_running = false;
}

void UsbPresenceService::applyBus(const QList<QUsbDeviceInfo>& bus)
{
    QList<UsbPresenceDevice> next;
    bool changed = false;
    for (const QUsbDeviceInfo& listed : bus) {
        const QString key = portKey(listed);
        if (key.isEmpty())
            continue;
        const auto before =
            std::find_if(m_snapshot.cbegin(), m_snapshot.cend(), [&](const UsbPresenceDevice& d) {
                return d.portKey == key && sameAttachment(d.info, listed);
            });
        if (before != m_snapshot.cend()) {
            next.append(*before);
            continue;
        }
        UsbPresenceDevice device;
        device.portKey = key;
        device.presenceId = m_nextPresenceId++;
        device.info = listed;
        device.info.setProduct(kUnreadProduct);
        next.append(device);
        changed = true;
    }
    changed = changed || next.size() != m_snapshot.size();
    std::stable_sort(next.begin(), next.end(),
                     [](const UsbPresenceDevice& a, const UsbPresenceDevice& b) {
                         return a.portKey < b.portKey;
                     });
    m_snapshot = next;
    m_hasSnapshot = true;
    if (changed)
        emit topologyChanged();
}
