#pragma once

#include "libusbport/LibUsbPortGlobal.h"

#include <QMap>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QVariant>

class QUsbDeviceInfoData;

// Description of one interface of one attached USB device: identity, strings,
// location, bulk endpoints and raw descriptor values. A cheap-to-copy value.
class LIBUSBPORT_EXPORT QUsbDeviceInfo
{
public:
    QUsbDeviceInfo();
    QUsbDeviceInfo(const QUsbDeviceInfo& other);
    QUsbDeviceInfo& operator=(const QUsbDeviceInfo& other);
    ~QUsbDeviceInfo();

    QString deviceId() const;
    QString label() const;
    QString product() const;
    QString manufacturer() const;
    QString serialNumber() const;
    QString path() const;
    QString portPath() const;
    quint16 vid() const;
    quint16 pid() const;
    quint8 bus() const;
    quint8 port() const;
    quint8 configValue() const;
    quint8 interfaceNumber() const;
    quint8 endpointIn() const;
    quint8 endpointOut() const;
    quint8 deviceClass() const;
    quint8 deviceSubClass() const;
    QMap<QString, QVariant> rawDescriptor() const;

    void setDeviceId(const QString& value);
    void setLabel(const QString& value);
    void setProduct(const QString& value);
    void setManufacturer(const QString& value);
    void setSerialNumber(const QString& value);
    void setPath(const QString& value);
    void setPortPath(const QString& value);
    void setVid(quint16 value);
    void setPid(quint16 value);
    void setBus(quint8 value);
    void setPort(quint8 value);
    void setConfigValue(quint8 value);
    void setInterfaceNumber(quint8 value);
    void setEndpointIn(quint8 value);
    void setEndpointOut(quint8 value);
    void setDeviceClass(quint8 value);
    void setDeviceSubClass(quint8 value);
    void setRawDescriptor(const QMap<QString, QVariant>& value);

    // Vendor, product and both bulk endpoints are known.
    bool isValid() const;
    // The interface class recorded in the raw descriptor (0 when missing).
    bool hasInterface(quint8 interfaceClass) const;

    static QUsbDeviceInfo fromDeviceId(const QString& deviceId);
    static QString normalizeDeviceId(const QString& deviceId);
    static bool isValidDeviceId(const QString& deviceId);

    QString toOldFormat() const;
    QString toVidPidFormat() const;
    bool matchesDeviceId(const QString& deviceId) const;

private:
    QSharedDataPointer<QUsbDeviceInfoData> d;
};

Q_DECLARE_METATYPE(QUsbDeviceInfo)
