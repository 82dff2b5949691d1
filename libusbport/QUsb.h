#pragma once

#include "libusbport/LibUsbPortGlobal.h"
#include "libusbport/QUsbDeviceInfo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QUsbPrivate;

// Entry point for finding USB devices. The static side enumerates the bus
// afresh on every call; a QUsb object watches the bus (hot-plug where libusb
// offers it, polling otherwise) and reports arrivals and departures.
class LIBUSBPORT_EXPORT QUsb : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUsb::LogLevel logLevel READ logLevel WRITE setLogLevel)

public:
    enum LogLevel : quint8 {
        levelNone = 0,
        levelError = 1,
        levelWarning = 2,
        levelInfo = 3,
        levelDebug = 4,
        levelVerbose = 5
    };
    Q_ENUM(LogLevel)

    // Identity of a device; 0 in the ids, class and subclass and 0xFF in bus
    // and port stand for any value where a device is matched against it.
    class LIBUSBPORT_EXPORT Id
    {
    public:
        Id(quint16 pid = 0, quint16 vid = 0, quint8 bus = 0xFF, quint8 port = 0xFF,
           quint8 deviceClass = 0, quint8 deviceSubClass = 0);
        bool operator==(const Id& other) const;
        bool operator!=(const Id& other) const { return !(*this == other); }
        operator QString() const;

        quint16 pid;
        quint16 vid;
        quint8 bus;
        quint8 port;
        quint8 deviceClass;
        quint8 deviceSubClass;
    };

    // Configuration value to set and interface to claim on a device.
    class LIBUSBPORT_EXPORT Config
    {
    public:
        Config(quint8 config = 1, quint8 interface = 0, quint8 alternate = 0);
        bool operator==(const Config& other) const;
        bool operator!=(const Config& other) const { return !(*this == other); }
        operator QString() const;

        quint8 config;
        quint8 interface;
        quint8 alternate;
    };

    typedef QList<Id> IdList;
    typedef QList<Config> ConfigList;

    explicit QUsb(QObject* parent = nullptr);
    ~QUsb() override;

    // Enumeration: one description per interface setting with a bulk IN and a
    // bulk OUT endpoint. Vendor or product 0 and class 0xFF mean any.
    static void findDevices(quint16 vid, quint16 pid, quint8 interfaceClass,
                            const std::function<void(const QUsbDeviceInfo&)>& callback);
    static QList<QUsbDeviceInfo> findDevices(quint16 vid, quint16 pid, quint8 interfaceClass);
    static QList<QUsbDeviceInfo> findBulkDevices(quint16 vid, quint16 pid);
    // The same walk without opening any device: no strings are read, so the
    // product is "Unknown USB Device" and the serial field of the id
    // "NOSERIAL". Cheap enough to repeat every second.
    static QList<QUsbDeviceInfo> listDevicesUnopened(quint16 vid, quint16 pid,
                                                     quint8 interfaceClass);
    static QList<QUsbDeviceInfo> findEsp32Devices();
    static QList<QUsbDeviceInfo> findDevices(const QString& deviceId);
    static QUsbDeviceInfo getDeviceInfo(const QString& deviceId, bool* ambiguous);
    static QUsbDeviceInfo getDeviceInfo(const QString& deviceId);
    static QUsbDeviceInfo getDeviceInfo(quint16 vid, quint16 pid, const QString& serialNumber,
                                        quint8 interfaceNumber);
    static IdList devices();

    // Device-id strings.
    static bool parseDeviceId(const QString& id, quint16& vid, quint16& pid, quint8& bus,
                              quint8& port, quint8& interfaceNumber, QString& serialNumber,
                              QString& portPath);
    static bool parseDeviceId(const QString& id, quint16& vid, quint16& pid, quint8& bus,
                              quint8& port, quint8& interfaceNumber, QString& serialNumber);
    static QString buildDeviceId(quint16 vid, quint16 pid, quint8 bus, const QString& portPath,
                                 quint8 interfaceNumber, const QString& serialNumber);
    static QString buildDeviceId(quint16 vid, quint16 pid, quint8 bus, quint8 port,
                                 quint8 interfaceNumber, const QString& serialNumber);

    bool isPresent(const Id& id) const;
    int findDevice(const Id& id, const IdList& list) const;
    void setLogLevel(LogLevel level);
    LogLevel logLevel() const;

signals:
    void deviceFound(QUsbDeviceInfo info);
    void deviceLost(QString deviceId);
    void deviceInserted(QUsb::Id id);
    void deviceRemoved(QUsb::Id id);

public slots:
    void scanForDevices(quint16 vid = 0, quint16 pid = 0);
    void startMonitoring(quint16 vid = 0, quint16 pid = 0);
    void stopMonitoring();
    bool addDevice(QUsb::Id id);
    bool removeDevice(QUsb::Id id);
    void monitorDevices(QUsb::IdList list);
    void checkDevices();

private:
    friend class QUsbPrivate;
    LogLevel m_logLevel;
    IdList m_list;
    IdList m_systemList;
    QHash<QString, QUsbDeviceInfo> m_knownDevices;
    std::unique_ptr<QUsbPrivate> d;
};

Q_DECLARE_METATYPE(QUsb::Id)
Q_DECLARE_METATYPE(QUsb::Config)
Q_DECLARE_METATYPE(QUsb::IdList)
Q_DECLARE_METATYPE(QUsb::ConfigList)
