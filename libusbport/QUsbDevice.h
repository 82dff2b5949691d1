#pragma once

#include "libusbport/LibUsbPortGlobal.h"
#include "libusbport/QUsb.h"
#include "libusbport/QUsbDeviceInfo.h"

#include <QObject>
#include <QString>

#include <memory>

class QUsbDevicePrivate;
class QUsbEndpoint;
class QUsbEndpointPrivate;

// One USB device as the library opens it: identity and configuration are set
// first, open() claims the interface, caches the descriptors and runs libusb's
// event handling on the device's own thread, where endpoint transfers end.
class LIBUSBPORT_EXPORT QUsbDevice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUsb::LogLevel logLevel READ logLevel WRITE setLogLevel)
    Q_PROPERTY(QUsb::Id id READ id WRITE setId)
    Q_PROPERTY(QUsb::Config config READ config WRITE setConfig)
    Q_PROPERTY(quint16 pid READ pid)
    Q_PROPERTY(quint16 vid READ vid)
    Q_PROPERTY(quint16 timeout READ timeout WRITE setTimeout)
    Q_PROPERTY(DeviceSpeed speed READ speed)
    Q_PROPERTY(DeviceStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectionChanged)

public:
    enum DeviceSpeed : qint8 {
        unknownSpeed = -1,
        lowSpeed = 0,
        fullSpeed = 1,
        highSpeed = 2,
        superSpeed = 3,
        superSpeedPlus = 4
    };
    Q_ENUM(DeviceSpeed)

    enum DeviceStatus : qint8 {
        statusOK = 0,
        statusIoError = -1,
        statusInvalidParam = -2,
        statusAccessDenied = -3,
        statusNoSuchDevice = -4,
        statusNotFound = -5,
        statusBusy = -6,
        statusTimeout = -7,
        statusOverflow = -8,
        statusPipeError = -9,
        statusInterrupted = -10,
        statusNoMemory = -11,
        statusNotSupported = -12,
        statusUnknownError = -99
    };
    Q_ENUM(DeviceStatus)

    explicit QUsbDevice(QObject* parent = nullptr);
    ~QUsbDevice() override;

    void setId(const QUsb::Id& id);
    void setConfig(const QUsb::Config& config);
    void setPortPath(const QString& portPath);
    void setTimeout(quint16 timeout);
    void setLogLevel(QUsb::LogLevel level);

    QUsb::Id id() const;
    QUsb::Config config() const;
    QString portPath() const;
    quint16 timeout() const;
    QUsb::LogLevel logLevel() const;
    quint16 pid() const;
    quint16 vid() const;
    DeviceSpeed speed() const;
    DeviceStatus status() const;
    bool isConnected() const;
    QString speedString() const;
    QString statusString() const;

    QUsbDeviceInfo deviceInfo() const;
    QString manufacturer() const;
    QString product() const;
    QString serialNumber() const;
    quint8 deviceClass() const;
    quint8 deviceSubClass() const;
    quint8 endpointIn() const;
    quint8 endpointOut() const;
    quint8 protocol() const;
    quint8 maxPacketSize() const;

    // Records a libusb error code as the device status.
    void handleUsbError(int code);

signals:
    void statusChanged(QUsbDevice::DeviceStatus status);
    void connectionChanged(bool connected);

public slots:
    int open();
    void close();

private:
    friend class QUsbDevicePrivate;
    friend class QUsbEndpoint;
    friend class QUsbEndpointPrivate;
    std::unique_ptr<QUsbDevicePrivate> d;
};

Q_DECLARE_METATYPE(QUsbDevice::DeviceStatus)
