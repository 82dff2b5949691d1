/*
 * Builds the WebSocket addresses for a machine's camera and playback from a host and the
 * configured port. The host comes from hostOf for a linked machine or from defaultHost before
 * that, and isValidHost decides whether it may be used. Nothing is kept between calls: port and
 * default host are read from the settings each time.
 */
#include "ui/device/storage/MachineVideoAddress.h"

#include "base/AppSettings.h"

#include <QDebug>
#include <QHostAddress>
#include <QRegularExpression>

namespace {

constexpr int kDefaultPort = 82;
const char kDefaultHost[] = "192.168.4.1";

} // namespace

// A missing, non-numeric or out-of-range setting gives the default: "8080" yields 8080, "70000"
// and "abc" yield 82.
int MachineVideoAddress::port()
{
    bool ok = false;
    const int value = AppSettings::openConfig()
                          ->value(QStringLiteral("Machine/videoPort"), kDefaultPort)
                          .toInt(&ok);
    return ok && value > 0 && value < 65536 ? value : kDefaultPort;
}

QString MachineVideoAddress::hostOf(const QString& connectAddress)
{
    return connectAddress.section(QLatin1Char(':'), 0, 0);
}

bool MachineVideoAddress::isValidHost(const QString& host)
{
    // Only parses the text as an IP address; no name lookup takes place.
    if (QHostAddress().setAddress(host))
        return true;
    // Dot-separated labels of letters, digits and inner hyphens.
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    // The whole name may have 253 characters and a label 63 (1 + 61 + 1). An empty label, as in
    // "a..b", fails the pattern.
    if (host.isEmpty() || host.size() > 253)
        return false;
    const QStringList labels = host.split(QLatin1Char('.'));
    for (const QString& part : labels)
        if (!label.match(part).hasMatch())
            return false;
    // A name made of digits and dots only is a malformed address.
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9.]+$"));
    return !digitsOnly.match(host).hasMatch();
}

QString MachineVideoAddress::defaultHost()
{
    const QString host =
        AppSettings::openConfig()
            ->value(QStringLiteral("Machine/cameraHost"), QString::fromLatin1(kDefaultHost))
            .toString();
    if (isValidHost(host))
        return host;
    qWarning() << "Machine/cameraHost is not a valid host, using" << kDefaultHost;
    return QString::fromLatin1(kDefaultHost);
}

// The host goes in unchecked, so isValidHost has to be asked beforehand.
QString MachineVideoAddress::cameraUrl(const QString& host)
{
    return QStringLiteral("ws://%1:%2/ws_video").arg(host).arg(port());
}

QString MachineVideoAddress::playbackUrl(const QString& host)
{
    // This form of arg fills all places in one pass and takes only strings, hence the port as
    // text.
    return QStringLiteral("%1://%2:%3/%4")
        .arg(QStringLiteral("ws"), host, QString::number(port()), QStringLiteral("ws_preview"));
}
