/*
 * Stamps and colours console lines and gets the command back out; commandOfLine relies on the "] "
 * that stampedLine writes after the time, so the two must change together.
 */
#include "ui/gcodepreview/MdiLogEntry.h"

namespace mdilog {

QString stampedLine(const QString& message, const QTime& time)
{
    QString text = time.toString(QStringLiteral("[HH:mm:ss] ")) + message;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

QColor colourOf(MdiLogType type)
{
    switch (type) {
    case MdiPlain:
        return QColor(80, 80, 80);
    case MdiInfo:
        return QColor(23, 119, 252);
    case MdiError:
        return QColor(250, 105, 102);
    }
    return QColor();
}

QString commandOfLine(const QString& line)
{
    QString text = line.trimmed();
    // "[12:00:05] G0 X1" gives "G0 X1"; without a stamp the trimmed line is returned whole.
    const int stamp = text.indexOf(QStringLiteral("] "));
    if (stamp >= 0)
        text = text.mid(stamp + 2).trimmed();
    return text;
}

} // namespace mdilog
