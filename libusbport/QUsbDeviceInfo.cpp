#include "libusbport/QUsbDeviceInfo.h"

#include "libusbport/QUsb.h"

class QUsbDeviceInfoData : public QSharedData
{
public:
    QString deviceId;
    QString label;
    QString product;
    QString manufacturer;
    QString serialNumber;
    QString path;
    QString portPath;
    quint16 vid = 0;
    quint16 pid = 0;
    quint8 bus = 0;
    quint8 port = 0;
    quint8 configValue = 0;
    quint8 interfaceNumber = 0;
    quint8 endpointIn = 0;
    quint8 endpointOut = 0;
    quint8 deviceClass = 0;
    quint8 deviceSubClass = 0;
    QMap<QString, QVariant> rawDescriptor;
};

QUsbDeviceInfo::QUsbDeviceInfo() : d(new QUsbDeviceInfoData)
{
}
QUsbDeviceInfo::QUsbDeviceInfo(const QUsbDeviceInfo& other) = default;
QUsbDeviceInfo& QUsbDeviceInfo::operator=(const QUsbDeviceInfo& other) = default;
QUsbDeviceInfo::~QUsbDeviceInfo() = default;

QString QUsbDeviceInfo::deviceId() const
{
    return d->deviceId;
}
QString QUsbDeviceInfo::label() const
{
    return d->label;
}
QString QUsbDeviceInfo::product() const
{
    return d->product;
}
QString QUsbDeviceInfo::manufacturer() const
{
    return d->manufacturer;
}
QString QUsbDeviceInfo::serialNumber() const
{
    return d->serialNumber;
}
QString QUsbDeviceInfo::path() const
{
    return d->path;
}
QString QUsbDeviceInfo::portPath() const
{
    return d->portPath;
}
quint16 QUsbDeviceInfo::vid() const
{
    return d->vid;
}
quint16 QUsbDeviceInfo::pid() const
{
    return d->pid;
}
quint8 QUsbDeviceInfo::bus() const
{
    return d->bus;
}
quint8 QUsbDeviceInfo::port() const
{
    return d->port;
}
quint8 QUsbDeviceInfo::configValue() const
{
    return d->configValue;
}
quint8 QUsbDeviceInfo::interfaceNumber() const
{
    return d->interfaceNumber;
}
quint8 QUsbDeviceInfo::endpointIn() const
{
    return d->endpointIn;
}
quint8 QUsbDeviceInfo::endpointOut() const
{
    return d->endpointOut;
}
quint8 QUsbDeviceInfo::deviceClass() const
{
    return d->deviceClass;
}
quint8 QUsbDeviceInfo::deviceSubClass() const
{
    return d->deviceSubClass;
}
QMap<QString, QVariant> QUsbDeviceInfo::rawDescriptor() const
{
    return d->rawDescriptor;
}

void QUsbDeviceInfo::setDeviceId(const QString& value)
{
    d->deviceId = value;
}
void QUsbDeviceInfo::setLabel(const QString& value)
{
    d->label = value;
}
void QUsbDeviceInfo::setProduct(const QString& value)
{
    d->product = value;
}
void QUsbDeviceInfo::setManufacturer(const QString& value)
{
    d->manufacturer = value;
}
void QUsbDeviceInfo::setSerialNumber(const QString& value)
{
    d->serialNumber = value;
}
void QUsbDeviceInfo::setPath(const QString& value)
{
    d->path = value;
}
void QUsbDeviceInfo::setPortPath(const QString& value)
{
    d->portPath = value;
}
void QUsbDeviceInfo::setVid(quint16 value)
{
    d->vid = value;
}
void QUsbDeviceInfo::setPid(quint16 value)
{
    d->pid = value;
}
void QUsbDeviceInfo::setBus(quint8 value)
{
    d->bus = value;
}
void QUsbDeviceInfo::setPort(quint8 value)
{
    d->port = value;
}
void QUsbDeviceInfo::setConfigValue(quint8 value)
{
    d->configValue = value;
}
void QUsbDeviceInfo::setInterfaceNumber(quint8 value)
{
    d->interfaceNumber = value;
}
void QUsbDeviceInfo::setEndpointIn(quint8 value)
{
    d->endpointIn = value;
}
void QUsbDeviceInfo::setEndpointOut(quint8 value)
{
    d->endpointOut = value;
}
void QUsbDeviceInfo::setDeviceClass(quint8 value)
{
    d->deviceClass = value;
}
void QUsbDeviceInfo::setDeviceSubClass(quint8 value)
{
    d->deviceSubClass = value;
}
void QUsbDeviceInfo::setRawDescriptor(const QMap<QString, QVariant>& value)
{
    d->rawDescriptor = value;
}

