#include "ui/device/storage/MachineVideoAddress.h"

#include "base/AppSettings.h"

namespace {

constexpr int kDefaultPort = 82;

} // namespace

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

QString MachineVideoAddress::cameraUrl(const QString& host)
{
    return QStringLiteral("ws://%1:%2/ws_video").arg(host).arg(port());
}

QString MachineVideoAddress::playbackUrl(const QString& host)
{
    return QStringLiteral("%1://%2:%3/%4")
        .arg(QStringLiteral("ws"), host, QString::number(port()), QStringLiteral("ws_preview"));
}
