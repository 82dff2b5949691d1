// The static side of QUsb: every call owns its libusb context and walks the
// bus as it is at that moment.
#include "libusbport/QUsb.h"
#include "libusbport/UsbBackend.h"
#include "libusbport/UsbDescriptors.h"

#include <QDebug>

using usbport::usbBackend;

namespace {

struct DeviceStrings
{
    QString manufacturer;
    QString product;
    QString serial;
};

DeviceStrings readStrings(libusb_device* dev, const libusb_device_descriptor& desc)
{
    DeviceStrings strings;
    libusb_device_handle* handle = nullptr;
    if (usbBackend().open(dev, &handle) != 0 || !handle)
        return strings;
    if (desc.iManufacturer)
        strings.manufacturer = usbport::readStringDescriptor(handle, desc.iManufacturer);
    if (desc.iProduct)
        strings.product = usbport::readStringDescriptor(handle, desc.iProduct);
    if (desc.iSerialNumber)
        strings.serial = usbport::readStringDescriptor(handle, desc.iSerialNumber);
    usbBackend().close(handle);
    return strings;
}

QUsbDeviceInfo describe(const libusb_device_descriptor& desc, const DeviceStrings& strings,
                        quint8 bus, quint8 port, const QString& portPath,
                        const libusb_config_descriptor& config,
                        const libusb_interface_descriptor& setting, quint8 in, quint8 out)
{
    QUsbDeviceInfo info;
    const QString location = usbport::locationText(bus, port);
    const QString serialField =
        strings.serial.isEmpty() ? QStringLiteral("NOSERIAL") : strings.serial;
    info.setDeviceId(QStringLiteral("USB_%1_%2_%3_%4_%5_%6")
                         .arg(QStringLiteral("%1").arg(desc.idVendor, 4, 16, QLatin1Char('0')),
                              QStringLiteral("%1").arg(desc.idProduct, 4, 16, QLatin1Char('0')),
                              QString::number(bus), portPath,
                              QString::number(setting.bInterfaceNumber), serialField));
    info.setPath(location);
    info.setLabel(usbport::labelText(strings.product, location, desc.idVendor, desc.idProduct));
    info.setProduct(strings.product.isEmpty() ? QStringLiteral("Unknown USB Device")
                                              : strings.product);
    info.setManufacturer(strings.manufacturer.isEmpty() ? QStringLiteral("Unknown Manufacturer")
                                                        : strings.manufacturer);
    info.setSerialNumber(strings.serial);
    info.setVid(desc.idVendor);
    info.setPid(desc.idProduct);
    info.setBus(bus);
    info.setPort(port);
    info.setPortPath(portPath);
    info.setConfigValue(config.bConfigurationValue);
    info.setInterfaceNumber(setting.bInterfaceNumber);
    info.setEndpointIn(in);
    info.setEndpointOut(out);
    info.setDeviceClass(desc.bDeviceClass);
    info.setDeviceSubClass(desc.bDeviceSubClass);
    info.setRawDescriptor(usbport::rawDescriptorOf(desc, setting));
    return info;
}

void describeDevice(libusb_device* dev, quint16 vid, quint16 pid, quint8 interfaceClass,
                    bool openForStrings, const std::function<void(const QUsbDeviceInfo&)>& callback)
{
    libusb_device_descriptor desc{};
    if (usbBackend().getDeviceDescriptor(dev, &desc) != 0)
        return;
    if ((vid != 0 && desc.idVendor != vid) || (pid != 0 && desc.idProduct != pid))
        return;
    const quint8 bus = usbBackend().getBusNumber(dev);
    const quint8 port = usbBackend().getPortNumber(dev);
    const QString portPath = usbport::portPathOf(dev);
    const DeviceStrings strings = openForStrings ? readStrings(dev, desc) : DeviceStrings{};

    for (int c = 0; c < desc.bNumConfigurations; ++c) {
        libusb_config_descriptor* config = nullptr;
        if (usbBackend().getConfigDescriptor(dev, static_cast<uint8_t>(c), &config) != 0 || !config)
            continue;
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface& interface = config->interface[i];
            for (int a = 0; a < interface.num_altsetting; ++a) {
                const libusb_interface_descriptor& setting = interface.altsetting[a];
                if (interfaceClass != 0xFF && setting.bInterfaceClass != interfaceClass)
                    continue;
                if (setting.bNumEndpoints == 0)
                    continue;
                quint8 in = 0, out = 0;
                usbport::bulkEndpointsOf(setting, in, out);
                if (in && out)
                    callback(
                        describe(desc, strings, bus, port, portPath, *config, setting, in, out));
            }
        }
        usbBackend().freeConfigDescriptor(config);
    }
}

