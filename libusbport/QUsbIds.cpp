// QUsb::Id, QUsb::Config and the device-id strings.
#include "libusbport/QUsb.h"

#include <QRegularExpression>
#include <QStringList>

QUsb::Id::Id(quint16 pid, quint16 vid, quint8 bus, quint8 port, quint8 deviceClass,
             quint8 deviceSubClass)
    : pid(pid), vid(vid), bus(bus), port(port), deviceClass(deviceClass),
      deviceSubClass(deviceSubClass)
{
}

bool QUsb::Id::operator==(const Id& other) const
{
    return pid == other.pid && vid == other.vid && bus == other.bus && port == other.port &&
           deviceClass == other.deviceClass && deviceSubClass == other.deviceSubClass;
}

QUsb::Id::operator QString() const
{
    return QStringLiteral("Id(Vid: %1, Pid: %2, Bus: %3, Port: %4, Class: %5, Subclass: %6)")
        .arg(vid, 4, 16, QLatin1Char('0'))
        .arg(pid, 4, 16, QLatin1Char('0'))
        .arg(bus)
        .arg(port)
        .arg(deviceClass)
        .arg(deviceSubClass);
}

QUsb::Config::Config(quint8 config, quint8 interface, quint8 alternate)
    : config(config), interface(interface), alternate(alternate)
{
}

bool QUsb::Config::operator==(const Config& other) const
{
    return config == other.config && interface == other.interface && alternate == other.alternate;
}

QUsb::Config::operator QString() const
{
    return QStringLiteral("Config(Config: %1, Interface: %2, Alternate: %3)")
        .arg(config)
        .arg(interface)
        .arg(alternate);
}

namespace {

// Unsigned number text; an 8-bit or 16-bit output keeps the low bits.
quint64 readUnsigned(const QString& text, int base, bool* ok = nullptr)
{
    return text.toULongLong(ok, base);
}

quint8 lastPortOf(const QString& portPath)
{
    const QString last = portPath.section(QLatin1Char('.'), -1);
    return last.isEmpty() ? 0 : static_cast<quint8>(readUnsigned(last, 10));
}

} // namespace

bool QUsb::parseDeviceId(const QString& id, quint16& vid, quint16& pid, quint8& bus, quint8& port,
                         quint8& interfaceNumber, QString& serialNumber, QString& portPath)
{
    static const QRegularExpression withSerial(
        QStringLiteral("USB_([0-9a-fA-F]{4})_([0-9a-fA-F]{4})_(\\d+)_([0-9.]+)_(\\d+)_(.+)"));
    static const QRegularExpression withoutSerial(
        QStringLiteral("USB_([0-9a-fA-F]{4})_([0-9a-fA-F]{4})_(\\d+)_([0-9.]+)_(\\d+)"));
    static const QRegularExpression legacy(QStringLiteral("USBDEV-([^-]+)-(\\d+)-(\\d+)"));
    static const QRegularExpression bareSerial(QStringLiteral("^[a-zA-Z0-9._-]+$"));

    const QString text = id.trimmed();
    portPath.clear();

    if (text.startsWith(QLatin1String("USB_"))) {
        for (const QRegularExpression* pattern : {&withSerial, &withoutSerial}) {
            const QRegularExpressionMatch m = pattern->match(text);
            if (!m.hasMatch())
                continue;
            vid = static_cast<quint16>(readUnsigned(m.captured(1), 16));
            pid = static_cast<quint16>(readUnsigned(m.captured(2), 16));
            bus = static_cast<quint8>(readUnsigned(m.captured(3), 10));
            portPath = m.captured(4);
            port = lastPortOf(portPath);
            interfaceNumber = static_cast<quint8>(readUnsigned(m.captured(5), 10));
            serialNumber = pattern == &withSerial ? m.captured(6) : QString();
            if (serialNumber == QLatin1String("NOSERIAL"))
                serialNumber.clear();
            return true;
        }
    }

    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() >= 2) {
        bool vidOk = false, pidOk = false;
        const quint64 v = readUnsigned(parts[0], 16, &vidOk);
        const quint64 p = readUnsigned(parts[1], 16, &pidOk);
        if (vidOk && pidOk) {
            vid = static_cast<quint16>(v);
            pid = static_cast<quint16>(p);
            serialNumber = parts.size() >= 3 ? parts[2] : QString();
            interfaceNumber =
                parts.size() >= 4 ? static_cast<quint8>(readUnsigned(parts[3], 10)) : 0;
            bus = 0;
            port = 0;
            return true;
        }
    }

    if (text.startsWith(QLatin1String("USBDEV-"))) {
        const QRegularExpressionMatch m = legacy.match(text);
        if (m.hasMatch()) {
            serialNumber = m.captured(1);
            port = static_cast<quint8>(readUnsigned(m.captured(2), 10));
            interfaceNumber = static_cast<quint8>(readUnsigned(m.captured(3), 10));
            vid = 0;
            pid = 0;
            bus = 0;
            return true;
        }
    }

    if (bareSerial.match(text).hasMatch()) {
        serialNumber = text;
        vid = 0;
        pid = 0;
        bus = 0;
        port = 0;
        interfaceNumber = 0;
        return true;
    }
    return false;
}

bool QUsb::parseDeviceId(const QString& id, quint16& vid, quint16& pid, quint8& bus, quint8& port,
                         quint8& interfaceNumber, QString& serialNumber)
{
    QString portPath;
    return parseDeviceId(id, vid, pid, bus, port, interfaceNumber, serialNumber, portPath);
}

namespace {

// Letters, digits and "-" stay (any Unicode letter or number beyond ASCII
// too); everything else becomes "_", so the id stays one token.
QString cleanSerial(const QString& serial)
{
    QString cleaned;
    cleaned.reserve(serial.size());
    for (const QChar c : serial) {
        const ushort u = c.unicode();
        bool keep;
        if (u < 0x80)
            keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                   u == '-';
        else
            keep = c.isLetterOrNumber();
        cleaned += keep ? c : QLatin1Char('_');
    }
    return cleaned;
}

} // namespace

QString QUsb::buildDeviceId(quint16 vid, quint16 pid, quint8 bus, const QString& portPath,
                            quint8 interfaceNumber, const QString& serialNumber)
{
    // One multi-argument fill, so a "%" in the port path is never re-read.
    QString id = QStringLiteral("USB_%1_%2_%3_%4_%5")
                     .arg(QStringLiteral("%1").arg(vid, 4, 16, QLatin1Char('0')),
                          QStringLiteral("%1").arg(pid, 4, 16, QLatin1Char('0')),
                          QString::number(bus), portPath, QString::number(interfaceNumber));
    if (serialNumber.isEmpty())
        return id + QLatin1String("_NOSERIAL");
    return id + QLatin1Char('_') + cleanSerial(serialNumber);
}

QString QUsb::buildDeviceId(quint16 vid, quint16 pid, quint8 bus, quint8 port,
                            quint8 interfaceNumber, const QString& serialNumber)
{
    return buildDeviceId(vid, pid, bus, QString::number(port), interfaceNumber, serialNumber);
}
