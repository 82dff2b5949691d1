#include "machine/control/ConsoleRelay.h"

QString consoleText(const QByteArray& payload)
{
    const int zero = payload.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? payload : payload.left(zero));
}

std::optional<MdiLogType> consoleLineKind(const QString& line)
{
    if (line.startsWith(QLatin1Char('#')))
        return std::nullopt;
    static const char* const hidden[] = {
        "model =", "del =", "ftype =", "sys-time-data", "time", "STA param[4]"};
    for (const char* part : hidden)
        if (line.contains(QLatin1String(part), Qt::CaseInsensitive))
            return std::nullopt;
    const bool error = line.contains(QLatin1String("error"), Qt::CaseInsensitive) ||
                       line.contains(QLatin1String("alarm"), Qt::CaseInsensitive);
    // The machine's unpacking reports ("decompart = N", one per block) feed
    // the Device page's progress bar; only the end and a failure are news.
    if (!error && line.contains(QLatin1String("decompart =")) &&
        !line.contains(QLatin1String("upload success:")))
        return std::nullopt;
    return error ? MdiError : MdiInfo;
}