bool portPathFits(const QString& wanted, const QUsbDeviceInfo& info)
{
    if (wanted.isEmpty())
        return true;
    const QString own = info.portPath().isEmpty() ? QString::number(info.port()) : info.portPath();
    return own == wanted;
}

} // namespace

namespace {

void walkBus(quint16 vid, quint16 pid, quint8 interfaceClass, bool openForStrings,
             const std::function<void(const QUsbDeviceInfo&)>& callback)
{
    // Nobody to hand descriptions to: skip the bus walk instead of calling an
    // empty function.
    if (!callback)
        return;
    libusb_context* ctx = nullptr;
    const int rc = usbBackend().init(&ctx);
    if (rc != 0) {
        qWarning("Failed to initialize libusb: %s", usbport::usbErrorText(rc));
        return;
    }
    usbBackend().setLogLevel(ctx, LIBUSB_LOG_LEVEL_ERROR);
    libusb_device** list = nullptr;
    const ssize_t count = usbBackend().getDeviceList(ctx, &list);
    if (count < 0) {
        qWarning("Failed to get device list: %s", usbport::usbErrorText(static_cast<int>(count)));
        usbBackend().exit(ctx);
        return;
    }
    for (ssize_t i = 0; i < count; ++i)
        describeDevice(list[i], vid, pid, interfaceClass, openForStrings, callback);
    usbBackend().freeDeviceList(list, 1);
    usbBackend().exit(ctx);
}

} // namespace

void QUsb::findDevices(quint16 vid, quint16 pid, quint8 interfaceClass,
                       const std::function<void(const QUsbDeviceInfo&)>& callback)
{
    walkBus(vid, pid, interfaceClass, true, callback);
}

QList<QUsbDeviceInfo> QUsb::listDevicesUnopened(quint16 vid, quint16 pid, quint8 interfaceClass)
{
    QList<QUsbDeviceInfo> found;
    walkBus(vid, pid, interfaceClass, false,
            [&found](const QUsbDeviceInfo& info) { found << info; });
    return found;
}

QList<QUsbDeviceInfo> QUsb::findDevices(quint16 vid, quint16 pid, quint8 interfaceClass)
{
    QList<QUsbDeviceInfo> found;
    findDevices(vid, pid, interfaceClass, [&found](const QUsbDeviceInfo& info) { found << info; });
    return found;
}

QList<QUsbDeviceInfo> QUsb::findBulkDevices(quint16 vid, quint16 pid)
{
    return findDevices(vid, pid, 0xFF);
}

QList<QUsbDeviceInfo> QUsb::findEsp32Devices()
{
    static const quint16 pairs[][2] = {{0x10C4, 0xEA60}, {0x0403, 0x6001}, {0x0403, 0x6010},
                                       {0x1A86, 0x7523}, {0x1A86, 0x5523}, {0x04D8, 0x00DD}};
    QList<QUsbDeviceInfo> found;
    for (const auto& pair : pairs)
        found << findDevices(pair[0], pair[1], 0xFF);
    return found;
}

