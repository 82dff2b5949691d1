#pragma once

#include "libusbport/QUsbDeviceInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Lists the machine's USB interfaces (vendor 0x303A, product 0x4002, any
// interface class) and looks devices up, each call a fresh enumeration
// through libusbport. Keeps no state beyond a monitoring flag that nothing
// acts on.
class USBDeviceFinder : public QObject
{
    Q_OBJECT

public:
    explicit USBDeviceFinder(QObject* parent = nullptr);

    QList<QUsbDeviceInfo> listESP32UsbDevices() const;
    QList<QUsbDeviceInfo> listUsbDevices(quint16 vid, quint16 pid, quint8 interfaceClass) const;
    void forEachESP32UsbDevice(const std::function<void(const QUsbDeviceInfo&)>& callback) const;
    // Vendor and product are not compared.
    QUsbDeviceInfo getESP32UsbDevice(const QString& deviceId) const;
    QStringList getESP32DeviceIds() const;
    // Interface -1 means any; an empty serial matches every device.
    QUsbDeviceInfo findDeviceBySerial(const QString& serial, int interface) const;
    QUsbDeviceInfo findDeviceByVidPid(quint16 vid, quint16 pid, const QString& serial,
                                      int interface) const;
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return m_monitoring; }
    // The outputs are meaningful only when it returns true.
    static bool parseDeviceId(const QString& deviceId, quint16& vid, quint16& pid, QString& serial,
                              int& interface);

signals:
    void deviceFound(QUsbDeviceInfo info);
    void deviceRemoved(QString deviceId);
    void deviceListUpdated();

private:
    bool m_monitoring = false;
};