bool QUsbDeviceInfo::isValid() const
{
    return d->vid != 0 && d->pid != 0 && d->endpointIn != 0 && d->endpointOut != 0;
}

bool QUsbDeviceInfo::hasInterface(quint8 interfaceClass) const
{
    return d->rawDescriptor.value(QStringLiteral("interfaceClass"), 0).toUInt() == interfaceClass;
}

QUsbDeviceInfo QUsbDeviceInfo::fromDeviceId(const QString& deviceId)
{
    return QUsb::getDeviceInfo(deviceId);
}

QString QUsbDeviceInfo::normalizeDeviceId(const QString& deviceId)
{
    quint16 vid = 0, pid = 0;
    quint8 bus = 0, port = 0, interfaceNumber = 0;
    QString serial, portPath;
    if (!QUsb::parseDeviceId(deviceId, vid, pid, bus, port, interfaceNumber, serial, portPath))
        return deviceId;
    if (portPath.isEmpty())
        portPath = QString::number(port);
    return QUsb::buildDeviceId(vid, pid, bus, portPath, interfaceNumber, serial);
}

bool QUsbDeviceInfo::isValidDeviceId(const QString& deviceId)
{
    quint16 vid = 0, pid = 0;
    quint8 bus = 0, port = 0, interfaceNumber = 0;
    QString serial, portPath;
    return QUsb::parseDeviceId(deviceId, vid, pid, bus, port, interfaceNumber, serial, portPath);
}

QString QUsbDeviceInfo::toOldFormat() const
{
    if (!d->serialNumber.isEmpty())
        return QStringLiteral("USBDEV-%1-%2-%3")
            .arg(d->serialNumber, QString::number(d->port), QString::number(d->interfaceNumber));
    return QStringLiteral("%1:%2:%3").arg(d->bus).arg(d->port).arg(d->interfaceNumber);
}

QString QUsbDeviceInfo::toVidPidFormat() const
{
    QString text = QStringLiteral("%1:%2").arg(QString::number(d->vid, 16).toUpper(),
                                               QString::number(d->pid, 16).toUpper());
    if (!d->serialNumber.isEmpty())
        text += QLatin1Char(':') + d->serialNumber;
    return text + QLatin1Char(':') + QString::number(d->interfaceNumber);
}

bool QUsbDeviceInfo::matchesDeviceId(const QString& deviceId) const
{
    quint16 vid = 0, pid = 0;
    quint8 bus = 0, port = 0, interfaceNumber = 0;
    QString serial, portPath;
    if (!QUsb::parseDeviceId(deviceId, vid, pid, bus, port, interfaceNumber, serial, portPath))
        return false;
    if ((vid != 0 && vid != d->vid) || (pid != 0 && pid != d->pid))
        return false;
    if (bus != 0 && bus != d->bus)
        return false;
    if (!portPath.isEmpty()) {
        const QString own = d->portPath.isEmpty() ? QString::number(d->port) : d->portPath;
        if (portPath != own)
            return false;
    } else if (port != 0 && port != d->port) {
        return false;
    }
    if (!serial.isEmpty() && serial.compare(d->serialNumber, Qt::CaseInsensitive) != 0)
        return false;
    return interfaceNumber == 0 || interfaceNumber == d->interfaceNumber;
}
