/*
 * Turns libusb device and descriptor data into the text and values that describe a USB device. The
 * port chain and string descriptors are fetched through usbBackend(), so they follow an installed
 * backend; the other functions work from their arguments alone.
 */
#include "libusbport/UsbDescriptors.h"

#include "libusbport/UsbBackend.h"

#include <QStringList>

namespace usbport {

QString portPathOf(libusb_device* dev)
{
    uint8_t numbers[8] = {};
    const int count = usbBackend().getPortNumbers(dev, numbers, 8);
    // Covers both an empty chain and a negative error code. With numbers 1, 4, 2 the count is 3
    // and the result "1.4.2".
    if (count < 1)
        return QString::number(usbBackend().getPortNumber(dev));
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QString::number(numbers[i]);
    return parts.join(QLatin1Char('.'));
}

QString locationText(quint8 bus, quint8 port)
{
    if (bus == 0)
        return QString();
    QString text = QStringLiteral("bus %1").arg(bus, 3, 10, QLatin1Char('0'));
    if (port != 0)
        text += QStringLiteral(" addr %1").arg(port, 3, 10, QLatin1Char('0'));
    return text;
}

QString labelText(const QString& product, const QString& location, quint16 vid, quint16 pid)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside a product name is not
    // taken for a placeholder.
    if (!product.isEmpty())
        return QStringLiteral("%1 (%2)").arg(product, location);
    // Four hex digits, zero-padded and lower case: 0x45E becomes "045e".
    return QStringLiteral("USB Device (VID:%1 PID:%2)")
        .arg(QStringLiteral("%1").arg(vid, 4, 16, QLatin1Char('0')),
             QStringLiteral("%1").arg(pid, 4, 16, QLatin1Char('0')));
}

QString readStringDescriptor(libusb_device_handle* handle, quint8 index, int* error)
{
    unsigned char buffer[256] = {};
    const int length = usbBackend().getStringDescriptorAscii(handle, index, buffer, sizeof buffer);
    // On success this holds the positive length, not 0, so callers must test for a value below 1
    // rather than for nonzero.
    if (error)
        *error = length;
    if (length < 1)
        return QString();
    return QString::fromLatin1(reinterpret_cast<const char*>(buffer), length);
}

void bulkEndpointsOf(const libusb_interface_descriptor& setting, quint8& in, quint8& out)
{
    in = 0;
    out = 0;
    for (int e = 0; e < setting.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
        if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
            continue;
        // The top address bit gives the direction: 0x81 is stored as in, 0x02 as out. The bit
        // stays in the stored address.
        if (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN)
            in = endpoint.bEndpointAddress;
        else
            out = endpoint.bEndpointAddress;
    }
}

QMap<QString, QVariant> rawDescriptorOf(const libusb_device_descriptor& device,
                                        const libusb_interface_descriptor& setting)
{
    QMap<QString, QVariant> raw;
    // The casts make every value a plain int in its QVariant, whatever the field's width; bcdUSB
    // 0x0200 is stored as 512.
    raw.insert(QStringLiteral("bcdUSB"), int(device.bcdUSB));
    raw.insert(QStringLiteral("bDeviceClass"), int(device.bDeviceClass));
    raw.insert(QStringLiteral("bDeviceSubClass"), int(device.bDeviceSubClass));
    raw.insert(QStringLiteral("bDeviceProtocol"), int(device.bDeviceProtocol));
    raw.insert(QStringLiteral("bMaxPacketSize0"), int(device.bMaxPacketSize0));
    raw.insert(QStringLiteral("bcdDevice"), int(device.bcdDevice));
    raw.insert(QStringLiteral("interfaceClass"), int(setting.bInterfaceClass));
    raw.insert(QStringLiteral("interfaceSubClass"), int(setting.bInterfaceSubClass));
    raw.insert(QStringLiteral("interfaceProtocol"), int(setting.bInterfaceProtocol));
    return raw;
}

} // namespace usbport
