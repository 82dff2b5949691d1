// The presence table on the owner thread: snapshots merged, details kept.
#include "machine/discovery/UsbPresenceService.h"

#include "libusbport/QUsb.h"
#include "machine/protocol/ThreadCallRelay.h"

namespace {

const QString kUnreadProduct = QStringLiteral("Unknown USB Device");

} // namespace

UsbPresenceService::UsbPresenceService(QObject* parent)
    : UsbPresenceService(UsbPresenceLibusb::programDefault(), parent)
{
}

UsbPresenceService::UsbPresenceService(UsbPresenceLibusb usb, QObject* parent)
    : UsbPresenceService(std::move(usb), Clock::steady(), parent)
{
}

UsbPresenceService::UsbPresenceService(UsbPresenceLibusb usb, std::shared_ptr<Clock> clock,
                                       QObject* parent)
    : QObject(parent), m_usb(std::move(usb)), m_clock(clock ? std::move(clock) : Clock::steady())
{
    start();
}

UsbPresenceService::UsbPresenceService(BusReader reader, QObject* parent)
    : QObject(parent), m_reader(std::move(reader)), m_clock(Clock::steady())
{
    start();
}

std::shared_ptr<UsbPresenceService> UsbPresenceService::shared()
{
    static std::mutex guard;
    static std::weak_ptr<UsbPresenceService> current;
    std::lock_guard lock(guard);
    std::shared_ptr<UsbPresenceService> service = current.lock();
    if (!service) {
        service = std::make_shared<UsbPresenceService>();
        current = service;
    }
    return service;
}

void UsbPresenceService::start()
{
    m_ownerRelay = new ThreadCallRelay(this);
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

QString UsbPresenceService::initFailedText()
{
    return QStringLiteral("USB monitoring initialization failed; retaining the existing scanner.");
}

QString UsbPresenceService::hotplugUnavailableText()
{
    return QStringLiteral("USB event notifications unavailable; using topology polling.");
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
    return m_table.values(); // QMap: in port-key order
}

void UsbPresenceService::postError(const QString& message)
{
    m_ownerRelay->post([this, message] { emit monitoringError(message); });
}

void UsbPresenceService::mergeDetails(const QList<QUsbDeviceInfo>& details)
{
    for (const QUsbDeviceInfo& record : details) {
        const QString key = portKey(record);
        m_details.insert(key, record);
        const auto entry = m_table.find(key);
        if (entry == m_table.end() || entry->info.interfaceNumber() != record.interfaceNumber() ||
            record.product().isEmpty() || record.product() == kUnreadProduct)
            continue;
        const auto raw = entry->info.rawDescriptor();
        entry->info = record;
        entry->info.setRawDescriptor(raw);
    }
    emit detailsChanged();
}

void UsbPresenceService::applySnapshot(const QList<UsbPresenceDevice>& devices,
                                       const QStringList& departedKeys, bool full)
{
    const bool had = m_hasSnapshot;
    m_hasSnapshot = true;
    bool changed = full || !had;
    QMap<QString, UsbPresenceDevice> next;
    for (UsbPresenceDevice device : devices) {
        const auto old = m_table.constFind(device.portKey);
        const bool unchanged = !full && old != m_table.constEnd() &&
                               !departedKeys.contains(device.portKey) &&
                               old->deviceAddress == device.deviceAddress &&
                               old->info.interfaceNumber() == device.info.interfaceNumber();
        if (unchanged) {
            device.generation = old->generation;
            // Details merged earlier survive.
            device.info.setProduct(old->info.product());
            device.info.setDeviceId(old->info.deviceId());
            device.info.setSerialNumber(old->info.serialNumber());
        } else {
            device.generation = ++m_generation;
            if (had)
                m_details.remove(device.portKey);
            const auto cached = m_details.constFind(device.portKey);
            if (cached != m_details.constEnd() && cached->isValid() &&
                cached->interfaceNumber() == device.info.interfaceNumber()) {
                const auto raw = device.info.rawDescriptor();
                device.info = *cached;
                device.info.setRawDescriptor(raw);
            }
            changed = true;
        }
        next.insert(device.portKey, device);
    }
    changed = changed || next.size() != m_table.size();
    for (auto it = m_table.constBegin(); it != m_table.constEnd(); ++it)
        if (!next.contains(it.key()))
            m_details.remove(it.key());
    m_table = next;
    if (changed)
        emit topologyChanged();
}
