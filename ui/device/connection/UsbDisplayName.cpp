/*
 * Builds list names for USB machines and matches a listed device to the one on the open link. A
 * name is the base text plus a checksum of the device's ids and location, made unique against the
 * set the caller passes from call to call. The match compares ids and location again, not names.
 */
#include "ui/device/connection/UsbDisplayName.h"

#include "libusbport/QUsb.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"

#include <quazip5/quacrc32.h>

namespace {

QString suffixOf(quint32 checksum)
{
    // The mask keeps 24 bits and the padding keeps six digits: 0x12000ABC gives 0x000ABC and so
    // "000ABC".
    return QStringLiteral("%1").arg(checksum & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

bool isNamedUsbProduct(const QString& product)
{
    return !product.isEmpty() && product != QLatin1String("Unknown USB Device");
}

QByteArray usbNameKey(const QUsbDeviceInfo& info)
{
    // The six single bytes come first, so the path of varying length cannot shift them. Changing
    // the order or width of a field changes the names shown.
    QByteArray key;
    key.append(char(info.vid() >> 8));
    key.append(char(info.vid() & 0xFF));
    key.append(char(info.pid() >> 8));
    key.append(char(info.pid() & 0xFF));
    key.append(char(info.bus()));
    key.append(char(info.port()));
    key.append(info.portPath().toUtf8());
    return key;
}

QString usbDisplayName(const QString& base, const QUsbDeviceInfo& info, QSet<QString>& used)
{
    QuaCrc32 crc;
    // The checksum depends on the device alone, but on a clash the device named later gets the
    // higher suffix, so the order of calls matters then. After FFFFFF the mask wraps the suffix to
    // 000000.
    quint32 checksum = crc.calculate(usbNameKey(info));
    QString candidate = base + QLatin1Char('-') + suffixOf(checksum);
    // Bounded by the 2^24 suffixes; a list never holds that many.
    for (int tries = 0; used.contains(candidate) && tries < 0x1000000; ++tries)
        candidate = base + QLatin1Char('-') + suffixOf(++checksum);
    used.insert(candidate);
    return candidate;
}

QString connectedUsbProductName(const DiscoveredDevice& device, MachineController* controller)
{
    if (!controller || !controller->connectionManager())
        return QString();
    const QUsbDeviceInfo open = controller->connectionManager()->connectedUsbDeviceSnapshot();
    if (!isNamedUsbProduct(open.product()))
        return QString();
    // The cast is unchecked: details must be null or point to a QUsbDeviceInfo.
    const auto* details = static_cast<const QUsbDeviceInfo*>(device.details.get());
    if (!details || !open.isValid() || details->vid() == 0 || details->vid() != open.vid() ||
        details->pid() != open.pid() || details->bus() != open.bus() ||
        details->interfaceNumber() != open.interfaceNumber())
        return QString();
    // The port path decides when both sides have one; otherwise the plain port number has to do.
    if (!details->portPath().isEmpty() && !open.portPath().isEmpty())
        return details->portPath() == open.portPath() ? open.product() : QString();
    return details->port() == open.port() ? open.product() : QString();
}

QList<QUsbDeviceInfo> usbDetailsLookupJob()
{
    return QUsb::findDevices(0x303A, 0x4002, 255);
}
