// The presence thread: hot-plug notices, the pass loop and the scan of the
// device list.
#include "machine/discovery/UsbPresenceService.h"

#include "libusbport/QUsb.h"
#include "machine/protocol/ThreadCallRelay.h"

#include <chrono>

namespace {

// Watches the bus for one vendor and product pair and hands each good scan to the owner's thread.
// run() loops: awaitPass() waits and collects requests, libusb event handling lets onHotplug()
// note arrivals and departures, and a pass with a reason to scan calls scanBus(), or scanReader()
// when a reader is set. A good scan is posted to applySnapshot() with the departed keys; a failed
// one yields nullopt and leaves the keys for the next. The request flags are shared under m_mutex.
constexpr quint16 kMachineVid = 0x303A;
constexpr quint16 kMachinePid = 0x4002;
constexpr int kMaxPortDepth = 8;

struct BulkSetting
{
    // Points into the config descriptor it was found in, so it must not be followed once that is
    // freed; null means no fitting setting.
    const libusb_interface_descriptor* setting = nullptr;
    uint8_t in = 0;
    uint8_t out = 0;
};

// The first vendor-specific setting with endpoints and both a bulk IN and
// a bulk OUT address.
BulkSetting bulkSettingOf(const libusb_config_descriptor* config)
{
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface& interface = config->interface[i];
        for (int a = 0; a < interface.num_altsetting; ++a) {
            const libusb_interface_descriptor& setting = interface.altsetting[a];
            if (setting.bInterfaceClass != 0xFF || setting.bNumEndpoints == 0)
                continue;
            // Starts afresh for each alternate setting, so an IN address from one is not paired
            // with an OUT address from another.
            BulkSetting found{&setting, 0, 0};
            for (int e = 0; e < setting.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                if ((endpoint.bmAttributes & 3) != LIBUSB_TRANSFER_TYPE_BULK)
                    continue;
                // The top bit of the address gives the direction: 0x81 is stored as in, 0x02 as
                // out. Of several in one direction the last wins.
                if (endpoint.bEndpointAddress & 0x80)
                    found.in = endpoint.bEndpointAddress;
                else
                    found.out = endpoint.bEndpointAddress;
            }
            if (found.in != 0 && found.out != 0)
                return found;
        }
    }
    return {};
}

} // namespace

// Names the place, not the device: bus 1 with ports 2 and 4 gives "1:2.4", so whatever is plugged
// in there gets the same key. An error (negative count) or no port numbers gives a null string.
QString UsbPresenceService::keyOf(libusb_device* device)
{
    uint8_t numbers[kMaxPortDepth];
    const int count = m_usb.getPortNumbers(device, numbers, kMaxPortDepth);
    QStringList path;
    for (int i = 0; i < count; ++i)
        path << QString::number(numbers[i]);
    if (path.isEmpty())
        return QString();
    return QStringLiteral("%1:%2").arg(m_usb.getBusNumber(device)).arg(path.join('.'));
}

int LIBUSB_CALL UsbPresenceService::onHotplug(libusb_context*, libusb_device* device,
                                              libusb_hotplug_event event, void* userData)
{
    auto* service = static_cast<UsbPresenceService*>(userData);
    service->m_hotplugPending = true;
    if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT) {
        // The key is taken now, as text, since the device pointer is not kept beyond this
        // callback.
        const QString key = service->keyOf(device);
        service->m_departed << (key.isNull() ? QStringLiteral("") : key);
    }
    return 0; // keep the registration
}

std::optional<QList<UsbPresenceDevice>> UsbPresenceService::scanBus(libusb_context* context)
{
    libusb_device** list = nullptr;
    const ssize_t count = m_usb.getDeviceList(context, &list);
    if (count < 0)
        return std::nullopt;
    // One unreadable device makes the whole scan count as failed, since a partial list could pass
    // for a machine having left. The loop still runs on, so the list is freed below.
    bool failed = false;
    QList<UsbPresenceDevice> found;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device* device = list[i];
        libusb_device_descriptor descriptor{};
        if (m_usb.getDeviceDescriptor(device, &descriptor) != 0) {
            failed = true;
            continue;
        }
        if (descriptor.idVendor != kMachineVid || descriptor.idProduct != kMachinePid)
            continue;
        const QString key = keyOf(device);
        if (key.isEmpty()) {
            failed = true; // a machine whose place cannot be read
            continue;
        }
        const QString portPath = key.section(':', 1);
        // index only counts the descriptors; the number that identifies a configuration to the
        // device is bConfigurationValue, stored below.
        for (uint8_t index = 0; index < descriptor.bNumConfigurations; ++index) {
            libusb_config_descriptor* config = nullptr;
            if (m_usb.getConfigDescriptor(device, index, &config) != 0 || !config) {
                failed = true;
                continue;
            }
            const BulkSetting bulk = bulkSettingOf(config);
            if (bulk.setting) {
                UsbPresenceDevice entry;
                entry.portKey = key;
                entry.deviceAddress = m_usb.getDeviceAddress(device);
                const uint8_t bus = m_usb.getBusNumber(device);
                QUsbDeviceInfo& info = entry.info;
                info.setVid(descriptor.idVendor);
                info.setPid(descriptor.idProduct);
                info.setBus(bus);
                info.setPort(m_usb.getPortNumber(device));
                info.setPortPath(portPath);
                info.setConfigValue(config->bConfigurationValue);
                info.setInterfaceNumber(bulk.setting->bInterfaceNumber);
                info.setEndpointIn(bulk.in);
                info.setEndpointOut(bulk.out);
                info.setProduct(QStringLiteral("Unknown USB Device"));
                info.setDeviceId(QUsb::buildDeviceId(descriptor.idVendor, descriptor.idProduct, bus,
                                                     portPath, bulk.setting->bInterfaceNumber,
                                                     QString()));
                info.setRawDescriptor(
                    {{QStringLiteral("alternateSetting"), int(bulk.setting->bAlternateSetting)}});
                found << entry;
            }
            m_usb.freeConfigDescriptor(config);
            if (bulk.setting)
                break; // one entry per device
        }
    }
    // The 1 also drops the list's reference on each device; the entries were given values, not
    // device pointers.
    m_usb.freeDeviceList(list, 1);
    if (failed)
        return std::nullopt;
    return found;
}

