/*
 * Parses the machine's raw reports for the maintenance reminder and holds its due rule and
 * settings key. The parsers return an empty or absent value for a payload that doesn't fit, so a
 * caller can pass them any report.
 */
#include "machine/control/MaintenanceReport.h"

#include <QList>

#include <charconv>
#include <string>

namespace maintenance {

QString statusWord(const QByteArray& payload)
{
    if (!payload.startsWith('<'))
        return {};
    const int close = payload.indexOf('>');
    // Rejects a missing '>' (-1) and the empty "<>" (1).
    if (close < 2)
        return {};
    const int bar = payload.indexOf('|', 1);
    // A bar beyond the '>' belongs to later text. In "<Idle|x>" the bar is at 5, so four
    // characters are taken from 1.
    const int end = bar >= 0 && bar < close ? bar : close;
    return QString::fromUtf8(payload.mid(1, end - 1)).trimmed();
}

QString serialNumber(const QByteArray& payload)
{
    static const QByteArray marker("sn = ");
    const int at = payload.indexOf(marker);
    if (at < 0)
        return {};
    QByteArray rest = payload.mid(at + marker.size());
    const int zero = rest.indexOf('\0');
    if (zero >= 0)
        rest.truncate(zero);
    return QString::fromUtf8(rest).trimmed();
}

std::optional<qint64> runningSeconds(const QByteArray& payload)
{
    static const QByteArray marker("sys-time-data = ");
    const int at = payload.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    QByteArray rest = payload.mid(at + marker.size());
    const int zero = rest.indexOf('\0');
    if (zero >= 0)
        rest.truncate(zero);
    const QList<QByteArray> parts = rest.split(',');
    if (parts.size() < 3)
        return std::nullopt;
    const std::string text = parts[2].trimmed().toStdString();
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be a number: "184000" passes, "184000s" stops early and is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return qint64(value);
}

bool reminderDue(qint64 runningSeconds, qint64 recordedSeconds)
{
    // With 20000 recorded, 200000 is exactly the interval and not due; 200001 is.
    return runningSeconds >= recordedSeconds &&
           runningSeconds - recordedSeconds > kReminderIntervalSeconds;
}

QString runningSecondsKey(const QString& serial)
{
    // Hex keeps a slash in the serial from splitting the key into further groups: "A/1" becomes
    // 412f31.
    return QStringLiteral("maintenance/%1/last_completed_running_seconds")
        .arg(QString::fromLatin1(serial.toUtf8().toHex()));
}

} // namespace maintenance
