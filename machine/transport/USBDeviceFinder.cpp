/*
 * Answers questions about attached USB devices by forwarding to the QUsb lookup functions. The
 * ESP32 listing fixes vendor and product to the USBStream constants and leaves the interface class
 * open; the ID list and the serial lookup are built on it. Nothing is cached, so two calls in a
 * row can disagree when a device is plugged in or out between them.
 */
#include "machine/transport/USBDeviceFinder.h"

#include "machine/transport/USBStream.h"

#include "libusbport/QUsb.h"

namespace {
constexpr quint8 kAnyInterfaceClass = 0xFF;
}

USBDeviceFinder::USBDeviceFinder(QObject* parent) : QObject(parent)
{
}

QList<QUsbDeviceInfo> USBDeviceFinder::listESP32UsbDevices() const
{
    return QUsb::findDevices(USBStream::kMachineVid, USBStream::kMachinePid, kAnyInterfaceClass);
}

QList<QUsbDeviceInfo> USBDeviceFinder::listUsbDevices(quint16 vid, quint16 pid,
                                                      quint8 interfaceClass) const
{
    return QUsb::findDevices(vid, pid, interfaceClass);
}

void USBDeviceFinder::forEachESP32UsbDevice(
    const std::function<void(const QUsbDeviceInfo&)>& callback) const
{
    QUsb::findDevices(USBStream::kMachineVid, USBStream::kMachinePid, kAnyInterfaceClass, callback);
}

QUsbDeviceInfo USBDeviceFinder::getESP32UsbDevice(const QString& deviceId) const
{
    return QUsb::getDeviceInfo(deviceId);
}

QStringList USBDeviceFinder::getESP32DeviceIds() const
{
    QStringList ids;
    for (const QUsbDeviceInfo& info : listESP32UsbDevices())
        ids << info.deviceId();
    return ids;
}

// The first match in enumeration order wins: with serial "A" and interface -1, a device "A" with
// interfaces 0 and 2 yields whichever is listed first. A default-constructed info means no match.
QUsbDeviceInfo USBDeviceFinder::findDeviceBySerial(const QString& serial, int interface) const
{
    for (const QUsbDeviceInfo& info : listESP32UsbDevices()) {
        const bool serialFits = serial.isEmpty() || info.serialNumber() == serial;
        const bool interfaceFits = interface == -1 || int(info.interfaceNumber()) == interface;
        if (serialFits && interfaceFits)
            return info;
    }
    return QUsbDeviceInfo();
}

QUsbDeviceInfo USBDeviceFinder::findDeviceByVidPid(quint16 vid, quint16 pid, const QString& serial,
                                                   int interface) const
{
    // The cast keeps eight bits: interface 2 stays 2, while -1 arrives as 255.
    return QUsb::getDeviceInfo(vid, pid, serial, quint8(interface));
}

void USBDeviceFinder::startMonitoring()
{
    m_monitoring = true;
}

void USBDeviceFinder::stopMonitoring()
{
    m_monitoring = false;
}

bool USBDeviceFinder::parseDeviceId(const QString& deviceId, quint16& vid, quint16& pid,
                                    QString& serial, int& interface)
{
    quint8 bus = 0;
    quint8 port = 0;
    quint8 interfaceNumber = 0;
    const bool ok = QUsb::parseDeviceId(deviceId, vid, pid, bus, port, interfaceNumber, serial);
    // Written even when parsing failed, hence the caller has to look at the result first. Bus and
    // port are parsed but not passed on.
    interface = interfaceNumber;
    return ok;
}