// Does not return nullopt: a listed device without a port key is left out, where scanBus() would
// give up the scan.
std::optional<QList<UsbPresenceDevice>> UsbPresenceService::scanReader()
{
    QList<UsbPresenceDevice> found;
    for (const QUsbDeviceInfo& listed : m_reader()) {
        UsbPresenceDevice entry;
        entry.portKey = portKey(listed);
        if (entry.portKey.isEmpty())
            continue;
        entry.info = listed;
        entry.info.setProduct(QStringLiteral("Unknown USB Device"));
        // A missing value reads as 0, and the cast keeps the low 8 bits, so 257 would become 1.
        entry.deviceAddress = quint8(listed.rawDescriptor().value("deviceAddress").toUInt());
        found << entry;
    }
    return found;
}

bool UsbPresenceService::awaitPass(bool& scanRequested, bool& full)
{
    std::unique_lock lock(m_mutex);
    // A stop or a scan request ends the wait early; a full refresh request alone is picked up when
    // the wait next ends.
    m_wake.wait_for(lock, std::chrono::milliseconds(kWaitMs),
                    [this] { return m_stop || m_scanRequested; });
    scanRequested = m_scanRequested;
    // Cleared under the same lock that read it, so a request made after this counts for the next
    // pass.
    m_scanRequested = false;
    full = full || m_fullRefreshRequested;
    m_fullRefreshRequested = false;
    return !m_stop;
}

void UsbPresenceService::run()
{
    libusb_context* context = nullptr;
    bool hotplug = false;
    libusb_hotplug_callback_handle handle = 0;
    if (!m_reader) {
        if (m_usb.init(&context) != 0) {
            postError(initFailedText());
            m_running = false;
            return;
        }
        // Registered without the enumerate flag, so machines already plugged in send no notice;
        // the first pass finds them.
        hotplug =
            m_usb.hasCapability(LIBUSB_CAP_HAS_HOTPLUG) != 0 &&
            m_usb.hotplugRegister(
                context, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, 0,
                kMachineVid, kMachinePid, LIBUSB_HOTPLUG_MATCH_ANY, &UsbPresenceService::onHotplug,
                this, &handle) == LIBUSB_SUCCESS;
        if (!hotplug)
            postError(hotplugUnavailableText());
    }

    // The first pass scans at once; then a notice, a request or a stall
    // does, and without notices the time since the last scan.
    bool scannedOnce = false;
    bool polling = !hotplug;
    std::int64_t lastScan = m_clock->now();
    auto previousPass = lastScan;
    bool carried = false;
    while (true) {
        bool scanRequested = false;
        bool full = carried;
        if (!awaitPass(scanRequested, full))
            break;
        ++m_wakes;
        const std::int64_t now = m_clock->now();
        // previousPass is taken again after a scan, so a slow scan is not itself counted as a
        // stall.
        const bool stalled = now - previousPass > kStallMs;
        if (stalled)
            full = true;
        if (hotplug) {
            timeval zero{0, 0};
            if (m_usb.handleEventsTimeoutCompleted(context, &zero, nullptr) != 0) {
                // Notices may be lost from now on: the bus is polled.
                full = true;
                // hotplug stays true, so events are still handled and the callback is deregistered
                // at the end.
                polling = true;
            }
        }
        const bool due = !scannedOnce || stalled || (polling && now - lastScan >= kScanIntervalMs);
        if (!scanRequested && !m_hotplugPending && !due) {
            // Keeps a full refresh asked for on an idle pass until a scan carries it out.
            carried = full;
            previousPass = now;
            continue;
        }
        const std::optional<QList<UsbPresenceDevice>> scan =
            m_reader ? scanReader() : scanBus(context);
        lastScan = previousPass = m_clock->now();
        scannedOnce = true;
        if (scan) {
            const QList<UsbPresenceDevice> devices = *scan;
            const QStringList departed = m_departed;
            m_ownerRelay->post(
                [this, devices, departed, full] { applySnapshot(devices, departed, full); });
            m_departed.clear();
            m_hotplugPending = false;
            carried = false;
        } else {
            m_hotplugPending = false;
            carried = true; // the next scan is a full refresh
        }
        ++m_passes; // after the post: a counted pass has handed its scan over
    }
    if (context) {
        // The callback must go before the context it belongs to; with a reader there is no context
        // and nothing to release.
        if (hotplug)
            m_usb.hotplugDeregister(context, handle);
        m_usb.exit(context);
    }
    m_running = false;
}