QList<QUsbDeviceInfo> QUsb::findDevices(const QString& deviceId)
{
    quint16 vid = 0, pid = 0;
    quint8 bus = 0, port = 0, interfaceNumber = 0xFF;
    QString serial, portPath;
    if (!parseDeviceId(deviceId, vid, pid, bus, port, interfaceNumber, serial, portPath))
        return {};
    QList<QUsbDeviceInfo> fitting;
    for (const QUsbDeviceInfo& info : findDevices(vid, pid, 0xFF)) {
        if (bus != 0 && bus != info.bus())
            continue;
        if (!portPath.isEmpty()) {
            if (!portPathFits(portPath, info))
                continue;
        } else if (port != 0 && port != info.port()) {
            continue;
        }
        if (!serial.isEmpty() && serial.compare(info.serialNumber(), Qt::CaseInsensitive) != 0)
            continue;
        if (interfaceNumber != 0xFF && interfaceNumber != info.interfaceNumber())
            continue;
        fitting << info;
    }
    return fitting;
}

QUsbDeviceInfo QUsb::getDeviceInfo(const QString& deviceId, bool* ambiguous)
{
    if (ambiguous)
        *ambiguous = false;
    quint16 vid = 0, pid = 0;
    quint8 bus = 0, port = 0, interfaceNumber = 0;
    QString serial, portPath;
    if (!parseDeviceId(deviceId, vid, pid, bus, port, interfaceNumber, serial, portPath)) {
        qWarning("Failed to parse device ID: %s", deviceId.toLocal8Bit().constData());
        return QUsbDeviceInfo();
    }
    QUsbDeviceInfo result;
    bool haveResult = false;
    for (const QUsbDeviceInfo& info : findDevices(vid, pid, 0xFF)) {
        const bool candidate =
            (bus == 0 || bus == info.bus()) &&
            (interfaceNumber == 0xFF || interfaceNumber == info.interfaceNumber()) &&
            portPathFits(portPath, info);
        if (!candidate)
            continue;
        if (!haveResult) {
            result = info;
            haveResult = true;
        } else if (result.isValid()) {
            if (ambiguous)
                *ambiguous = true;
            qWarning("Ambiguous USB device ID: %s", deviceId.toLocal8Bit().constData());
            return QUsbDeviceInfo();
        }
    }
    return result;
}

QUsbDeviceInfo QUsb::getDeviceInfo(const QString& deviceId)
{
    return getDeviceInfo(deviceId, nullptr);
}

QUsbDeviceInfo QUsb::getDeviceInfo(quint16 vid, quint16 pid, const QString& serialNumber,
                                   quint8 interfaceNumber)
{
    for (const QUsbDeviceInfo& info : findDevices(vid, pid, 0xFF)) {
        if (!serialNumber.isEmpty() && info.serialNumber() != serialNumber)
            continue;
        if (interfaceNumber != 0xFF && info.interfaceNumber() != interfaceNumber)
            continue;
        return info;
    }
    return QUsbDeviceInfo();
}

QUsb::IdList QUsb::devices()
{
    IdList ids;
    libusb_context* ctx = nullptr;
    if (usbBackend().init(&ctx) != 0)
        return ids;
    usbBackend().setLogLevel(ctx, LIBUSB_LOG_LEVEL_NONE);
    libusb_device** list = nullptr;
    const ssize_t count = usbBackend().getDeviceList(ctx, &list);
    if (count < 0) {
        qCritical("libusb_get_device_list Error");
        usbBackend().exit(ctx);
        return ids;
    }
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor desc{};
        if (usbBackend().getDeviceDescriptor(list[i], &desc) != 0)
            continue;
        ids << Id(desc.idProduct, desc.idVendor, usbBackend().getBusNumber(list[i]),
                  usbBackend().getPortNumber(list[i]), 0, 0);
    }
    usbBackend().freeDeviceList(list, 1);
    usbBackend().exit(ctx);
    return ids;
}
